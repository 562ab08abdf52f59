#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/bot/BotSettings.h"

// The days the command line asks for:
// velmora-bot [--level N | --all] [--difficulty 0|1|both]
//             [--strength newcomer|good|strong|both, or a list of them: good,strong]
//             [--policy hunter|colour|speed, or a list] [--seeds K | --seed-list 101,202]
//             [--screen] [--log] [--help]
// The strong player plays each listed policy; the others play their own way once.
struct BotCommandLine {
    std::vector<int32_t> levels;
    std::vector<int32_t> difficulties;
    std::vector<BotStrength> strengths;
    std::vector<BotPolicy> policies;
    // The seeds played, in this order.
    std::vector<uint32_t> seeds;
    // The bot's actions on the error stream.
    bool log = false;
    // The days played in the in-level screen, as the program plays them.
    bool inLevelScreen = false;

    // None, with the reason in the error, when the arguments make no sense.
    static std::optional<BotCommandLine> parse(const std::vector<std::string>& arguments,
                                               std::string& error);
    // A line for each option.
    static const char* usage();
    // --help among the arguments, whatever else they say.
    static bool asksForHelp(const std::vector<std::string>& arguments);
    // The number written in decimal digits, at most nine of them; none for anything else.
    static std::optional<int64_t> wholeNumber(const std::string& text);
    // The strength's days to play: the strong player's once for each policy.
    std::vector<BotPolicy> policiesOf(BotStrength strength) const;

private:
    // False when the option takes no value or its value is not one it takes.
    bool take(const std::string& option, const std::string& value);
};
