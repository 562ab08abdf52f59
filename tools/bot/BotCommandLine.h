#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/bot/BotSettings.h"

// The days the command line asks for:
// velmora-bot [--level N | --all] [--difficulty 0|1|both] [--strength good|strong|both]
//             [--seeds K] [--screen] [--log]
struct BotCommandLine {
    std::vector<int32_t> levels;
    std::vector<int32_t> difficulties;
    std::vector<BotStrength> strengths;
    uint32_t seeds = 1;
    // The bot's actions on the error stream.
    bool log = false;
    // The days played in the in-level screen, as the program plays them.
    bool inLevelScreen = false;

    // None, with the reason in the error, when the arguments make no sense.
    static std::optional<BotCommandLine> parse(const std::vector<std::string>& arguments,
                                               std::string& error);
    static const char* usage();
    // The number written in decimal digits, at most nine of them; none for anything else.
    static std::optional<int64_t> wholeNumber(const std::string& text);
};
