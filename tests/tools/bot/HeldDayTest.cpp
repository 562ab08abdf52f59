#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SpriteNode.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/app/DrawnRects.h"
#include "tools/bot/LevelBot.h"

// The playing bot's days on levels with the super pad: from the club's closing until the day
// ends, at every frame in which something holds the day (GGameLevelScene::isEmpty), what holds
// it is drawn as the player needs to see it: each client at a place or in the queue on the
// screen, each dirty place waiting for the hero once its clients have gone otherwise than clean
// (a part that shows its dirt drawn as it is not drawn clean) and, while it is cleaned, the hero
// at work there, the hero with the bag in the hand that carries it. The bot's pointer goes over
// the places and off them as a player's hand does.
namespace held_day {

struct Day {
    int32_t level;
    int32_t difficulty;
    uint32_t seed;
    // The bot's day leaves the pad dirty after the closing, to be cleaned and the bag carried
    // away while the day waits.
    bool dirtyAfterClosing;
};

// Faint pictures are a fading edge, not what a player sees.
constexpr uint32_t kSeenAlpha = 48;
constexpr float kScreenWidth = 1024;
constexpr float kScreenHeight = 768;

CNameId named(const char* name) {
    return CNameId(CString(name));
}

std::string textOf(CNameId name) {
    return name.toString().c_str();
}

bool onScreen(const CRect& rect) {
    return rect.right > 0 && rect.bottom > 0 && rect.left < kScreenWidth &&
           rect.top < kScreenHeight && rect.right > rect.left && rect.bottom > rect.top;
}

bool seen(const DrawnRect& drawn) {
    return onScreen(drawn.rect) && drawn.node->getAbsoluteColor().getAlpha() > kSeenAlpha;
}

// A part of a place that shows its dirt: one with a "Dirty" state.
bool showsDirt(const BaseNode& node) {
    return node.findState(named("Dirty")) != nullptr;
}

// What the drawing pass draws of a place's parts that show dirt, and in which colour.
struct DirtPart {
    const BaseNode* node;
    uint32_t color;
    bool operator==(const DirtPart& other) const {
        return node == other.node && color == other.color;
    }
};

std::vector<DirtPart> dirtPartsDrawn(GLocationNode& place, GGameLevelScene& level) {
    std::vector<DirtPart> drawn;
    for (const DrawnRect& part : drawnRects(place, level)) {
        if (seen(part) && showsDirt(*part.node))
            drawn.push_back({part.node, part.node->getAbsoluteColor().value});
    }
    return drawn;
}

class HeldDayTest : public testing::TestWithParam<Day> {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
    }
    static void TearDownTestSuite() { harness.reset(); }

    GGameLevelScene& level() const { return harness->level(); }

