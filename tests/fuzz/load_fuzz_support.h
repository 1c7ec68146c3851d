// The shared body of the FL reader fuzz targets: one input through FL with a
// given format letter, from the clipboard or from a file.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/headless.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/text.h"

namespace Fuzz {

// The first byte chooses the source (even: the clipboard; odd: a file written
// for this input, in memory under /dev/shm where that exists, with a start address from FFC0 to 003F, so that
// stores run past FFFF); the rest is the text. Aborts when the command leaves
// a file open or the colour changed.
inline void LoadThroughFL(char letter, const uint8_t* data, size_t size) {
    PrepareInput();
    if (size == 0) return;
    const uint8_t choice = data[0];
    const std::string text = AsText(data + 1, size - 1);
    std::string args = std::string(1, letter) + " ";
    if ((choice & 1) == 0) {
        Headless::SetClipboardText(text);
        args += "<<<";
    } else {
        // One file per process, rewritten for each input and removed at exit.
        struct InputFile {
            std::string path;
            ~InputFile() { std::remove(path.c_str()); }
        };
        static const InputFile file{std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/vantrel-fuzz-" + std::to_string(getpid()) + "." + letter};
        const std::string& path = file.path;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) std::abort();
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) std::abort();
        std::fclose(out);
        args += path + " " + FormatHex4(uint16_t(0xFFC0 + (choice >> 1)));
    }
    // From the top of the blank screen: the screen scrolls only after 49 rows of output.
    LoadFileCommand(args);
    if (FileTable::IsOpen(kProgramFile)) std::abort();
    if (Console::CurrentForeground() != 7 || Console::CurrentBackground() != 0) std::abort();
}

}  // namespace Fuzz
