/*
 * Both calls pass their arguments unchanged to whatever Backend::Current() returns at that moment,
 * so nothing is kept here between calls.
 */
#include "platform/sound.h"

#include "platform/backend.h"

namespace Sound {
void PlayTone(double frequency, double seconds, double articulation, double volume) {
    Backend::Current().playTone(frequency, seconds, articulation, volume);
}
void PlayWavFile(const std::string& path, double volume) { Backend::Current().playWav(path, volume); }
}  // namespace Sound
