#include "tools/bot/BotCommandLine.h"

#include <cstdlib>

#include "game/config/LevelNumbering.h"

std::optional<int64_t> BotCommandLine::wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return std::strtoll(text.c_str(), nullptr, 10);
}

const char* BotCommandLine::usage() {
    return "usage: velmora-bot [--level N | --all] [--difficulty 0|1|both] "
           "[--strength good|strong|both] [--seeds K] [--screen] [--log]";
}

std::optional<BotCommandLine> BotCommandLine::parse(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    BotCommandLine line;
    line.levels = {1};
    line.difficulties = {0};
    line.strengths = {BotStrength::Good};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--all") {
            line.levels.clear();
            for (int32_t level = 1; level <= GLevelNumbering::kLastLevel; ++level)
                line.levels.push_back(level);
            continue;
        }
        if (option == "--log" || option == "--screen") {
            line.log = line.log || option == "--log";
            line.inLevelScreen = line.inLevelScreen || option == "--screen";
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = "unknown option or missing value: " + option;
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        const std::optional<int64_t> number = wholeNumber(value);
        if (option == "--level" && number && *number >= 1 &&
            *number <= GLevelNumbering::kLastLevel) {
            line.levels = {int32_t(*number)};
        } else if (option == "--difficulty" && (value == "0" || value == "1" || value == "both")) {
            line.difficulties =
                value == "both" ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{value == "1"};
        } else if (option == "--strength" && (value == "both" || strengthNamed(value))) {
            line.strengths = value == "both"
                                 ? std::vector<BotStrength>{BotStrength::Good, BotStrength::Strong}
                                 : std::vector<BotStrength>{*strengthNamed(value)};
        } else if (option == "--seeds" && number && *number >= 1) {
            line.seeds = uint32_t(*number);
        } else {
            error = "bad option: " + option + " " + value;
            return std::nullopt;
        }
    }
    return line;
}
