#include "tools/random.h"

#include <algorithm>
#include <cmath>

namespace tesmark {
namespace {

constexpr int32_t stateWords = 624;
constexpr int32_t neverSeeded = stateWords + 1;
constexpr uint32_t topBit = 0x8000'0000;

uint32_t state[stateWords];
int32_t nextWord = neverSeeded;
uint32_t recordedSeed = 12345;

// The last point that the polar method accepted, and its squared radius.
struct {
    bool secondIsPending;
    double px, py, s;
} polar;

uint32_t scrambled(uint32_t word, uint32_t multiplier) {
    return (word ^ (word >> 30)) * multiplier;
}

void twist() {
    constexpr int32_t shift = 397;
    for (int32_t i = 0; i < stateWords; ++i) {
        const uint32_t joined = (state[i] & topBit) | (state[(i + 1) % stateWords] & ~topBit);
        state[i] = state[(i + shift) % stateWords] ^ (joined >> 1) ^ (joined & 1 ? 0x9908'B0DF : 0);
    }
    nextWord = 0;
}

uint32_t tempered(uint32_t x) {
    x ^= x >> 11;
    x ^= (x << 7) & 0x9D2C'5680;
    x ^= (x << 15) & 0xEFC6'0000;
    return x ^ (x >> 18);
}

}  // namespace

void mtInit(uint32_t seed) {
    state[0] = recordedSeed = seed;
    for (int32_t i = 1; i < stateWords; ++i) state[i] = scrambled(state[i - 1], 1'812'433'253) + i;
    nextWord = stateWords;
}

void mtInitByArray(const uint32_t* key, int32_t keyLength) {
    mtInit(19'650'218);
    int32_t i = 1;
    const auto mixIn = [&i](uint32_t multiplier, uint32_t addend) {
        state[i] = (state[i] ^ scrambled(state[i - 1], multiplier)) + addend;
        if (++i < stateWords) return;
        state[0] = state[stateWords - 1];
        i = 1;
    };
    for (int32_t k = 0; k < std::max(stateWords, keyLength); ++k) {
        mixIn(1'664'525, key[k % keyLength] + k % keyLength);
    }
    for (int32_t k = 1; k < stateWords; ++k) mixIn(1'566'083'941, -i);
    state[0] = topBit;  // so that the state cannot be all zeros
}

uint32_t mtNextUInt32() {
    if (nextWord == neverSeeded) mtInit(5489);
    if (nextWord == stateWords) twist();
    return tempered(state[nextWord++]);
}

uint32_t mtNextUInt31() {
    return mtNextUInt32() >> 1;
}

double mtNextClosed01() {
    return mtNextUInt32() * (1.0 / 4294967295.0);
}

double mtNextHalfOpen01() {
    return mtNextUInt32() * 0x1p-32;
}

double mtNextOpen01() {
    return (mtNextUInt32() + 0.5) * 0x1p-32;
}

double mtNextRes53() {
    const uint32_t high = mtNextUInt32() >> 5;
    const uint32_t low = mtNextUInt32() >> 6;
    return (high * 0x1p26 + low) * 0x1p-53;
}

void randomSeed(uint32_t seed) {
    mtInit(seed);
}

uint32_t randomUInt32() {
    return mtNextUInt32();
}

uint32_t randomUInt31() {
    return mtNextUInt31();
}

double randomReal() {
    return mtNextClosed01();
}

double randomUnit() {
    return mtNextClosed01();
}

double randomSigned() {
    return mtNextClosed01() * 2.0 - 1.0;
}

double randomGaussian() {
    if (!polar.secondIsPending) {
        do {
            polar.px = 2.0 * mtNextHalfOpen01() - 1.0;
            polar.py = 2.0 * mtNextHalfOpen01() - 1.0;
            polar.s = polar.px * polar.px + polar.py * polar.py;
        } while (polar.s >= 1.0 || polar.s == 0.0);
    }
    const double coordinate = polar.secondIsPending ? polar.py : polar.px;
    polar.secondIsPending = !polar.secondIsPending;
    return std::sqrt(std::log(polar.s) * -2.0 / polar.s) * coordinate;
}

uint32_t getRandomSeed() {
    return recordedSeed;
}

}  // namespace tesmark
