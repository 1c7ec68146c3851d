// Shared set-up of the fuzz targets: the system's code on the headless
// backend, with the error trap, the text constants and the tables in place.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// Installs the headless backend and the program-wide state once per process,
// and gives each input a blank screen, empty queues and a zeroed machine.
void PrepareInput();

// A fixed memory image of varied bytes: fill memory with it before a step,
// and what differs from it afterwards is what the step stored.
const std::array<uint8_t, 65536>& MemoryPattern();

// The input as a text of code page 437 bytes.
inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace Fuzz
