#include "platform/program.h"

#include <cstdlib>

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
    Keyboard::Flush();
    Keyboard::WaitKey();
    Backend::Current().endProgram();
    std::_Exit(0);
}

}  // namespace Program