    void expectDrawn(GClientNode& client, const std::string& where) {
        const std::vector<DrawnRect> drawn = drawnRects(client, level());
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), seen))
            << textOf(client.getName()) << " " << where << " holds the day unseen at tick "
            << harness->tick();
    }

    // A dirty place being cleaned: the hero at work there, then carrying its bag away, is seen.
    void expectCleaning(GLocationNode& place) {
        GHeroNode* hero = level().getHero();
        const bool busy =
            hero != nullptr && (hero->getLocation() == &place ||
                                std::find(hero->getCarried().begin(), hero->getCarried().end(),
                                          named("Garbage")) != hero->getCarried().end());
        const std::vector<DrawnRect> drawn =
            hero != nullptr ? drawnRects(*hero, level()) : std::vector<DrawnRect>();
        EXPECT_TRUE(busy && std::any_of(drawn.begin(), drawn.end(), seen))
            << textOf(place.getName())
            << " holds the day as it is cleaned, the hero unseen at tick " << harness->tick();
    }

    // Every frame from the closing on: what holds the day, each drawn. The places' dirt parts
    // are seen clean as the day starts.
    void watch() {
        GGameLevelScene& played = level();
        if (clean.empty()) {
            for (const CRefPointer<GLocationNode>& place : played.getLocations())
                clean[place.get()] = dirtPartsDrawn(*place, played);
        }
        if (!played.isClosed() || played.isEmpty())
            return;
        ++heldFrames;
        uint32_t holds = 0;
        for (const auto* group : {&played.getLocations(), &played.getQueueSlots()}) {
            for (const CRefPointer<GLocationNode>& place : *group) {
                const std::string where = "at " + textOf(place->getName());
                for (const GObjectRef<GCharacterNode>& entry : place->getClients()) {
                    if (GClientNode* client = asGClientNode(entry.get())) {
                        ++holds;
                        expectDrawn(*client, where);
                    }
                }
                if (!place->isDirty())
                    continue;
                ++holds;
                if (place->getState() == GLocationNode::kStateStaffRecharge ||
                    place->getState() == GLocationNode::kStateSelfRecharge) {
                    expectCleaning(*place);
                    continue;
                }
                // The dirt shows once the last client has gone from the place.
                if (place->getState() != GLocationNode::kStateNeedsRecharge) {
                    EXPECT_TRUE(place->hasClients())
                        << textOf(place->getName())
                        << " dirty, neither waiting nor in use, at tick " << harness->tick();
                    continue;
                }
                ++dirtyFrames;
                const std::vector<DirtPart> now = dirtPartsDrawn(*place, played);
                const std::vector<DirtPart>& before = clean[place.get()];
                EXPECT_TRUE(std::any_of(now.begin(), now.end(),
                                        [&before](const DirtPart& part) {
                                            return std::find(before.begin(), before.end(), part) ==
                                                   before.end();
                                        }))
                    << textOf(place->getName()) << " holds the day dirty, drawn clean at tick "
                    << harness->tick();
            }
        }
        const GHeroNode* hero = played.getHero();
        const BaseNode* hands =
            hero != nullptr ? hero->findChild(named("CarriedIcons"), 1) : nullptr;
        for (uint32_t hand = 0; hero != nullptr && hand < hero->getCarried().size(); ++hand) {
            if (hero->getCarried()[hand] != named("Garbage"))
                continue;
            ++holds;
            ++garbageFrames;
            const BaseNode* icon = hands != nullptr ? nthHand(*hands, hand) : nullptr;
            const std::vector<DrawnRect> drawn = drawnRects(*const_cast<GHeroNode*>(hero), played);
            EXPECT_TRUE(icon != nullptr && static_cast<const SpriteNode*>(icon)->getImage() &&
                        std::any_of(drawn.begin(), drawn.end(),
                                    [icon](const DrawnRect& part) {
                                        return seen(part) &&
                                               (part.node == icon || icon->isAncestorOf(part.node));
                                    }))
                << "the hero holds the day with the bag in hand " << hand
                << ", drawn without it at tick " << harness->tick();
        }
        EXPECT_GT(holds, 0u) << "the day is held by nothing the player sees at tick "
                             << harness->tick();
    }

    // The sprite of the hand, counted as the hero counts his hands.
    static const BaseNode* nthHand(const BaseNode& hands, uint32_t hand) {
        for (uint32_t i = 0; i < hands.getChildCount(); ++i) {
            if (hands.getChild(i)->isKindOf(SpriteNode::kTypeId) && hand-- == 0)
                return hands.getChild(i);
        }
        return nullptr;
    }

    static inline std::unique_ptr<LevelHarness> harness;
    // Each place's dirt parts as drawn clean.
    std::map<const GLocationNode*, std::vector<DirtPart>> clean;
    uint32_t heldFrames = 0;
    uint32_t dirtyFrames = 0;
    uint32_t garbageFrames = 0;
};

TEST_P(HeldDayTest, WhatHoldsTheClosedDayIsDrawn) {
    const Day day = GetParam();
    harness->watcher = [this](uint32_t) { watch(); };
    LevelBot bot(*harness, BotSettings{BotStrength::Good, day.seed});
    const std::optional<DayReport> report = bot.playDay(day.level, day.difficulty);
    harness->watcher = nullptr;
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(level().isFinishedPosted()) << "the day ended";
    EXPECT_GT(heldFrames, 0u) << "the closed day waited for its last clients";
    if (day.dirtyAfterClosing) {
        EXPECT_GT(dirtyFrames, 0u) << "a dirty place held the closed day";
        EXPECT_GT(garbageFrames, 0u) << "the hero's bag held the closed day";
    }
}

std::string dayName(const testing::TestParamInfo<Day>& info) {
    return "Level" + std::to_string(info.param.level) +
           (info.param.difficulty == 0 ? "Hard" : "Easy") + "Seed" +
           std::to_string(info.param.seed);
}

// A day of each act, on its setting, for both difficulties. The seeds of the last three leave
// the pad dirty after the closing; should a change of the plan or of the bot move that, other
// seeds are picked that do.
INSTANTIATE_TEST_SUITE_P(SuperPadDays, HeldDayTest,
                         testing::Values(Day{10, 1, 1, false}, Day{13, 0, 2, true},
                                         Day{23, 1, 3, true}, Day{34, 0, 1, true}),
                         dayName);

} // namespace held_day
