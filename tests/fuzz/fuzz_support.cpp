#include "tests/fuzz/fuzz_support.h"

#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "text/text.h"

namespace Fuzz {

void PrepareInput() {
    static const bool installed = [] {
        Headless::Install();
        Platform::SetErrorHandler(TrapError);
        CreateTextConstants();
        InitTables();
        memorySize = 65536;
        return true;
    }();
    (void)installed;
    Console::Reset();
    Keyboard::Reset();
    Headless::ClearEvents();
    Headless::SetClipboardText("");
    FileTable::CloseAll();
    ClearMachineState();
    errorNumber = 0;
}

}  // namespace Fuzz
