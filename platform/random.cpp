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
    // The seed counts in thousandths; one beyond 2^64 of them is reduced
    // first, since converting a double that does not fit is undefined.
    const double thousandths = std::fabs(seed) * 1000.0;
    generator.seed(std::isfinite(thousandths) ? uint64_t(std::fmod(thousandths, 0x1p64)) : 0);
}

void FixSeed(double seed) {
    seedFixed = false;
    Seed(seed);
    seedFixed = true;
}

double Next() { return std::generate_canonical<double, 53>(generator); }
}  // namespace Random
