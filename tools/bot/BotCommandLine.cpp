/*
 * Reads the bot's command line into lists of levels, difficulties, strengths, policies and seeds,
 * starting from one default each. parse walks the arguments: it sets two flags itself and hands
 * each known option and the argument after it to take. take checks the value through wholeNumber,
 * seedNamed or the comma-list readers, then replaces that list whole, so a later option overrides
 * an earlier one. Any unknown option, missing value or bad value stops parsing with a message in
 * error.
 */
#include "tools/bot/BotCommandLine.h"

#include <cstdlib>

#include "game/config/LevelNumbering.h"

namespace {

// The parts of a list written with commas; none when a part is empty.
std::optional<std::vector<std::string>> listed(const std::string& text) {
    // Example: "101,,202" gives an empty middle part and fails, as do "" and a trailing comma.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // On the last part comma is npos, and substr clamps the count to the end of the text.
        parts.push_back(text.substr(start, comma - start));
        if (parts.back().empty())
            return std::nullopt;
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// Each part of the list read by the reader; none when one does not read.
template <typename T, typename Reader>
std::optional<std::vector<T>> listOf(const std::string& text, Reader read) {
    // One unreadable part fails the whole list rather than being skipped.
    const std::optional<std::vector<std::string>> parts = listed(text);
    if (!parts)
        return std::nullopt;
    std::vector<T> values;
    for (const std::string& part : *parts) {
        const std::optional<T> value = read(part);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// Zero is refused, so seeds start at 1. wholeNumber allows at most nine digits, so the number
// always fits a uint32_t.
std::optional<uint32_t> seedNamed(const std::string& text) {
    const std::optional<int64_t> number = BotCommandLine::wholeNumber(text);
    return number && *number >= 1 ? std::optional<uint32_t>(uint32_t(*number)) : std::nullopt;
}

} // namespace

std::optional<int64_t> BotCommandLine::wholeNumber(const std::string& text) {
    // Only plain digits pass, with no sign or spaces. Nine digits at most keeps strtoll far from
    // overflow.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return std::strtoll(text.c_str(), nullptr, 10);
}

const char* BotCommandLine::usage() {
    return "usage: velmora-bot [options]\n"
           "  --level N                  the level played (default 1)\n"
           "  --all                      every level in play\n"
           "  --difficulty 0|1|both      0 Hard, 1 Easy (default 0)\n"
           "  --strength newcomer|good|strong|both, or a list: good,strong\n"
           "                             the players (default good; both: good and strong)\n"
           "  --policy hunter|colour|speed, or a list\n"
           "                             the strong player's ways of playing (default hunter)\n"
           "  --seeds K                  seeds 1 to K (default 1)\n"
           "  --seed-list 101,202        the seeds listed\n"
           "  --screen                   each day in the in-level screen, as the program plays it\n"
           "  --log                      the bot's actions on the error stream\n"
           "  --help                     this text\n";
}

bool BotCommandLine::asksForHelp(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help")
            return true;
    }
    return false;
}

// Only the strong player takes the listed policies; every other strength plays as Hunter.
std::vector<BotPolicy> BotCommandLine::policiesOf(BotStrength strength) const {
    return strength == BotStrength::Strong ? policies : std::vector<BotPolicy>{BotPolicy::Hunter};
}

bool BotCommandLine::take(const std::string& option, const std::string& value) {
    if (option == "--level") {
        const std::optional<int64_t> number = wholeNumber(value);
        if (!number || *number < 1 || *number > GLevelNumbering::kLastLevel)
            return false;
        // The list is replaced, so a later --level undoes an earlier --all, and the reverse.
        levels = {int32_t(*number)};
    } else if (option == "--difficulty") {
        if (value != "0" && value != "1" && value != "both")
            return false;
        // value == "1" converts to 0 or 1, giving {0} or {1}.
        difficulties =
            value == "both" ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{value == "1"};
    } else if (option == "--strength") {
        // "both" means Good and Strong, never Newcomer.
        const auto named =
            value == "both"
                ? std::optional(std::vector<BotStrength>{BotStrength::Good, BotStrength::Strong})
                : listOf<BotStrength>(value, strengthNamed);
        if (!named)
            return false;
        strengths = *named;
    } else if (option == "--policy") {
        const auto named = listOf<BotPolicy>(value, policyNamed);
        if (!named)
            return false;
        policies = *named;
    } else if (option == "--seeds") {
        const std::optional<uint32_t> count = seedNamed(value);
        if (!count)
            return false;
        // Example: --seeds 3 gives seeds 1, 2 and 3, replacing any earlier --seed-list.
        seeds.clear();
        for (uint32_t seed = 1; seed <= *count; ++seed)
            seeds.push_back(seed);
    } else if (option == "--seed-list") {
        const auto named = listOf<uint32_t>(value, seedNamed);
        if (!named)
            return false;
        seeds = *named;
    } else {
        return false;
    }
    return true;
}

std::optional<BotCommandLine> BotCommandLine::parse(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    // The options that take the next argument as their value.
    static const char* const kWithValue[] = {"--level",  "--difficulty", "--strength",
                                             "--policy", "--seeds",      "--seed-list"};
    // The defaults hold unless an option replaces them.
    BotCommandLine line;
    line.levels = {1};
    line.difficulties = {0};
    line.strengths = {BotStrength::Good};
    line.policies = {BotPolicy::Hunter};
    line.seeds = {1};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--all") {
            line.levels.clear();
            for (int32_t level = 1; level <= GLevelNumbering::kLastLevel; ++level)
                line.levels.push_back(level);
            continue;
        }
        // These flags only switch on; repeating them changes nothing.
        if (option == "--log" || option == "--screen") {
            line.log = line.log || option == "--log";
            line.inLevelScreen = line.inLevelScreen || option == "--screen";
            continue;
        }
        bool known = false;
        for (const char* name : kWithValue)
            known = known || option == name;
        if (!known) {
            error = "unknown option: " + option;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = "missing value: " + option;
            return std::nullopt;
        }
        // The pre-increment consumes the value, so the loop does not read it as an option. A value
        // such as "--log" is still taken as a value here, and take then rejects it.
        const std::string& value = arguments[++i];
        if (!line.take(option, value)) {
            error = "bad value: " + option + " " + value;
            return std::nullopt;
        }
    }
    return line;
}
