/*
 * One generator serves every draw, so equal seeds replay equal sequences.
 */
#include "platform/random.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace Random {
namespace {
std::mt19937_64 generator{0};
bool seedFixed = false;
}

void Seed(double seed) {
    if (seedFixed) return;
    // Sign and digits past the thousandths are dropped: -1.5 and 1.5 both seed 1500.
    generator.seed(std::isfinite(seed) ? uint64_t(std::fabs(seed) * 1000.0) : 0);
}

void FixSeed(double seed) {
    seedFixed = false;
    Seed(seed);
    seedFixed = true;
}

double Next() { return std::generate_canonical<double, 53>(generator); }
}  // namespace Random
