// Tones and WAV files.
#pragma once
#include <string>

namespace Sound {
// Plays a note: frequency in Hz, total length in seconds, the sounding fraction
// of that length (the rest is silence), volume 0-1. Returns when it is over.
void PlayTone(double frequency, double seconds, double articulation, double volume);
// Starts a WAV file at a volume 0-1 and returns at once.
void PlayWavFile(const std::string& path, double volume);
}  // namespace Sound
