/*
 * Turns the tool's arguments into JourneySettings, starting from the defaults and overwriting
 * fields one option at a time. It returns none, with the reason in the error, at the first
 * argument that fails. The flags --short, --no-compare and --log take no value. Every other option
 * takes the next argument, and the option and its value are checked together, so an unknown option
 * and a bad value both end in the same "bad option" error. The bot-level list goes through a
 * helper that rejects a piece out of range or given twice.
 */
#include "tools/journey/JourneyCommandLine.h"

#include <algorithm>

#include "game/config/LevelNumbering.h"
#include "tools/bot/BotCommandLine.h"

namespace {

// "3,13,43": levels of the plan, none twice.
std::optional<std::set<int32_t>> levelList(const std::string& text) {
    std::set<int32_t> levels;
    // The bound is <= and not <, so text ending in a comma still yields a last empty piece for
    // wholeNumber; "3,13" gives pieces at start 0 and start 2, then start becomes 5 and the loop
    // ends.
    for (size_t start = 0; start <= text.size();) {
        // find gives npos when no comma is left, and the clamp makes the last piece run to the end
        // of the text.
        const size_t end = std::min(text.find(',', start), text.size());
        const std::optional<int64_t> level =
            BotCommandLine::wholeNumber(text.substr(start, end - start));
        // A level outside 1..kLastLevel, or a repeat (insert's second is false), throws away the
        // whole list and not just that piece.
        if (!level || *level < 1 || *level > GLevelNumbering::kLastLevel ||
            !levels.insert(int32_t(*level)).second)
            return std::nullopt;
        // Skips the comma; after the last piece this passes text.size() and ends the loop.
        start = end + 1;
    }
    return levels;
}

} // namespace

const char* journeyUsage() {
    return "usage: velmora-journey [options]\n"
           "  --difficulty 0|1|both      0 Hard, 1 Easy (default both, Easy first)\n"
           "  --strength good|strong     the player the bot plays (default good)\n"
           "  --seed N                   the bot's seed (default 1)\n"
           "  --short                    a few levels of each act on Easy\n"
           "  --bot-levels N,N,...       the levels the bot plays; the developer's keys pass the "
           "others\n"
           "  --no-compare               the bot's days not played again in the level harness\n"
           "  --log                      each fault and step on the error stream as it comes\n"
           "  --help                     this text\n";
}

std::optional<JourneySettings> parseJourneyCommandLine(const std::vector<std::string>& arguments,
                                                       std::string& error) {
    JourneySettings settings;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--short" || option == "--no-compare" || option == "--log") {
            // Copies only the three fields --short shapes, so seed, strength and the flags stay as
            // they were; a later --difficulty or --bot-levels still overrides it, and --short
            // after --bot-levels replaces that list.
            if (option == "--short") {
                const JourneySettings shortened = JourneySettings::shortJourney();
                settings.difficulties = shortened.difficulties;
                settings.botLevels = shortened.botLevels;
                settings.probedMaps = shortened.probedMaps;
            }
            // Once --no-compare or --log is seen, the setting stays off or on whatever follows.
            settings.compareDays = settings.compareDays && option != "--no-compare";
            settings.log = settings.log || option == "--log";
            continue;
        }
        // Also reached by an unknown option that is the last argument, because only the three
        // flags go without a value.
        if (i + 1 >= arguments.size()) {
            error = "unknown option or missing value: " + option;
            return std::nullopt;
        }
        // The value is used up here even when the option turns out unknown.
        const std::string& value = arguments[++i];
        const std::optional<int64_t> number = BotCommandLine::wholeNumber(value);
        if (option == "--difficulty" && (value == "0" || value == "1" || value == "both")) {
            settings.difficulties =
                value == "both" ? std::vector<int32_t>{1, 0} : std::vector<int32_t>{value == "1"};
        } else if (option == "--strength" && strengthNamed(value)) {
            settings.strength = *strengthNamed(value);
        } else if (option == "--seed" && number && *number >= 1) {
            settings.seed = uint32_t(*number);
        } else if (option == "--bot-levels" && levelList(value)) {
            settings.botLevels = *levelList(value);
        } else {
            error = "bad option: " + option + " " + value;
            return std::nullopt;
        }
    }
    return settings;
}
