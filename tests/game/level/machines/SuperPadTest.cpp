/*
 * Checks the super pad's arrow challenge on the fixture field. A client placed on the pad starts a
 * sequence of arrows. Each arrow is answered by a click on a panel button, or times out after 5000
 * ms, and fills a slot with the arrow's letter or W. When the sequence ends, the share of right
 * answers sets the money factor, every client on the pad gains or loses hearts and moves on, and a
 * full set of right answers can earn an award. The fixture helpers place clients on the pad,
 * answer arrows by button index, and read slot and part states.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "game/app/GameApplication.h"
#include "game/config/AwardTracker.h"
#include "tests/game/level/FixtureSuperPadTest.h"

// The super pad's arrow challenge on the fixture's field: clicks and time-outs, the outcome for
// the clients on the pad, the money factor, the award and the arrow counts.
namespace {

using namespace fixture_super_pad;

class SuperPadTest : public FixtureSuperPadTest {};

// The scene makes the pad by its class name. The pad must answer isKindOf for each listed id and
// keep clients that are waiting.
TEST_F(SuperPadTest, TheSceneMakesItByItsClassName) {
    EXPECT_EQ(pad().getTypeName(), CStringW(u"GSuperPadNode"));
    for (uint32_t kind : {1159u, 1151u, 1146u, 5u, 0u})
        EXPECT_TRUE(pad().isKindOf(kind)) << kind;
    EXPECT_TRUE(pad().keepsWaitingClients());
}

TEST_F(SuperPadTest, RightWrongRightServesWithTwoThirdsOfTheMoney) {
    // With drag-via-click, one click picks the client up and a second click drops it. This lets
    // the player carry a queued client onto the pad.
    harness->setDragViaClick(true);
    GClientNode* client = spawn("Low", fixture_clients::wishes({{{"SuperDance"}}}), "C1", "Dancer");
    // The client is put in the first queue slot and set to Waiting so that the player can pick it
    // up.
    client->moveToLocation(level().getQueueSlots()[0].get());
    client->placeAtClientPoint(*level().getQueueSlots()[0]);
    client->setState(GClientNode::kStateWaiting);
    harness->advance(1);
    harness->click(*client);
    harness->click(pad());
    harness->advance(1);
    ASSERT_EQ(client->getLocation(), &pad()) << "dropped by the player";
    ASSERT_TRUE(pad().isChallengeRunning());
    EXPECT_EQ(pad().getSequence().size(), 3u);
    EXPECT_EQ(client->getClientState(), GClientNode::kStateWaitingForStart);
    EXPECT_EQ(partState("Mini"), named("MiniAppear"));
    EXPECT_EQ(slotState(0), named("Q"));
    // The button of the current arrow is lit with MakeActive, and a wrong button stays in
    // MakeNormal.
    EXPECT_EQ(stateOf(*button(currentArrow()).getChild(0)), named("MakeActive"));
    EXPECT_EQ(stateOf(*button(wrongArrow()).getChild(0)), named("MakeNormal"));

    // A slot shows the letter at the arrow's index: 0 U, 1 R, 2 D, 3 L.
    const char* const letters[] = {"U", "R", "D", "L"};
    const int32_t first = currentArrow();
    answer(first);
    // The client cannot be hit while an arrow is lit.
    EXPECT_FALSE(client->canBeHit()) << "while an arrow is lit";
    answer(wrongArrow());
    const int32_t third = currentArrow();
    answer(third);

    EXPECT_FALSE(pad().isChallengeRunning());
    EXPECT_EQ(slotState(0), named(letters[first]));
    EXPECT_EQ(slotState(1), named("W"));
    EXPECT_EQ(slotState(2), named(letters[third]));
    EXPECT_EQ(partState("Mini"), named("2"));
    EXPECT_EQ(partState("Fade"), named("MiniDisappear"));
    // Two right answers out of three give a money factor of 2/3.
    EXPECT_FLOAT_EQ(pad().getMoneyFactor(), 2.0f / 3.0f);
    // The click cue counts only the right answers and the fail cue counts the wrong one.
    EXPECT_EQ(cueCount("SuperPadButtonClicked"), 2u);
    EXPECT_EQ(cueCount("SuperPadFail"), 1u);
    EXPECT_NEAR(client->getHearts(), 4.5f, 0.01f) << "3.5 and the boost";
    EXPECT_EQ(client->getClientState(), GClientNode::kStateSelfServing);
    EXPECT_EQ(pad().getState(), GLocationNode::kStateInAction);
    EXPECT_EQ(stateOf(*pad().getLights()->getChild(0)), named("Action"));
    EXPECT_EQ(stateOf(*pad().getPads()->getChild(0)), named("Action"));

    // After 60 ticks the client is at the check-out and the lights and pads are back to Idle and
    // Off. Two out of three earns no award.
    harness->advance(60);
    EXPECT_EQ(client->getClientState(), GClientNode::kStateAtCheckOut);
    EXPECT_EQ(client->getMoney(), 20.0f) << "30 by two thirds";
    EXPECT_EQ(stateOf(*pad().getLights()->getChild(0)), named("Idle"));
    EXPECT_EQ(stateOf(*pad().getPads()->getChild(0)), named("Off"));
    EXPECT_TRUE(harness->trace().eventsOf<GAwardEarnedEvent>().empty());
}

TEST_F(SuperPadTest, AllWrongCostsEveryClientOnThePadAHeart) {
    GClientNode* dancer = stepOn("D");
    GClientNode* low = stepOn("L", "Low");
    // Held: it leaves the level once it has said goodbye.
    const CRefPointer<GClientNode> fading = CRefPointer<GClientNode>::share(stepOn("F", "Fading"));
    harness->advance(1);
    // The first on the left, the others on the right.
    EXPECT_EQ(dancer->getPosition().x, pad().getPosition().x - 30);
    EXPECT_EQ(low->getPosition().x, pad().getPosition().x + 30);
    EXPECT_EQ(pad().getSequence().size(), 3u) << "the first client's challenge, shared";
    for (int32_t i = 0; i < 3; ++i)
        answer(wrongArrow());
    EXPECT_FALSE(pad().isChallengeRunning());
    EXPECT_EQ(partState("Mini"), named("0"));
    EXPECT_EQ(partState("Fade"), named("MiniDisappear"));
    // Each client on the pad loses one heart: 4.999 becomes 3.999 and 3.5 becomes 2.5. The Fading
    // client is held at 0 and leaves, while the others go to the check-out.
    EXPECT_NEAR(dancer->getHearts(), 3.999f, 0.001f);
    EXPECT_NEAR(low->getHearts(), 2.5f, 0.01f);
    EXPECT_EQ(fading->getHearts(), 0.0f) << "never below none";
    EXPECT_EQ(dancer->getClientState(), GClientNode::kStateAtCheckOut);
    EXPECT_EQ(low->getClientState(), GClientNode::kStateAtCheckOut);
    EXPECT_EQ(fading->getClientState(), GClientNode::kStateLeaving);
    EXPECT_TRUE(dancer->canBeHit());
    EXPECT_FLOAT_EQ(pad().getMoneyFactor(), 0.0f);
}

TEST_F(SuperPadTest, TwoWrongThenRightSucceedsWithOne) {
    GClientNode* client = stepOn("C1");
    harness->advance(1);
    answer(wrongArrow());
    answer(wrongArrow());
    answer(currentArrow());
    EXPECT_FALSE(pad().isChallengeRunning());
    // A single right answer still counts as a success: the client serves itself and Mini shows the
    // count, 1.
    EXPECT_EQ(pad().getCorrectCount(), 1);
    EXPECT_EQ(partState("Mini"), named("1"));
    EXPECT_EQ(client->getClientState(), GClientNode::kStateSelfServing);
}

TEST_F(SuperPadTest, ThreeRightReachTheAward) {
    GAwardTracker& awards = *harness->game.application().getAwardTracker();
    // The award progress is loaded from this string before the run. Three right answers then
    // produce exactly one award event, for award 12.
    awards.loadProgress(CStringW(u"0;0;0;0;0;0;0;0;0;0;0;0;19"));
    stepOn("C1");
    harness->advance(1);
    for (int32_t i = 0; i < 3; ++i)
        answer(currentArrow());
    EXPECT_EQ(partState("Mini"), named("3"));
    EXPECT_EQ(awards.isAchieved(12), 1);
    const auto earned = harness->trace().eventsOf<GAwardEarnedEvent>();
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]->getAward(), 12);
}

TEST_F(SuperPadTest, ThePieFillsAndTheArrowTimesOut) {
    stepOn("C1");
    GEllipseSectorNode* pie = pad().getProgressPie();
    ASSERT_NE(pie, nullptr);
    // After 2500 of the arrow's 5000 ms the pie spans 0 to 180 degrees: 2500 / 5000 × 360 = 180.
    pad().OnUpdate(2500);
    EXPECT_EQ(pie->getAngle1(), 0);
    EXPECT_EQ(pie->getAngle2(), 180);
    pad().OnUpdate(2499);
    EXPECT_EQ(pad().getAnswerCount(), 0);
    // At 4999 ms there is still no answer. One more millisecond times the arrow out, which counts
    // as a wrong answer (W), and the clock is reset for the next arrow.
    pad().OnUpdate(1);
    EXPECT_EQ(pad().getAnswerCount(), 1) << "timed out at 5000 ms";
    EXPECT_EQ(slotState(0), named("W"));
    EXPECT_EQ(pad().getRemainingTime(), 5000) << "the next arrow's time";

    // A paused level holds the clock.
    level().setClientGenerationPaused(true);
    // While client generation is paused, 6000 ms of updates leave the remaining time at 5000.
    pad().OnUpdate(6000);
    EXPECT_EQ(pad().getRemainingTime(), 5000);
    level().setClientGenerationPaused(false);
}

TEST_F(SuperPadTest, ClicksOutsideThePanelAreNoAnswers) {
    GClientNode* client = stepOn("C1");
    harness->advance(1);
    // Clicks on the pad and on the client are not answers. They neither end the challenge nor pick
    // the client up off the pad.
    harness->click(pad());
    harness->advance(2);
    harness->click(*client);
    harness->advance(2);
    EXPECT_EQ(pad().getAnswerCount(), 0);
    EXPECT_TRUE(pad().isChallengeRunning());
    EXPECT_EQ(client->getLocation(), &pad()) << "not picked up from the pad";
    EXPECT_EQ(level().getCarrier().getHeldClient(), nullptr);
}

TEST_F(SuperPadTest, ArrowCountsFromTheQueueRecord) {
    struct Case {
        const char* name;
        // -1: no queue record.
        int32_t clicks;
        // The number of arrows the pad is expected to build for the case.
        uint32_t arrows;
        // Whether the log is expected to warn that 0 arrows were asked for.
        bool warned;
    };
    // Five clicks are capped at the four buttons. Zero clicks fall back to 3 arrows with a
    // warning, and a missing record falls back to 3 arrows without one.
    const Case cases[] = {
        {"five on four buttons", 5, 4, false},
        {"two", 2, 2, false},
        {"none asked", 0, 3, true},
        {"no record", -1, 3, false},
    };
    // The records outlive the clients that keep them.
    static GQueuedClient records[std::size(cases)];
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        load(1);
        GQueuedClient& queued = records[i];
        queued.superPadClicks = c.clicks;
        // The log length is saved first, so only the text logged by this case's step-on is
        // searched.
        const size_t logged = harness->game.logText().size();
        stepOn("C1", "Dancer", c.clicks >= 0 ? &queued : nullptr);
        const CArray<int32_t>& sequence = pad().getSequence();
        ASSERT_EQ(sequence.size(), c.arrows);
        std::map<int32_t, int32_t> uses;
        for (const int32_t arrow : sequence)
            ++uses[arrow];
        // No button may appear more than twice in a sequence.
        for (const auto& [arrow, count] : uses)
            EXPECT_LE(count, 2) << "button " << arrow;
        const std::string log = harness->game.logText().substr(logged);
        EXPECT_EQ(log.find("asks for 0 arrows; it gets 3") != std::string::npos, c.warned) << log;
    }
}

TEST_F(SuperPadTest, AClientSteppingOnAfterTheChallengeIsServedAtTheNextTick) {
    // Before any answer the money factor is 1.
    EXPECT_FLOAT_EQ(pad().getMoneyFactor(), 1.0f) << "no answer yet";
    stepOn("C1");
    harness->advance(1);
    for (int32_t i = 0; i < 3; ++i)
        answer(currentArrow());
    // The finished pad still takes clients. A late client waits for a start and is served on the
    // next ticks with the same boost, placed on the right.
    EXPECT_TRUE(pad().canTakeClient()) << "busy, but room for more";
    GClientNode* late = stepOn("C2", "Low");
    EXPECT_FALSE(pad().isChallengeRunning());
    EXPECT_EQ(late->getClientState(), GClientNode::kStateWaitingForStart);
    harness->advance(2);
    EXPECT_EQ(late->getClientState(), GClientNode::kStateSelfServing);
    EXPECT_NEAR(late->getHearts(), 4.5f, 0.01f);
    EXPECT_EQ(late->getPosition().x, pad().getPosition().x + 30);
}

TEST_F(SuperPadTest, APadWithoutButtonsServesAtTheNextTick) {
    pad().setTemplateName(named("SuperPadWithoutButtons"));
    // This template has a buttons panel but no pad buttons. No challenge starts, and the client
    // serves itself after two ticks with the full money factor.
    ASSERT_NE(pad().getButtonsPanel(), nullptr);
    ASSERT_EQ(pad().getPadButtons().size(), 0u);
    GClientNode* client = stepOn("C1");
    EXPECT_FALSE(pad().isChallengeRunning());
    harness->advance(2);
    EXPECT_EQ(client->getClientState(), GClientNode::kStateSelfServing)
        << "not left standing on the pad";
    EXPECT_FLOAT_EQ(pad().getMoneyFactor(), 1.0f);
}

} // namespace
