#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "game/config/AwardTracker.h"
#include "game/config/DayEndAwards.h"
#include "game/config/LevelNumbering.h"

// The figure on each award's medal, as the pictures' description draws it, against the rule the
// award tracker keeps: a player reads on the medal what the award asks.
namespace {

std::string imageDescriptions() {
    std::ifstream file(VANTOR_SOURCE_DIR "/content/media/images.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The text the medal's description writes on it; empty when it has none.
std::string medalText(const std::string& descriptions, int32_t number) {
    const std::string key = "\"scenes/images/Award" + std::to_string(number) + ".png\"";
    const size_t start = descriptions.find(key);
    if (start == std::string::npos)
        return "";
    const size_t end = descriptions.find("\"scenes/images/", start + key.size());
    const std::string marker = "{\"text\": \"";
    const size_t text = descriptions.find(marker, start);
    if (text == std::string::npos || text > end)
        return "";
    const size_t from = text + marker.size();
    return descriptions.substr(from, descriptions.find('"', from) - from);
}

// The figure in a medal's text: its money, its number or its level, without the sign that
// says what is counted ("★30" shows 30).
std::string figureIn(const std::string& text) {
    const size_t from = text.find_first_of("$0123456789");
    if (from == std::string::npos)
        return "";
    const size_t end = text.find_first_not_of("$0123456789.,k", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

bool isMoneyAward(GAward award) {
    for (GAward money : kMoneyAwards)
        if (money == award)
            return true;
    return false;
}

// The rule's figure as a medal shows it: the last level as the map names it, money in
// thousands ("$12.5k"), any other target as it is.
std::string ruleFigure(GAward award) {
    if (award == GAward::LastLevel)
        return std::to_string(GLevelNumbering::actOf(GLevelNumbering::kLastLevel) + 1) + "." +
               std::to_string(GLevelNumbering::placeOf(GLevelNumbering::kLastLevel));
    const int32_t target = GAwardTracker::getTarget(award);
    if (!isMoneyAward(award))
        return std::to_string(target);
    const int32_t hundreds = target % 1000 / 100;
    EXPECT_EQ(target % 100, 0) << "a medal shows money to the hundred";
    return "$" + std::to_string(target / 1000) +
           (hundreds != 0 ? "." + std::to_string(hundreds) : "") + "k";
}

TEST(AwardMedalsTest, EveryMedalShowsItsRulesFigure) {
    const std::string descriptions = imageDescriptions();
    ASSERT_FALSE(descriptions.empty());
    for (int32_t index = 0; index < kAwardCount; ++index) {
        const auto award = static_cast<GAward>(index);
        const std::string text = medalText(descriptions, index + 1);
        EXPECT_EQ(figureIn(text), ruleFigure(award)) << "Award" << index + 1 << ": " << text;
    }
}

} // namespace
