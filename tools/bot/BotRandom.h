#pragma once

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
    bool chance(double probability) { return double(m_engine()) * 0x1p-32 < probability; }

private:
    std::mt19937 m_engine;
};
