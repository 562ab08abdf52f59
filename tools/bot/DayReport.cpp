/*
 * Writes a DayReport as one hand-built JSON line. Money is keyed by component name, mini-games
 * appear as [won, lost] pairs by kind, and awards form a string array.
 */
#include "tools/bot/DayReport.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const kComponentNames[kMoneyComponentCount] = {"checkOut",  "colorMatch", "chainBonus",
                                                           "swapBonus", "recycling",  "other"};

const char* const kMiniGameNames[DayReport::kMiniGameKinds] = {"balls", "dance", "roulette",
                                                               "drink"};

// Whole amounts print without a fraction, others with what a float holds.
std::string number(double value) {
    char text[32];
    // Whole values below 1e15 in magnitude print without a fraction, so 250.0 prints as 250.
    // Anything else, such as 12.5 or NaN, prints through %.6g with six significant digits.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof(text), "%.0f", value);
    else
        std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

const char* DayReport::componentName(MoneyComponent component) {
    // An out-of-range component or kind gives an empty name instead of indexing past the table.
    return isMoneyComponent(component) ? kComponentNames[moneyIndex(component)] : "";
}

std::string DayReport::awardName(int32_t award) {
    // Award indices are zero-based and the name adds one, so 0 becomes Award1.
    return "Award" + std::to_string(award + 1);
}

const char* DayReport::miniGameName(int32_t kind) {
    return kind >= 0 && kind < kMiniGameKinds ? kMiniGameNames[kind] : "";
}

std::string DayReport::toJson() const {
    std::string money;
    for (MoneyComponent component : kAllMoneyComponents) {
        const int32_t i = moneyIndex(component);
        // A comma goes before every entry but the first, decided by the index.
        money +=
            (i == 0 ? "" : ",") + quoted(componentName(component)) + ":" + number(this->money[i]);
    }
    std::string games;
    for (int32_t i = 0; i < kMiniGameKinds; ++i)
        games += (i == 0 ? "" : ",") + quoted(miniGameName(i)) + ":[" +
                 std::to_string(miniGamesByKind[i][0]) + "," +
                 std::to_string(miniGamesByKind[i][1]) + "]";
    std::string earned;
    for (const std::string& award : awards)
        earned += (earned.empty() ? "" : ",") + quoted(award);
    return "{\"level\":" + std::to_string(level) + ",\"difficulty\":" + std::to_string(difficulty) +
           ",\"strength\":" + quoted(strength) +
           (policy.empty() ? "" : ",\"policy\":" + quoted(policy)) +
           ",\"seed\":" + std::to_string(seed) + ",\"money\":{" + money +
           "},\"moneyTotal\":" + number(moneyTotal) + ",\"hearts\":" + number(hearts) +
           ",\"served\":" + std::to_string(served) + ",\"lost\":" + std::to_string(lost) +
           ",\"passed\":" + (passed ? "true" : "false") +
           ",\"maxChain\":" + std::to_string(maxChain) +
           ",\"superPadWins\":" + std::to_string(superPadWins) +
           ",\"miniGamesWon\":" + std::to_string(miniGamesWon) +
           ",\"miniGamesLost\":" + std::to_string(miniGamesLost) + ",\"miniGames\":{" + games +
           "}" + ",\"fiveHeartServices\":" + std::to_string(fiveHeartServices) + ",\"awards\":[" +
           earned + "],\"levelSeconds\":" + number(std::round(levelSeconds * 100) / 100) + "}";
}
