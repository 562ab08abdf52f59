#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/core/RefPointer.h"
#include "engine/scene/SceneNode.h"
#include "tools/bot/BotSettings.h"
#include "tools/bot/DayReport.h"

class GGamePlayScene;
class GGameShopScene;
class JourneyLog;
class ScreenCensus;
class ShopLedger;
class ScreenDay;
class ProgramScreens;
class TutorialFollower;
class TutorialLedger;

// One level inside the in-level screen, from the loading screen to the results: the tutorials
// followed, the day played by the bot's planner through the window's mouse as the level
// harness plays it in the same screen (or, for a level the journey passes quickly, a master day
// ended by the developer's keys), the pop-ups read and closed as they come.
class ProgramDay {
public:
    ProgramDay(ProgramScreens& screens, TutorialFollower& follower, TutorialLedger& ledger,
               ShopLedger& shops, ScreenCensus& census, JourneyLog& log);

    // For the bot's day, once the loading screen is in front: the loading, the shop and the day
    // as the level harness plays them. For a quick day, once the loading screen or the shop
    // leads into the level. The day's report when the bot played it; none when the developer's
    // keys ended it or it never reached the results (a fault then says why).
    std::optional<DayReport> play(int32_t levelIndex, int32_t difficulty, bool byBot,
                                  const BotSettings& settings);
    // The results are on show.
    bool reachedResults() const { return m_reachedResults; }

    // The purchases made in the shops of the bot's days.
    int32_t purchases() const { return m_purchases; }
    // The awards whose pop-up came on screen, by number from 0.
    const std::set<int32_t>& awardsShown() const { return m_awardsShown; }

private:
    // The shop's tutorial, up to its hint that waits for Continue; false when none is due.
    bool followShopTutorial(GGameShopScene& shop);
    // The shop counted once it has been looked at, its money checked as it comes, and its
    // purchase once it is left.
    void checkShop(GGameShopScene& shop, const ScreenDay& day, const std::string& group);
    void followTutorial(GGamePlayScene& screen);
    // A quick day's frame: its pop-ups read and closed, then the developer's keys.
    void passQuickly(GGamePlayScene& screen, const std::string& type);
    void readPopUp();
    // An award's pop-up in front is noted by the award it shows.
    void noteAward();
    void endByDeveloperKeys();

    ProgramScreens& m_screens;
    TutorialFollower& m_follower;
    TutorialLedger& m_ledger;
    ShopLedger& m_shops;
    ScreenCensus& m_census;
    JourneyLog& m_log;
    uint32_t m_elapsedMs = 0;
    uint32_t m_shopMs = 0;
    bool m_shopChecked = false;
    int32_t m_purchases = 0;
    std::set<int32_t> m_awardsShown;
    CRefPointer<SceneNode> m_awardPopUp;
    uint32_t m_runningMs = 0;
    bool m_endKeysPressed = false;
    bool m_reachedResults = false;
    // The pop-up in front, and how long since it came or was last clicked.
    CRefPointer<SceneNode> m_popUp;
    uint32_t m_popUpMs = 0;
};
