#include "tests/fuzz/fuzz_support.h"

#include "isa/isa.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/runtime_errors.h"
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

const std::array<uint8_t, 65536>& MemoryPattern() {
    static const std::array<uint8_t, 65536> pattern = [] {
        std::array<uint8_t, 65536> p{};
        // Index times 7 alone would repeat every 256 bytes, so the page number is added: address 0
        // holds 3, address 256 holds 4.
        for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i * 7 + (i >> 8) + 3);
        return p;
    }();
    return pattern;
}

}  // namespace Fuzz
