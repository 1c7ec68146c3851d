#include "platform/program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"

namespace Program {

void End() {
    FileTable::CloseAll();
    Console::SetColor(7, 0);
    Console::Locate(Console::kHeight, 1);
    Console::Print(std::string(Console::kWidth, ' '));
    Console::Locate(Console::kHeight, 1);
    Console::Print("Press any key to continue");
    // Keys typed ahead would otherwise dismiss the prompt at once.
    Keyboard::Flush();
    Keyboard::WaitKey();
    Backend::Current().endProgram();
    std::_Exit(0);
}

void EndOnUncaughtException(const char* programName) {
    // The text points into the exception object, which the handler keeps
    // alive; nothing is allocated, so even a failed allocation is reported.
    const char* what = "an exception that is not a std::exception";
    try {
        throw;
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    std::fprintf(stderr, "%s: ended by an unexpected exception: %s\n", programName, what);
    std::fflush(stderr);
    std::_Exit(kUncaughtExceptionStatus);
}

}  // namespace Program
