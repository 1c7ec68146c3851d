// The instruction tables, the disassembler and the listing generator.
#pragma once
#include <array>
#include <cstdint>
#include <string>

extern std::array<std::string, 17> mnemonicsByHighNibble;
extern std::array<std::string, 17> shortBranchMnemonics;
extern std::array<std::string, 17> group7Mnemonics;
extern std::array<std::string, 17> longBranchMnemonics;
extern std::array<std::string, 17> aluMnemonics;
extern std::array<std::string, 86> instructionDefs;
extern std::array<std::string, 86> instructionDefsSorted;
extern std::array<std::string, 8> bigHexFont;         // rows 1-7
extern std::array<int32_t, 9> functionKeyCodes;       // F1-F8 at 1-8

void InitTables();

void DisassembleInstruction(int16_t opcode, int16_t byte1, int16_t byte2, uint16_t address,
                            int16_t shortTarget, std::string& text, int16_t& length);
// count < 0: -count instructions; count >= 0: the instructions that start in
// the count bytes from address. address comes back after the last one listed.
std::string ListInstructions(uint16_t& address, int16_t count, int16_t shortTargets, int16_t lineEnds);

// Where the next L or LL listing starts; every listing leaves it after its last instruction.
extern uint16_t listAddress;
// L and LL: the parameters and the command code, both consumed or changed (an
// L with an address leaves the code "L" for the empty-line repeat).
void ListCommand(std::string& args, std::string& code);
