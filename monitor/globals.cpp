/*
 * Defines the monitor's shared command state with its initial values.
 */
#include "monitor/monitor.h"

std::string cmdLine;
std::string cmdArgs;
std::string cmdCode;
bool cmdCodeIsRLine = false;
std::string lastCmdLine;
std::string quickHelpText;
int16_t errorNumber = 0;
uint16_t dumpAddress = 0;
