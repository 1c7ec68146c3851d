/*
 * Brings the emulated machine and the monitor to their start-up state, then hands control to the
 * command loop. StartMonitor installs TrapError, prepares the console, tables and shared globals,
 * and clears the machine before SetPowerOnState fills registers and ports. The panel is drawn
 * after that, so it can show the finished state.
 */
#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/help.h"
#include "panel/panel.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/runtime_errors.h"
#include "platform/text_conversions.h"
#include "text/text.h"

namespace {

// A random value 0-n: rounded to the nearest whole number, halves to even.
int32_t RandomUpTo(int32_t n) { return int32_t(Text::RoundHalfEven(Random::Next() * n)); }

}  // namespace

void SetPowerOnState() {
    for (int n = 1; n <= 15; ++n) regR[size_t(n)] = uint16_t(RandomUpTo(65535));
    regD = int16_t(RandomUpTo(255));
    regDF = int16_t(RandomUpTo(1));
    regIE = 1;
    regP = 0;
    regQ = 0;
    regT = int16_t(RandomUpTo(255));
    regX = 0;
    for (int n = 1; n <= 4; ++n) efFlag[size_t(n)] = 0;
    for (int n = 1; n <= 7; ++n) inpPort[size_t(n)] = uint8_t(RandomUpTo(255));
    // Input port 3 is the keyboard, where 0 means no key, so its random value is replaced.
    inpPort[3] = 0;
    for (int n = 1; n <= 7; ++n) outPort[size_t(n)] = uint8_t(RandomUpTo(255));
    // Replaces the value just drawn for output port 4, so it starts equal to the switch byte.
    outPort[4] = inpPort[4];
}

void StartMonitor() {
    Console::SetTitle("Vantrel - 1802 Olden-Olden Emulator");
    Platform::SetErrorHandler(TrapError);
    Console::SetTextMode();
    Console::CenterWindow();
    CreateTextConstants();
    // Must precede SetPowerOnState, which draws its values from this generator.
    Random::Seed(Clock::SecondsSinceMidnight());
    InitTables();
    memorySize = 65536;
    // Everything else starts from its start-up value too, so that a second
    // start in the same process (the tests) begins like the first.
    cmdLine = cmdArgs = cmdCode = lastCmdLine = quickHelpText = "";
    cmdCodeIsRLine = false;
    errorNumber = 0;
    dumpAddress = 0;
    listAddress = 0;
    calcSignMode = calcSizeMode = "";
    spinnerIndex = 0;
    largeSpinnerIndex = 0;
    panelFrameColor = 8;
    panelShownPC = 65535;
    panelRefreshPending = false;
    nextInstructionText = "";
    lastInstructionText = "";
    Console::Clear();
    ClearMachineState();
    SetPowerOnState();
    execCount = 0;
    DrawPanel();
    // quickHelpText was emptied above, so this call fills it and prints nothing.
    ShowHelp(quickHelpText);
    Console::Locate(13, 1);
    ShowAbout();
}

void MonitorMain() {
    StartMonitor();
    RunCommandLoop();
}
