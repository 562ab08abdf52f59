#pragma once

#include <cmath>
#include <cstdint>
#include <random>

// The bot's own draws, apart from the game's generators: its reaction times and slips.
class BotRandom {
public:
    explicit BotRandom(uint32_t seed) : m_engine(seed) {}

    // In [low, high].
    uint32_t between(uint32_t low, uint32_t high) {
        return high <= low ? low : low + uint32_t(m_engine() % (high - low + 1));
    }
    // True with that chance.
    bool chance(double probability) { return unit() < probability; }
    // From a normal distribution of mean 0 and deviation 1, the same on every library.
    double normal() {
        const double u1 = 1.0 - unit();
        const double u2 = unit();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    // In [0, 1).
    double unit() { return double(m_engine()) * 0x1p-32; }

    std::mt19937 m_engine;
};
