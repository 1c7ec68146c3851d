#include "monitor/monitor.h"

// Every runtime error of a platform operation lands here: its number is kept
// for the commands that check it, and the failing step is skipped.
void TrapError(int errorCode) { errorNumber = int16_t(errorCode); }
