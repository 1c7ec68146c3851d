// The random generator: uniform numbers in [0, 1).
#pragma once

namespace Random {
void Seed(double seed);
double Next();
// Fixes the seed: later Seed calls are ignored (repeatable runs of the driver and tests).
void FixSeed(double seed);
}  // namespace Random
