/*
 * Tests of the level's money ledger, driven through the fixture level and a harness that advances
 * ticks and records a trace of events and cues. Each test credits money directly, delayed, or as
 * chain bonuses, advances the harness so the credit can arrive, then reads the ledger and the
 * recorded events. The per-case counts of events in the first test rely on load giving each case a
 * fresh ledger and trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "game/config/GameEvents.h"
#include "tests/game/level/FixtureLevelTest.h"

// The level's money: earned at once or through the screen, shown counting up, ranked against
// the targets 4, 8 and 100 of the fixture level, and the chain bonus.
namespace {

using namespace fixture_levels;

class LevelScoringTest : public FixtureLevelTest {};

// Turns a UTF-16 CStringW into a std::string through utf16ToUtf8, for failure messages and for
// comparing event texts with plain literals.
std::string narrow(const CStringW& text) {
    return utf16ToUtf8(text.c_str()).c_str();
}

TEST_F(LevelScoringTest, MoneyWithoutATextIsEarnedAtOnceAndWithOneThroughTheScreen) {
    struct Case {
        float amount;
        const char16_t* text;
        float earned;
        size_t told;
    };
    // The ledger keeps only the whole part, cut toward zero: 12.9 gives 12 and -12.9 gives -12,
    // not -13. A text sends the credit through the screen as one event, but a zero amount sends
    // none, even with a text.
    const Case cases[] = {
        {12.9f, u"", 12, 0},
        {-12.9f, u"", -12, 0},
        {12.9f, u"Tip", 12, 1},
        {0, u"Tip", 0, 0},
    };
    const CVector3d where(10, 20, 30);
    for (const Case& c : cases) {
        GGameLevelScene& played = load(1);
        played.getMoneyLedger().add(c.amount, MoneyComponent::Other, where, c.text);
        // Five ticks give a credit that goes through the screen time to land before the ledger is
        // read.
        harness->advance(5);
        EXPECT_EQ(played.getMoneyLedger().get(MoneyComponent::Other), c.earned)
            << c.amount << " " << narrow(c.text);
        const auto told = harness->trace().eventsOf<GMoneyEarnedEvent>();
        ASSERT_EQ(told.size(), c.told) << c.amount;
        for (const GMoneyEarnedEvent* event : told) {
            EXPECT_EQ(event->getText(), CStringW(c.text));
            // The event keeps the amount as given, 12.9, while the ledger holds 12.
            EXPECT_EQ(event->getAmount(), c.amount);
            EXPECT_EQ(event->getComponent(), MoneyComponent::Other);
            EXPECT_EQ(event->getPosition(), where);
        }
    }
}

TEST_F(LevelScoringTest, AComponentOutsideTheSixIsRefused) {
    // kMoneyComponentCount is one past the last valid component, so 6 is refused, just as -1 is
    // refused below the range.
    level().getMoneyLedger().add(5, MoneyComponent(kMoneyComponentCount), CVector3d(), CStringW());
    level().getMoneyLedger().addDelayed(MoneyComponent(-1), 5, 0);
    harness->advance(3);
    // A total of 0 shows that neither refused credit landed anywhere.
    EXPECT_EQ(level().getMoneyLedger().getTotal(), 0);
    // Reading an unknown component gives 0 and logs its own warning, the third one checked below.
    EXPECT_EQ(level().getMoneyLedger().get(MoneyComponent(-1)), 0);
    const std::string problems = harness->game.logProblems();
    EXPECT_NE(problems.find("WRN: The level refuses money for the money component 6"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("WRN: The level refuses delayed money for the money component -1"),
              std::string::npos);
    EXPECT_NE(problems.find("WRN: The level has no money component -1"), std::string::npos);
}

// 300 on display takes 37 steps of 8 and one of 4; the rank passes two targets in the first
// step with one event, and the level, closed long before, ends once the money has settled.
TEST_F(LevelScoringTest, TheDisplayCountsUpEightATickAndTheEndWaitsForIt) {
    level().getMoneyLedger().addDelayed(MoneyComponent::CheckOut, 300, 0);
    std::vector<float> shown;
    for (int tick = 0; tick < 40; ++tick) {
        harness->advance(1);
        shown.push_back(level().getMoneyLedger().get(MoneyComponent::CheckOut));
    }
    EXPECT_EQ(shown[0], 8);
    EXPECT_EQ(shown[36], 296);
    EXPECT_EQ(shown[37], 300);
    const LevelTrace& trace = harness->trace();
    // One money event per displayed step: 37 steps of 8 reach 296, and one step of 4 reaches 300,
    // so 38 in all.
    EXPECT_EQ(trace.eventTicks(GMoneyChangedEvent::Id).size(), 38u);
    std::vector<int32_t> ranks;
    for (const GRankChangedEvent* event : trace.eventsOf<GRankChangedEvent>())
        ranks.push_back(event->getRank());
    EXPECT_EQ(ranks, (std::vector<int32_t>{2, 3}));
    // Each rank event arrives a tick after the step that crosses its target. The first step's 8
    // crosses 4 and 8 together and gives tick 2. The 13th step's 104 is the first value past 100
    // and gives tick 14.
    EXPECT_EQ(trace.eventTicks(GRankChangedEvent::Id), (std::vector<uint32_t>{2, 14}));
    EXPECT_EQ(trace.cueTicks("DayOver"), std::vector<uint32_t>{30});
    // Posted in the first tick that finds the money settled, delivered in the next.
    ASSERT_EQ(trace.eventTicks(GLevelFinishedEvent::Id), std::vector<uint32_t>{40});
    EXPECT_TRUE(trace.eventsOf<GLevelFinishedEvent>()[0]->isPassed());
}

// Stretch extends the Dance chain and pays x2, while Juice breaks it. Of the 8 payments, 2 come
// from the first chain and 6 from the Dance run after Juice, which reaches sizes 2 to 7. Payments
// are 10 per chain size.
TEST_F(LevelScoringTest, AChainPaysFromItsSecondServiceAndCountsForTheChainAwards) {
    const char* services[] = {"Dance", "Stretch", "Dance", "Juice", "Dance", "Dance",
                              "Dance", "Dance",   "Dance", "Dance", "Dance"};
    for (const char* resource : services)
        level().getMoneyLedger().addChainBonus(named(resource), CVector3d(1, 2, 3));
    EXPECT_EQ(level().getMoneyLedger().getChainType(), named("Dance"));
    EXPECT_EQ(level().getMoneyLedger().getChainSize(), 7);
    std::vector<int32_t> awards;
    // The award events are already in the trace before any advance, whereas the payments below
    // need two ticks.
    for (const GAwardEarnedEvent* event : harness->trace().eventsOf<GAwardEarnedEvent>())
        awards.push_back(event->getAward());
    // A longer chain earns a lower award number: size 5 gives 5, size 6 gives 4, and size 8 gives
    // 3.
    EXPECT_EQ(awards, (std::vector<int32_t>{5, 4})) << "chains of 5 and 6; 8 is not reached";
    harness->advance(2);
    const auto paid = harness->trace().eventsOf<GMoneyEarnedEvent>();
    ASSERT_EQ(paid.size(), 8u) << "\"Juice\" ends the chain and starts its own";
    EXPECT_EQ(narrow(paid[0]->getText()), "Swap! x2");
    EXPECT_EQ(paid[0]->getAmount(), 20);
    EXPECT_EQ(paid[1]->getAmount(), 30);
    EXPECT_EQ(narrow(paid[1]->getText()), "Swap! x3");
    EXPECT_EQ(paid[2]->getAmount(), 20) << "the chain after \"Juice\" starts again";
    EXPECT_EQ(paid[0]->getComponent(), MoneyComponent::ChainBonus);
    EXPECT_EQ(paid[0]->getPosition(), CVector3d(1, 2, 3));
    // This twelfth service brings the Dance chain to 8, which adds the third award.
    level().getMoneyLedger().addChainBonus(named("Dance"), CVector3d());
    EXPECT_EQ(harness->trace().eventsOf<GAwardEarnedEvent>().size(), 3u);
    EXPECT_EQ(harness->trace().eventsOf<GAwardEarnedEvent>()[2]->getAward(), 3);
}

TEST_F(LevelScoringTest, AResetLeavesNoChain) {
    for (int i = 0; i < 3; ++i)
        level().getMoneyLedger().addChainBonus(named("Dance"), CVector3d());
    level().reset(true);
    EXPECT_EQ(level().getMoneyLedger().getChainType(), CNameId());
    EXPECT_EQ(level().getMoneyLedger().getChainSize(), 0);
    harness->advance(2);
    // The count taken here includes the payments made for the chain before the reset.
    const size_t paid = harness->trace().eventsOf<GMoneyEarnedEvent>().size();
    // A chain of one pays nothing, so a Dance after the reset must leave the count unchanged.
    level().getMoneyLedger().addChainBonus(named("Dance"), CVector3d());
    harness->advance(2);
    EXPECT_EQ(harness->trace().eventsOf<GMoneyEarnedEvent>().size(), paid)
        << "the first service after it starts a chain";
}

// The reset drops the 7 already credited but keeps the 50 still waiting, which lands later
// together with a Money2 cue at tick 6.
TEST_F(LevelScoringTest, ACreditWaitingAtAResetIsPaidAfterIt) {
    level().getMoneyLedger().addDelayed(MoneyComponent::ColorMatch, 50, 100);
    level().getMoneyLedger().add(7, MoneyComponent::ColorMatch, CVector3d(), CStringW());
    level().reset(true);
    harness->advance(20);
    EXPECT_EQ(level().getMoneyLedger().get(MoneyComponent::ColorMatch), 50)
        << "the 7 before the reset are gone, the 50 come after";
    EXPECT_EQ(harness->trace().cueTicks("Money2"), std::vector<uint32_t>{6});
}

} // namespace
