// The monitor: start-up, the command loop and its commands, the error trap.
#pragma once
#include <cstdint>
#include <string>

extern std::string cmdLine;       // as typed
extern std::string cmdArgs;       // parameters, upper case
extern std::string cmdCode;       // repeated by an empty line; after R the R line
extern bool cmdCodeIsRLine;       // cmdCode holds a stored R line
extern std::string lastCmdLine;   // recall text
extern std::string quickHelpText;
extern int16_t errorNumber;       // last runtime error caught, 0 = none
extern uint16_t dumpAddress;      // next D row

void MonitorMain();
void StartMonitor();
void SetPowerOnState();
void RunCommandLoop();
// One typed line through the loop: repeat, split, dispatch, panel redraw.
void RunCommandLine(const std::string& line);
// Splits the upper-cased line in cmdArgs into cmdCode and its parameters.
void SplitCommand();

// The program-wide error trap: the platform's error handler.
void TrapError(int errorCode);

void ReportNotImplemented();
void MemoryCopyCommand(std::string& args);
void MaxMemoryCommand(std::string& args);

void BreakpointCommand(std::string& args);
int16_t TakeHexDigit(std::string& takenChar);
void DumpOrEnterMemory();
void ClearMemoryCommand(std::string& args);
void SaveIntelHex();
void RegisterCommand(std::string& args);
void ResetCpu();

// The calculator's sign mode ("U" or "S") and size mode ("B", "W" or "L");
// empty until the first C command.
extern std::string calcSignMode;
extern std::string calcSizeMode;
void CalculatorCommand(std::string& args);
// Takes the next token off the front of an expression (trimmed first) and
// returns it; the type gets its type name ("" for none) and the error its
// error text ("" when the token is sound).
std::string GetCalcToken(std::string& expression, std::string& tokenType, std::string& tokenError);
