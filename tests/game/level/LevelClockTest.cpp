/*
 * Tests how the level's tick treats its clock, delayed credits and held events in each mode, using
 * a table of cases and one hand-back case. Each case loads a fixture level, acts on it, advances
 * the harness a number of ticks and then checks the level and the trace the harness records. Held
 * events are shop-list presses, so the trace shows which ones reached the screen, and at which
 * tick. The last test puts a pre-receiver ahead of the screen to hand a delivered event back while
 * it is still being delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "game/config/GameEvents.h"
#include "tests/game/level/FixtureLevelTest.h"

// The level's tick: what runs in which mode, and the events it holds back for the screen.
namespace {

using namespace fixture_levels;

class LevelClockTest : public FixtureLevelTest {};

// The items of the held events that reached the screen, in order.
std::vector<int32_t> heldEventsReceived(const LevelTrace& trace) {
    // Collects the index of each recorded shop-list press in the trace's order, so a case can
    // compare both which held events arrived and their sequence.
    std::vector<int32_t> items;
    for (const GShopListItemPressedEvent* event : trace.eventsOf<GShopListItemPressedEvent>())
        items.push_back(event->getIndex());
    return items;
}

CRefPointer<CEvent> heldEvent(int32_t item) {
    return CRefPointer<CEvent>(new GShopListItemPressedEvent(item));
}

TEST_F(LevelClockTest, TickRules) {
    struct Case {
        const char* rule;
        int32_t levelIndex;
        std::function<void(GGameLevelScene&)> act;
        uint32_t ticks;
        std::function<void(GGameLevelScene&, const LevelTrace&)> check;
    };
    // Each case gets a freshly loaded level: act prepares it, ticks is how far the harness
    // advances, and check reads the level and the recorded trace.
    const Case cases[] = {
        {"the shop's view stands still, held events and credits too", 1,
         [](GGameLevelScene& level) {
             // In the Shown mode, 20 ticks leave the elapsed time at 0, the delayed credit
             // unapplied and even a zero-delay held event undelivered, and no DayStarted cue is
             // played.
             level.setMode(LevelMode::Shown);
             level.postEventDelayed(*heldEvent(1), 0);
             level.getMoneyLedger().addDelayed(MoneyComponent::CheckOut, 50, 20);
         },
         20,
         [](GGameLevelScene& level, const LevelTrace& trace) {
             EXPECT_EQ(level.getElapsedMs(), 0);
             EXPECT_EQ(level.getMoneyLedger().get(MoneyComponent::CheckOut), 0);
             EXPECT_TRUE(heldEventsReceived(trace).empty());
             EXPECT_TRUE(trace.cueTicks("DayStarted").empty());
         }},
        {"paused, the day stands but credits and the display run, and it never ends", 1,
         [](GGameLevelScene& level) {
             // With client generation paused the day's time stays at 0, yet the delayed credit
             // still lands (CheckOut reads 40), its cue and credited event still fire, and no
             // finish or DayOver follows in 200 ticks.
             level.setClientGenerationPaused(true);
             level.getMoneyLedger().addDelayed(MoneyComponent::CheckOut, 24, 40);
             level.getMoneyLedger().add(16.5f, MoneyComponent::CheckOut, CVector3d(), CStringW());
         },
         200,
         [](GGameLevelScene& level, const LevelTrace& trace) {
             EXPECT_EQ(level.getElapsedMs(), 0);
             EXPECT_EQ(level.getMoneyLedger().get(MoneyComponent::CheckOut), 40);
             EXPECT_EQ(trace.cueTicks("Money2"), std::vector<uint32_t>{3});
             EXPECT_EQ(trace.eventTicks(GBonusCreditedEvent::Id), std::vector<uint32_t>{4});
             EXPECT_TRUE(trace.eventTicks(GLevelFinishedEvent::Id).empty());
             EXPECT_TRUE(trace.cueTicks("DayOver").empty());
         }},
        {"a day without time closes at the first tick and ends at the next", 2,
         [](GGameLevelScene&) {}, 20,
         [](GGameLevelScene&, const LevelTrace& trace) {
             // Level 2's day closes (DayOver cue and closed event) at tick 1, and the finished
             // event only comes a tick later.
             EXPECT_EQ(trace.cueTicks("DayOver"), std::vector<uint32_t>{1});
             EXPECT_EQ(trace.eventTicks(GLevelClosedEvent::Id), std::vector<uint32_t>{1});
             EXPECT_EQ(trace.eventTicks(GLevelFinishedEvent::Id), std::vector<uint32_t>{2});
         }},
        {"two events due in one tick both arrive in it, in order", 1,
         [](GGameLevelScene& level) {
             // The later case puts 500 ms at tick 25, which fits 20 ms a tick; tick 2 (40 ms)
             // makes both the 40 and the 30 ms events due, and they arrive in posting order, item
             // 1 first, though item 2 was due sooner; 100 ms is not reached in 3 ticks.
             level.postEventDelayed(*heldEvent(1), 40);
             level.postEventDelayed(*heldEvent(2), 30);
             level.postEventDelayed(*heldEvent(3), 100);
         },
         3,
         [](GGameLevelScene&, const LevelTrace& trace) {
             EXPECT_EQ(heldEventsReceived(trace), (std::vector<int32_t>{1, 2}));
             EXPECT_EQ(trace.eventTicks(GShopListItemPressedEvent::Id),
                       (std::vector<uint32_t>{2, 2}));
         }},
        {"an event held already keeps its first delay", 1,
         [](GGameLevelScene& level) {
             const CRefPointer<CEvent> event = heldEvent(1);
             // The same event object posted again while it is held is refused, so it arrives once,
             // at tick 25 (500 ms), not at tick 5 (100 ms).
             EXPECT_TRUE(level.postEventDelayed(*event, 500));
             EXPECT_FALSE(level.postEventDelayed(*event, 100));
         },
         30,
         [](GGameLevelScene&, const LevelTrace& trace) {
             EXPECT_EQ(trace.eventTicks(GShopListItemPressedEvent::Id), std::vector<uint32_t>{25});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Loading per case keeps one case's mode, ledger and held events from leaking into the
        // next.
        GGameLevelScene& played = load(c.levelIndex);
        c.act(played);
        harness->advance(c.ticks);
        c.check(played, harness->trace());
    }
}

// The screen hands an event back to wait its turn (a money effect where another one stands):
// while a held event is delivered it is still held, so handing it back is refused, and it is
// delivered once.
TEST_F(LevelClockTest, ADueEventIsStillHeldWhileItIsDelivered) {
    // Tries to post each shop-list press back with a 500 ms delay while it is being delivered, and
    // notes whether the level accepted it.
    struct HandBack : CEventReceiver {
        bool OnEvent(CEvent& event) override {
            if (event.getTypeId() == GShopListItemPressedEvent::Id)
                accepted.push_back(level().postEventDelayed(event, 500));
            // Returning false lets the event go on to the screen, which is why it still shows up
            // once in the trace.
            return false;
        }
        std::vector<bool> accepted;
    } handBack;
    CArray<CEventReceiver*>& receivers = harness->levelManager().getPreReceivers();
    receivers.append(&handBack);
    level().postEventDelayed(*heldEvent(1), 0);
    harness->advance(40);
    // The manager keeps a plain pointer to this stack object, so the receiver is taken off before
    // it goes out of scope.
    receivers.eraseAt(receivers.size() - 1);
    // A single false: the hand-back was refused, and because nothing was re-queued, 40 ticks bring
    // no second delivery.
    EXPECT_EQ(handBack.accepted, std::vector<bool>{false});
    EXPECT_EQ(heldEventsReceived(harness->trace()), std::vector<int32_t>{1});
}

} // namespace
