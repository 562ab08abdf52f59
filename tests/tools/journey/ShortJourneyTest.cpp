#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/journey/Journey.h"

// The short journey: a new player on Easy from the first start to the final credits and a
// restart, a few levels of each act played by the bot and the others passed by the developer's
// keys, buying in every shop they pass, with every check of the whole journey.
namespace {

TEST(ShortJourneyTest, ANewPlayerReachesTheFinalCreditsWithoutAFault) {
    const JourneySettings settings = JourneySettings::shortJourney();
    JourneyFigures figures;
    Journey journey(settings, settings.difficulties[0]);
    journey.run(figures);
    EXPECT_EQ(journey.log().describe(), "");
    EXPECT_EQ(figures.botDays, int32_t(settings.botLevels.size()));
    EXPECT_GE(figures.comparedDays, 1) << "a day without a tutorial, played again in the harness";
    // Something bought in every shop of act 4 (4.10's twice, as it is played again), its money
    // and purchases adding up (no fault).
    std::set<std::string> act4;
    for (const std::string& shop : figures.shops) {
        if (shop.rfind("Easy, 4.", 0) != 0)
            continue;
        act4.insert(shop.substr(0, shop.find(':')));
        EXPECT_EQ(shop.find("bought nothing"), std::string::npos) << shop;
    }
    EXPECT_EQ(act4.size(), 9u) << "the shops of 4.2 to 4.10";
}

} // namespace
