#include <gtest/gtest.h>

#include "tools/journey/Journey.h"

// The short journey: a new player on Easy from the first start to the final credits and a
// restart, a few levels of each act played by the bot and the others passed by the developer's
// keys, with every check of the whole journey.
namespace {

TEST(ShortJourneyTest, ANewPlayerReachesTheFinalCreditsWithoutAFault) {
    const JourneySettings settings = JourneySettings::shortJourney();
    JourneyFigures figures;
    Journey journey(settings, settings.difficulties[0]);
    journey.run(figures);
    EXPECT_EQ(journey.log().describe(), "");
    EXPECT_EQ(figures.botDays, int32_t(settings.botLevels.size()));
    EXPECT_GE(figures.comparedDays, 1) << "a day without a tutorial, played again in the harness";
}

} // namespace
