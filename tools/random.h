// One process-wide stream of random numbers, for one thread at a time: the Mersenne Twister MT19937.
// Until it is seeded it runs as if from the seed 5489.
#pragma once

#include <cstdint>

namespace tesmark {

void mtInit(uint32_t seed);
void mtInitByArray(const uint32_t* key, int32_t keyLength);  // at least one word
uint32_t mtNextUInt32();
uint32_t mtNextUInt31();
double mtNextClosed01();    // [0, 1]
double mtNextHalfOpen01();  // [0, 1)
double mtNextOpen01();      // (0, 1)
double mtNextRes53();       // [0, 1), from two outputs

// What the other tools call.
void randomSeed(uint32_t seed);
uint32_t randomUInt32();
uint32_t randomUInt31();
double randomReal();    // [0, 1]
double randomUnit();    // the same
double randomSigned();  // [-1, 1]

// Standard normal. Values are made in pairs, and a second one that is pending outlasts a new seed.
double randomGaussian();

// The seed of the last mtInit, which every kind of seeding goes through; 12345 before the first.
uint32_t getRandomSeed();

}  // namespace tesmark
