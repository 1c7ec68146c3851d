// The instruction tables: the mnemonic tables of the disassembler, the
// instruction definition rows of the mini-assembler, and two tables of the
// front panel (the big hexadecimal font and the function key codes).
#include <algorithm>

#include "isa/isa.h"

std::array<std::string, 17> mnemonicsByHighNibble;
std::array<std::string, 17> shortBranchMnemonics;
std::array<std::string, 17> group7Mnemonics;
std::array<std::string, 17> longBranchMnemonics;
std::array<std::string, 17> aluMnemonics;
std::array<std::string, 86> instructionDefs;
std::array<std::string, 86> instructionDefsSorted;
std::array<std::string, 8> bigHexFont;
std::array<int32_t, 9> functionKeyCodes;

namespace {

// Fills slots 0-15 of a nibble-indexed table.
void FillNibbleTable(std::array<std::string, 17>& table, const std::array<const char*, 16>& names) {
    for (size_t i = 0; i < names.size(); ++i) table[i] = names[i];
}

}  // namespace

void InitTables() {
    // Register groups by high nibble; groups 3, 6, 7, C and F have tables of their own.
    mnemonicsByHighNibble = {};
    mnemonicsByHighNibble[0x0] = "LDN";
    mnemonicsByHighNibble[0x1] = "INC";
    mnemonicsByHighNibble[0x2] = "DEC";
    mnemonicsByHighNibble[0x4] = "LDA";
    mnemonicsByHighNibble[0x5] = "STR";
    mnemonicsByHighNibble[0x8] = "GLO";
    mnemonicsByHighNibble[0x9] = "GHI";
    mnemonicsByHighNibble[0xA] = "PLO";
    mnemonicsByHighNibble[0xB] = "PHI";
    mnemonicsByHighNibble[0xD] = "SEP";
    mnemonicsByHighNibble[0xE] = "SEX";

    FillNibbleTable(shortBranchMnemonics, {"BR", "BQ", "BZ", "BDF", "B1", "B2", "B3", "B4", "NBR", "BNQ", "BNZ",
                                           "BNF", "BN1", "BN2", "BN3", "BN4"});
    FillNibbleTable(group7Mnemonics, {"RET", "DIS", "LDXA", "STXD", "ADC", "SDB", "SHRC", "SMB", "SAV", "MARK",
                                      "REQ", "SEQ", "ADCI", "SDBI", "SHLC", "SMBI"});
    FillNibbleTable(longBranchMnemonics, {"LBR", "LBQ", "LBZ", "LBDF", "NOP", "LSNQ", "LSNZ", "LSNF", "NLBR",
                                          "LBNQ", "LBNZ", "LBNF", "LSIE", "LSQ", "LSZ", "LSDF"});
    FillNibbleTable(aluMnemonics, {"LDX", "OR", "AND", "XOR", "ADD", "SD", "SHR", "SM", "LDI", "ORI", "ANI",
                                   "XRI", "ADI", "SDI", "SHL", "SMI"});

    // Instruction definitions in opcode order, synonyms next to each other:
    // mnemonic (4), "=", high nibble, ",", low nibble or * / #, ",", operand kind, ",", length.
    static const std::array<const char*, 86> rows = {
        "IDL =0,0,O,1", "LDN =0,#,R,1",
        "INC =1,*,R,1", "DEC =2,*,R,1", "LDA =4,*,R,1", "STR =5,*,R,1", "GLO =8,*,R,1",
        "GHI =9,*,R,1", "PLO =A,*,R,1", "PHI =B,*,R,1", "SEP =D,*,R,1", "SEX =E,*,R,1",
        "IRX =6,0,O,1", "UND =6,8,O,1", "BRK =6,8,O,1", "BP  =6,8,O,1", "OUT =6,#,P,1", "INP =6,#,P,1",
        "BR  =3,0,S,2", "BQ  =3,1,S,2", "BZ  =3,2,S,2", "BDF =3,3,S,2", "B1  =3,4,S,2", "B2  =3,5,S,2",
        "B3  =3,6,S,2", "B4  =3,7,S,2",
        "NBR =3,8,O,1", "SKP =3,8,O,1", "BNQ =3,9,S,2", "BNZ =3,A,S,2", "BNF =3,B,S,2", "BN1 =3,C,S,2",
        "BN2 =3,D,S,2", "BN3 =3,E,S,2", "BN4 =3,F,S,2",
        "RET =7,0,O,1", "DIS =7,1,O,1", "LDXA=7,2,X,1", "STXD=7,3,X,1", "ADC =7,4,X,1", "SDB =7,5,X,1",
        "SHRC=7,6,O,1", "RSHR=7,6,O,1", "SMB =7,7,X,1",
        "SAV =7,8,O,1", "MARK=7,9,O,1", "REQ =7,A,O,1", "SEQ =7,B,O,1", "ADCI=7,C,I,2", "SDBI=7,D,I,2",
        "SHLC=7,E,O,1", "RSHL=7,E,O,1", "SMBI=7,F,I,2",
        "LBR =C,0,L,3", "LBQ =C,1,L,3", "LBZ =C,2,L,3", "LBDF=C,3,L,3", "NOP =C,4,O,1", "LSNQ=C,5,O,1",
        "LSNZ=C,6,O,1", "LSNF=C,7,O,1", "NLBR=C,8,O,1", "LSKP=C,8,O,1",
        "LBNQ=C,9,L,3", "LBNZ=C,A,L,3", "LBNF=C,B,L,3",
        "LSIE=C,C,O,1", "LSQ =C,D,O,1", "LSZ =C,E,O,1", "LSDF=C,F,O,1",
        "LDX =F,0,X,1", "OR  =F,1,X,1", "AND =F,2,X,1", "XOR =F,3,X,1", "ADD =F,4,X,1", "SD  =F,5,X,1",
        "SHR =F,6,O,1", "SM  =F,7,X,1",
        "LDI =F,8,I,2", "ORI =F,9,I,2", "ANI =F,A,I,2", "XRI =F,B,I,2", "ADI =F,C,I,2", "SDI =F,D,I,2",
        "SHL =F,E,O,1", "SMI =F,F,I,2",
    };
    for (size_t i = 0; i < rows.size(); ++i) instructionDefs[i] = rows[i];

    // The same rows in ascending byte order of the whole row (std::string
    // compares its bytes as unsigned characters).
    instructionDefsSorted = instructionDefs;
    std::sort(instructionDefsSorted.begin(), instructionDefsSorted.end());

    // The big digits 0-F: digit g in columns 5g+1 to 5g+4, "#" a lit pixel.
    bigHexFont[0] = "";
    bigHexFont[1] = " ##     # ###  ###  #    ####  ##  ####  ##   ##   ##  ###   ### ###  #### ####";
    bigHexFont[2] = "#  #    #    #    # #  # #    #       # #  # #  # #  # #  # #    #  # #    #   ";
    bigHexFont[3] = bigHexFont[2];
    bigHexFont[4] = "#  #    #  ##   ##  #### ###  ###     #  ##   ### #### ###  #    #  # ###  ### ";
    bigHexFont[5] = "#  #    # #       #    #    # #  #    # #  #    # #  # #  # #    #  # #    #   ";
    bigHexFont[6] = bigHexFont[5];
    bigHexFont[7] = " ##     # #### ###     # ###   ##     #  ##   ##  #  # ###   ### ###  #### #   ";

    // F1-F8: the PC keyboard scan codes 59-66 times 256.
    functionKeyCodes[0] = 0;
    for (int n = 1; n <= 8; ++n) functionKeyCodes[size_t(n)] = 15104 + (n - 1) * 256;
}
