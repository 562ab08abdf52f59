/*
 * Tests of the in-level screen's HUD over a restarted level: the money display and rank star, the
 * goal texts and panel state for each rank, the money and swap effects with their coin spawner,
 * the goal notices, and the clock's closed sign. The fixture sets targets of 1000, 2500 and 4000
 * so each rank's goal text reads apart. Tests drive the screen in two ways: they send rank, bonus
 * and closed events straight to its OnEvent, or they add earnings to the level's money ledger and
 * advance the harness frame by frame. They then inspect the nodes the screen made in the effects
 * holder and the popups layer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Base.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SpriteNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameEvents.h"
#include "game/config/LevelConfig.h"
#include "game/level/GameLevelScene.h"
#include "game/widgets/EllipseSectorNode.h"
#include "game/widgets/TwoSpritesProgressBarNode.h"
#include "tests/game/screens/GamePlaySceneFixture.h"

namespace {

constexpr MoneyComponent kCheckOutMoney = MoneyComponent::CheckOut;
constexpr MoneyComponent kSwapMoney = MoneyComponent::SwapBonus;
constexpr MoneyComponent kOtherMoney = MoneyComponent::Other;

class GamePlaySceneHudTest : public GamePlaySceneTest {
protected:
    void SetUp() override {
        // playRestarted must run before the config is read, since it sets up the level. The
        // targets are written after the screen has arrived, so the rank events below read them,
        // while the star's first range still comes from the level's own targets.
        GamePlaySceneTest::SetUp();
        playRestarted();
        config = level->getLevelConfig();
        // Targets that read apart in the texts.
        config->targetMoney = 1000;
        config->targetExpertMoney = 2500;
        config->targetMasterMoney = 4000;
    }

    GTwoSpritesProgressBarNode& star() const {
        // The node at this path is taken to be a two-sprite progress bar without a check; the
        // tests rely on the scene file for that.
        return *static_cast<GTwoSpritesProgressBarNode*>(find("Scene/GameMenu/RankStarNode"));
    }
    BaseNode& effects() const { return *level->getEffectsHolder(); }
    BaseNode& popups() const { return *find("Scene/PopupsLayer"); }
    // The goals' notices shown, among the coins flying to the money.
    std::vector<BaseNode*> notices() const {
        std::vector<BaseNode*> shown;
        for (uint32_t i = 0; i < popups().getChildCount(); ++i) {
            BaseNode* child = popups().getChild(i);
            // Only these three names count, so the coin spawner effects that share the popups
            // layer are left out.
            for (const char* name : {"GoalText", "ExpertText", "MasterText"}) {
                if (child->getName() == CNameId(CString(name)))
                    shown.push_back(child);
            }
        }
        return shown;
    }
    // The money the level earned in the component, once its display has caught up.
    float settledMoney(MoneyComponent component) {
        // Advances 100 frames, which is enough in these tests for the coins to land and the
        // display to catch up, then reads the ledger's part for that component alone.
        harness.advance(100);
        return level->getMoneyLedger().get(component);
    }
    // An earning with a text, as the level's objects earn it; the screen hears of it at the
    // next frame.
    void earn(float amount, MoneyComponent component, const CVector3d& at,
              const char16_t* text = u"Hi") {
        // Adds to the ledger directly, the way the level's objects do. One frame then lets the
        // screen react, so the effect and spawner already exist when earn returns.
        level->getMoneyLedger().add(amount, component, at, text);
        harness.advance(1);
    }
    static bool sliding(BaseNode& effect, const char* slide) {
        // True only when the Holder has a SelfDestruct state whose animator of that name is
        // scheduled. An animator that exists but is not scheduled counts as not sliding. The
        // Holder and the state are dereferenced without checks, so every effect passed here must
        // have both.
        BaseNode* holder = effect.findChild(CNameId(CString("Holder")), 1);
        NodeState* state = holder->findState(CNameId(CString("SelfDestruct")));
        Base* animator = state->findAnimator(CNameId(CString(slide)));
        return animator != nullptr && animator->getScheduler() != nullptr;
    }

    GLevelConfig* config = nullptr;
};

TEST_F(GamePlaySceneHudTest, AttachedLevelFillsTheStaticTexts) {
    // Right after the restart the texts read level 1.1, the Bronze goal label, $0 and the Bronze
    // panel.
    EXPECT_EQ(textOf("Scene/GameMenu/Money/LevelText"), "1.1");
    EXPECT_EQ(textOf("Scene/GameMenu/Money/GoalLabel"), "Goal:");
    EXPECT_EQ(textOf("Scene/GameMenu/Money/MoneyText"), "$0");
    EXPECT_EQ(stateOf(find("Scene/GameMenu/Panel")), "Bronze");
    // The level's own targets when the screen arrived.
    EXPECT_EQ(star().getMinValue(), 0.0f);
    // Only a positive maximum is checked, because the range was set before SetUp changed the
    // targets.
    EXPECT_GT(star().getMaxValue(), 0.0f);
}

// The star fills with the money from the left: empty at $0, half full half way to the goal.
TEST_F(GamePlaySceneHudTest, RankStarFillsAsTheMoneyComesIn) {
    const auto picture = [this](bool filled) {
        const SpriteNode& part = filled ? star().getSecondSprite() : star().getFirstSprite();
        return part.getImage()->getContentName();
    };
    // The width of the filled sprite's bounds shows how much of the star is lit.
    const auto filledWidth = [this] { return star().getSecondSprite().getBounds().x; };
    EXPECT_EQ(picture(false), CStringW(u"scenes/images/Hud/StarEmpty.png"));
    EXPECT_EQ(picture(true), CStringW(u"scenes/images/Hud/StarFull.png"));
    EXPECT_EQ(filledWidth(), 0.0f);
    // Half the maximum is added, and 2000 frames let the display count all of it up. Both sprites
    // then measure 22, so the filled and empty parts are equal at the halfway point.
    level->getMoneyLedger().add(star().getMaxValue() / 2, kOtherMoney, CVector3d(), CStringW());
    harness.advance(2000);
    EXPECT_EQ(filledWidth(), 22.0f);
    EXPECT_EQ(star().getFirstSprite().getBounds().x, 22.0f);
}

TEST_F(GamePlaySceneHudTest, RanksSetGoalStarStateCueAndNotice) {
    struct Case {
        int32_t rank;
        const char* label;
        const char* goal;
        float minimum;
        float maximum;
        const char* state;
        const char* cue;
        const char* notice;
    };
    // Each row is the state expected after its rank event, and the rows run in order. Rank 1 shows
    // the expert goal of $2,500 on a star running from 1000 to 2500. Ranks 2 and 3 both show the
    // master goal. Rank 0 goes back to Bronze and shows no notice.
    const Case cases[] = {
        {1, "Expert:", "$2,500", 1000, 2500, "Silver", "Goal1", "GoalText"},
        {2, "Master:", "$4,000", 2500, 4000, "Gold", "Goal2", "ExpertText"},
        {3, "Master:", "$4,000", 2500, 4000, "Gold", "Goal3", "MasterText"},
        {0, "Goal:", "$1,000", 0, 1000, "Bronze", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const CRefPointer<CEvent> event(new GRankChangedEvent(c.rank));
        EXPECT_TRUE(screen->OnEvent(*event));
        EXPECT_EQ(textOf("Scene/GameMenu/Money/GoalLabel"), c.label) << c.rank;
        EXPECT_EQ(textOf("Scene/GameMenu/Money/GoalText"), c.goal) << c.rank;
        EXPECT_EQ(star().getMinValue(), c.minimum) << c.rank;
        EXPECT_EQ(star().getMaxValue(), c.maximum) << c.rank;
        EXPECT_EQ(stateOf(find("Scene/GameMenu/Panel")), c.state) << c.rank;
        if (c.notice == nullptr) {
            // With no notice, the cue is not checked either, and the row ends here.
            EXPECT_EQ(popups().getChildCount(), 0u) << c.rank;
            continue;
        }
        EXPECT_TRUE(playing(c.cue)) << c.rank;
        ASSERT_EQ(popups().getChildCount(), 1u) << c.rank;
        BaseNode* notice = popups().getChild(0);
        EXPECT_EQ(notice->getName(), CNameId(CString(c.notice)));
        EXPECT_TRUE(notice->isVisible());
        // Each notice comes in at x 512.
        EXPECT_EQ(notice->getPosition().x, 512.0f);
        // The notices go by themselves.
        harness.advance(150);
        // Without the 150 frames of wait, the next row's check for exactly one notice would see
        // two.
        EXPECT_EQ(popups().getChildCount(), 0u) << c.rank;
    }
}

// Goals reached at once show their notices one after another, each with its cue, never two
// on the spot together; and the notice keeps clear of the text of a swap shown with it.
TEST_F(GamePlaySceneHudTest, NoticesFollowOneAnotherClearOfTheSwapText) {
    // A swap text is already showing in the effects layer when the three ranks arrive in a single
    // frame.
    earn(20, kSwapMoney, CVector3d(300, 300, 0), u"Swap!");
    for (int32_t rank = 1; rank <= 3; ++rank) {
        const CRefPointer<CEvent> event(new GRankChangedEvent(rank));
        screen->OnEvent(*event);
    }
    harness.advance(25);
    // Maps the text's origin and its bounds corner through its absolute matrix, giving a screen
    // rect with top-left and bottom-right corners.
    const auto textRect = [](BaseNode& holder, const char* path) {
        BaseNode* text = nodeAtPath(&holder, path);
        RenderList list;
        holder.collectDrawables(list);
        CVector3d top(0, 0, 0);
        CVector3d bottom = text->getBounds();
        text->getAbsoluteMatrix().transformPoint(top);
        text->getAbsoluteMatrix().transformPoint(bottom);
        return CRect(top.x, top.y, bottom.x, bottom.y);
    };
    ASSERT_EQ(notices().size(), 1u);
    const CRect notice = textRect(*notices()[0], "Text");
    ASSERT_EQ(effects().getChildCount(), 1u);
    for (const char* part : {"Holder/Text", "Holder/Money"}) {
        const CRect swap = textRect(*effects().getChild(0), part);
        // Being clear means lying wholly above or wholly below the notice; overlapping sideways is
        // allowed.
        EXPECT_TRUE(swap.bottom <= notice.top || swap.top >= notice.bottom) << part;
    }
    // One notice at a time, in the order of the goals, each given 100 frames before the next is
    // checked.
    for (const char* notice : {"GoalText", "ExpertText", "MasterText"}) {
        ASSERT_EQ(notices().size(), 1u) << notice;
        EXPECT_EQ(notices()[0]->getName(), CNameId(CString(notice)));
        harness.advance(100);
    }
    EXPECT_EQ(harness.trace().cueTicks("Goal2").size(), 1u);
    EXPECT_EQ(harness.trace().cueTicks("Goal3").size(), 1u);
    // Goal3's cue comes more than 50 ticks after Goal2's, so the cues are spaced rather than
    // played together.
    EXPECT_LT(harness.trace().cueTicks("Goal2")[0] + 50, harness.trace().cueTicks("Goal3")[0]);
}

TEST_F(GamePlaySceneHudTest, ClosedLevelStopsTheClockAtClosed) {
    // Part of the day passes first, so the closed event must set the arrow back to 0 and both
    // sector angles to 360, whatever they were.
    harness.advance(50);
    const CRefPointer<CEvent> closed(new GLevelClosedEvent);
    EXPECT_TRUE(screen->OnEvent(*closed));
    BaseNode* closedSign = find("Scene/GameMenu/Time/TimeClosedNode");
    EXPECT_EQ(stateOf(closedSign), "Closed");
    EXPECT_TRUE(closedSign->isVisible());
    EXPECT_EQ(find("Scene/GameMenu/Time/Arrow")->getRotation().z, 0.0f);
    auto* sector = static_cast<GEllipseSectorNode*>(find("Scene/GameMenu/Time/Ellipse"));
    EXPECT_EQ(sector->getAngle1(), 360);
    EXPECT_EQ(sector->getAngle2(), 360);
}

// The money on display and the money awards, which keep the best total.
TEST_F(GamePlaySceneHudTest, MoneyChangesShowTheTotalAndReportTheMoneyAwards) {
    level->getMoneyLedger().add(12600, kOtherMoney, CVector3d(), CStringW());
    // The display counts up 8 a frame.
    harness.advance(1600);
    // At 8 a frame, 12600 takes 1575 frames, so 1600 frames are enough for the text to show the
    // whole total.
    ASSERT_EQ(level->getMoneyLedger().getTotal(), 12600.0f);
    EXPECT_EQ(textOf("Scene/GameMenu/Money/MoneyText"), "$12,600");
    // 12600 is past every target, so the star stands at its maximum.
    EXPECT_EQ(star().getValue(), star().getMaxValue());
    GAwardTracker& awards = *harness.game.application().getAwardTracker();
    EXPECT_EQ(awards.isAchieved(9), 1);
    EXPECT_EQ(awards.isAchieved(10), 1);
    EXPECT_EQ(awards.isAchieved(11), 0);
}

TEST_F(GamePlaySceneHudTest, EarnedMoneyShowsItsEffectAndArrivesWithTheFlyingCoins) {
    const CVector3d at(300, 400, 7);
    earn(20.6f, kCheckOutMoney, at, u"Thanks");
    ASSERT_EQ(effects().getChildCount(), 1u);
    BaseNode& effect = *effects().getChild(0);
    EXPECT_EQ(effect.getName(), CNameId(CString("MoneyEffect")));
    // The effect takes only x and y; the given z of 7 becomes 0.
    EXPECT_TRUE(effect.getPosition().equals(CVector3d(300, 400, 0), 1e-6f));
    BaseNode* holder = effect.findChild(CNameId(CString("Holder")), 1);
    EXPECT_EQ(shown(*holder->findChild(CNameId(CString("Text")), 1)), "Thanks");
    // 20.6 shows rounded to the nearest dollar, with "+ " in front.
    EXPECT_EQ(shown(*holder->findChild(CNameId(CString("Money")), 1)), "+ $21");
    // A lone earning is not made to slide either way.
    EXPECT_FALSE(sliding(effect, "Left"));
    EXPECT_FALSE(sliding(effect, "Right"));
    EXPECT_TRUE(playing("Checkout"));
    ASSERT_EQ(popups().getChildCount(), 1u);
    EXPECT_EQ(popups().getChild(0)->getName(), CNameId(CString("MoneySpawnerEffect")));
    // Credited when the coins reach the display, 2000 ms later.
    harness.advance(95);
    // After 95 frames the coins are still flying, so this component has not been credited yet.
    EXPECT_EQ(level->getMoneyLedger().get(kCheckOutMoney), 0.0f);
    EXPECT_EQ(settledMoney(kCheckOutMoney), 20.0f);
    // Both effects have gone.
    EXPECT_EQ(effects().getChildCount(), 0u);
    EXPECT_EQ(popups().getChildCount(), 0u);
}

TEST_F(GamePlaySceneHudTest, WithoutTheSpawnerTemplateMoneyArrivesAtOnce) {
    // The screens' templates without any of the screen's own.
    const CRefPointer<TemplateCollectionNode> none(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    // With no spawner template the money effect still shows, but no coins are made and the money
    // is credited without waiting for a flight.
    manager().setTemplateCollection(none.get());
    earn(30, kCheckOutMoney, CVector3d(300, 400, 0));
    EXPECT_EQ(effects().getChildCount(), 1u);
    EXPECT_EQ(popups().getChildCount(), 0u);
    EXPECT_EQ(settledMoney(kCheckOutMoney), 30.0f);
}

// A second earning where an effect still shows waits until that one has slid left, then slides
// in from the right; its money comes only from then on.
TEST_F(GamePlaySceneHudTest, SecondEarningAtOnePlaceWaitsAndSlides) {
    const CVector3d at(250, 300, 0);
    earn(10, kCheckOutMoney, at);
    harness.advance(4);
    // The second earning comes 4 frames after the first, at the same point, while the first effect
    // still shows. So the first slides left and the second waits.
    earn(15, kCheckOutMoney, at);
    ASSERT_EQ(effects().getChildCount(), 1u);
    EXPECT_TRUE(sliding(*effects().getChild(0), "Left"));
    // After 23 more frames there is still one effect; 3 frames after that the second appears.
    harness.advance(23);
    EXPECT_EQ(effects().getChildCount(), 1u);
    harness.advance(3);
    ASSERT_EQ(effects().getChildCount(), 2u);
    BaseNode& second = *effects().getChild(1);
    EXPECT_TRUE(sliding(second, "Right"));
    EXPECT_FALSE(sliding(second, "Left"));
    // The first earning's coins arrive; the second's 2000 ms after its effect showed.
    harness.advance(74);
    // At this point only the first earning's 10 has been credited.
    EXPECT_EQ(level->getMoneyLedger().get(kCheckOutMoney), 10.0f);
    EXPECT_EQ(settledMoney(kCheckOutMoney), 25.0f);
}

TEST_F(GamePlaySceneHudTest, SwapsShowAtTheCentreAndNeverWait) {
    // The centre of the effects layer's bounds; a swap ignores the position it is given.
    const CVector3d centre(effects().getBounds().x / 2, effects().getBounds().y / 2, 0);
    // Two swaps short of the swap award.
    GAwardTracker& awards = *harness.game.application().getAwardTracker();
    awards.loadProgress(u"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;13");
    earn(5, kSwapMoney, CVector3d(10, 10, 0));
    earn(5, kSwapMoney, CVector3d(40, 10, 0));
    // Both swaps show at once, because swaps do not queue the way money effects at one place do.
    ASSERT_EQ(effects().getChildCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(effects().getChild(i)->getName(), CNameId(CString("SwapText")));
        EXPECT_TRUE(effects().getChild(i)->getPosition().equals(centre, 1e-6f));
    }
    EXPECT_TRUE(playing("BonusSwap"));
    EXPECT_EQ(awards.isAchieved(15), 1);
}

// A gain shows "+ " from a dollar on, a loss its minus before the dollar; thousands grouped.
TEST_F(GamePlaySceneHudTest, EffectMoneyIsRoundedSignedAndGrouped) {
    struct Case {
        float amount;
        const char* text;
    };
    // 0.4 rounds to 0 and shows no sign. 0.6 rounds to 1 and gains "+ ". 1234.5 rounds up to
    // 1,235. A loss puts its minus right before the dollar sign.
    const Case cases[] = {
        {0.4f, "$0"}, {0.6f, "+ $1"}, {1234.5f, "+ $1,235"}, {-10.f, "-$10"}, {-2250.f, "-$2,250"}};
    float x = 100;
    for (const Case& c : cases) {
        // Each case earns at a new x (200, 300 and so on), so none waits behind an earlier effect,
        // and the newest effect is the last child.
        earn(c.amount, kOtherMoney, CVector3d(x += 100, 200, 0));
        BaseNode& effect = *effects().getChild(effects().getChildCount() - 1);
        BaseNode* holder = effect.findChild(CNameId(CString("Holder")), 1);
        EXPECT_EQ(shown(*holder->findChild(CNameId(CString("Money")), 1)), c.text) << c.amount;
    }
}

// Money with nowhere to show is not lost.
TEST_F(GamePlaySceneHudTest, WithoutAnEffectsLayerMoneyIsCreditedAtOnce) {
    BaseNode& holder = effects();
    level->removeChild(&holder);
    ASSERT_EQ(level->findChild(CNameId(CString("EffectsHolder")), 1), nullptr);
    // Running OnLoaded again after the child is removed leaves the level with no effects holder,
    // as the next line checks.
    level->OnLoaded();
    ASSERT_EQ(level->getEffectsHolder(), nullptr);
    earn(40, kCheckOutMoney, CVector3d(100, 100, 0));
    // With no effects layer, no spawner is made either, and the 40 is credited all the same.
    EXPECT_EQ(popups().getChildCount(), 0u);
    EXPECT_EQ(settledMoney(kCheckOutMoney), 40.0f);
}

TEST_F(GamePlaySceneHudTest, BonusCreditedShinesThePanel) {
    const CRefPointer<CEvent> bonus(new GBonusCreditedEvent);
    EXPECT_TRUE(screen->OnEvent(*bonus));
    EXPECT_EQ(stateOf(find("Scene/GameMenu/Panel")), "Shine");
}

} // namespace
