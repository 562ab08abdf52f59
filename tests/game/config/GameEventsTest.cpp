/*
 * Checks the game event classes in three ways. First, each concrete event reports its own type id
 * and the game category, and counts as a kind only of itself, of 0 and of 4096. Second, every
 * payload getter returns what its constructor was given. Third, events raised from a node two
 * levels below a screen reach that screen's event-map handlers. The routing fixture puts the
 * screen under a SceneManager and hangs two BaseNodes below the screen, so each raise climbs
 * through both parents. Queued posts arrive only when the manager's OnUpdate runs, and a receiver
 * whose category mask lacks the game bit gets neither kind.
 */
#include "game/config/GameEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/NodeClass.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/SceneManager.h"

namespace {

// Pairs one event object with the type id it must report, so one loop can check every class
// against its fixed number.
struct Identity {
    CRefPointer<CEvent> event;
    uint32_t id;
};

// Builds one of each game event with the id it must report, from 4096 to 4115; 4104 to 4106 and
// 4108 have no entry. The node pointers are only handed to constructors here, never read.
std::vector<Identity> everyGameEvent() {
    auto* client = reinterpret_cast<GClientNode*>(0x10);
    auto* location = reinterpret_cast<GLocationNode*>(0x20);
    return {
        {CRefPointer<CEvent>(new GLevelFinishedEvent(true)), 4096},
        {CRefPointer<CEvent>(new GRankChangedEvent(2)), 4097},
        {CRefPointer<CEvent>(new GLevelClosedEvent()), 4098},
        {CRefPointer<CEvent>(new GMoneyChangedEvent()), 4099},
        {CRefPointer<CEvent>(new GBonusCreditedEvent()), 4100},
        {CRefPointer<CEvent>(new GShopListItemPressedEvent(3)), 4101},
        {CRefPointer<CEvent>(new GShopListItemHoveredEvent(4)), 4102},
        {CRefPointer<CEvent>(
             new GMoneyEarnedEvent(u"+5", 5.0f, MoneyComponent::SwapBonus, {1, 2, 3})),
         4103},
        {CRefPointer<CEvent>(new GAwardEarnedEvent(GAward::NoLostMoney5)), 4107},
        {CRefPointer<CEvent>(new GClientDragEvent(client, client, 1)), 4109},
        {CRefPointer<CEvent>(new GDropTargetEvent(location, false)), 4110},
        {CRefPointer<CEvent>(new GClientStateEvent(client, 5, 4)), 4111},
        {CRefPointer<CEvent>(new LocationStateEvent(location, 2, 1)), 4112},
        {CRefPointer<CEvent>(new GClientSpeedUpEvent(client, CNameId(CString("Towel")))), 4113},
        {CRefPointer<CEvent>(new GClientLeaveEvent(client)), 4114},
        {CRefPointer<CEvent>(new StaffEvent()), 4115},
    };
}

// Kinship must reach exactly 0, 4096 and the event's own id, so no listed event passes as another.
// A reference count of 1 shows the list's CRefPointer is the only holder.
TEST(GameEventsTest, EveryEventIsAGameEventOfItsOwnIdOnly) {
    const std::vector<Identity> events = everyGameEvent();
    for (const Identity& e : events) {
        EXPECT_EQ(e.event->getTypeId(), e.id);
        EXPECT_EQ(e.event->getCategory(), uint32_t(CEvent::CategoryGame)) << e.id;
        EXPECT_EQ(e.event->getTypeName(), CStringW(u"#thisClassName")) << e.id;
        EXPECT_EQ(e.event->getRefCount(), 1) << e.id;
        EXPECT_TRUE(e.event->isKindOf(0)) << e.id;
        EXPECT_TRUE(e.event->isKindOf(4096)) << e.id;
        for (const Identity& other : events) {
            // 4096 is skipped as a counterpart because every event is also of that kind. The
            // GLevelFinishedEvent entry carries 4096 as its own id.
            if (other.id != e.id && other.id != 4096) {
                EXPECT_FALSE(e.event->isKindOf(other.id)) << e.id << " as " << other.id;
            }
        }
        // Engine events are none of them.
        EXPECT_FALSE(e.event->isKindOf(8)) << e.id;
    }
}

// Each getter is checked against a distinct argument, so swapped fields would show: the drag event
// gets two different clients, and each state event gets different old and new states.
TEST(GameEventsTest, PayloadsReadBackAsRaised) {
    auto* client = reinterpret_cast<GClientNode*>(0x10);
    auto* other = reinterpret_cast<GClientNode*>(0x18);
    auto* location = reinterpret_cast<GLocationNode*>(0x20);

    EXPECT_FALSE(GLevelFinishedEvent(false).isPassed());
    EXPECT_EQ(GRankChangedEvent(3).getRank(), 3);
    EXPECT_EQ(GShopListItemPressedEvent(7).getIndex(), 7);
    EXPECT_EQ(GShopListItemHoveredEvent(-1).getIndex(), -1);
    const GMoneyEarnedEvent earned(u"Chain!", 12.5f, MoneyComponent::ChainBonus, {10, 20, 0.5f});
    EXPECT_EQ(earned.getText(), CStringW(u"Chain!"));
    EXPECT_EQ(earned.getAmount(), 12.5f);
    EXPECT_EQ(earned.getComponent(), MoneyComponent::ChainBonus);
    EXPECT_EQ(earned.getPosition().y, 20.0f);
    // The award enum value reads back through getAward as the plain number 9.
    EXPECT_EQ(GAwardEarnedEvent(GAward::Money10000).getAward(), 9);
    const GClientDragEvent drag(client, other, 7);
    EXPECT_EQ(drag.getGrabbed(), client);
    EXPECT_EQ(drag.getActing(), other);
    EXPECT_EQ(drag.getValue(), 7);
    // A null target is stored and returned as given.
    const GDropTargetEvent drop(nullptr, true);
    EXPECT_EQ(drop.getTarget(), nullptr);
    EXPECT_TRUE(drop.isCancel());
    const GClientStateEvent clientState(client, 6, 5);
    EXPECT_EQ(clientState.getNode(), client);
    EXPECT_EQ(clientState.getNewState(), 6);
    EXPECT_EQ(clientState.getOldState(), 5);
    const LocationStateEvent locationState(location, 0, 3);
    EXPECT_EQ(locationState.getNode(), location);
    EXPECT_EQ(locationState.getOldState(), 3);
    const GClientSpeedUpEvent speedUp(client, CNameId(CString("Drink")));
    EXPECT_EQ(speedUp.getClient(), client);
    EXPECT_EQ(speedUp.getResource(), CNameId(CString("Drink")));
    EXPECT_EQ(GClientLeaveEvent(other).getClient(), other);
}

// Answers some game events as the gameplay screen does: by its event map.
class ScreenStandIn : public NodeClass<ScreenStandIn, BaseNode> {
public:
    static constexpr uint32_t kTypeId = 990;
    static constexpr const char16_t* kTypeName = u"ScreenStandIn";

    using NodeClass::NodeClass;

    // The map is built once, on the first call, from BaseNode's map plus the three hooks. Each
    // hook answers the event type of its handler's parameter, which is how a raised event finds
    // its entry.
    static const EventMap& getEventMap() {
        static const EventMapEntry own[] = {
            eventHook<&ScreenStandIn::OnLevelFinished>(),
            eventHook<&ScreenStandIn::OnRankChanged>(),
            eventHook<&ScreenStandIn::OnMoneyEarned>(),
        };
        static const EventMap map = buildEventMap(BaseNode::getEventMap(), own);
        return map;
    }

    // Each handler records what arrived and returns true.
    bool OnLevelFinished(GLevelFinishedEvent& event) {
        seen.push_back("finished " + std::to_string(event.isPassed()));
        return true;
    }
    bool OnRankChanged(GRankChangedEvent& event) {
        seen.push_back("rank " + std::to_string(event.getRank()));
        return true;
    }
    bool OnMoneyEarned(GMoneyEarnedEvent& event) {
        seen.push_back("earned " + std::to_string(int(event.getAmount())));
        return true;
    }

    // Events handled by this screen, in arrival order; the tests compare the whole list.
    std::vector<std::string> seen;
};

class GameEventRoutingTest : public ::testing::Test {
protected:
    // The screen is attached to the manager and given its scene before any event is posted. Queued
    // events are delivered later by the manager's OnUpdate.
    GameEventRoutingTest() {
        manager->appendChild(screen.get());
        screen->setScene(manager.get(), nullptr);
    }

    // The temporary CRefPointer holds the new event for the length of the send. The route visits
    // the sender first and then each parent in turn.
    void raise(BaseNode& from, CEvent* event) {
        from.sendToParent(CEventReceiver::RouteSelfThenParents, *CRefPointer<CEvent>(event));
    }

    CRefPointer<SceneManager> manager{new SceneManager(CContentKey(), nullptr, nullptr)};
    CRefPointer<ScreenStandIn> screen{new ScreenStandIn(CContentKey(), nullptr, nullptr)};
    // The level, two levels down: events travel up the parents to the screen.
    CRefPointer<BaseNode> holder{new BaseNode(CContentKey(), screen.get(), nullptr)};
    // Its parent is holder, whose parent is the screen, so a raise here crosses one plain node
    // before reaching the screen.
    CRefPointer<BaseNode> level{new BaseNode(CContentKey(), holder.get(), nullptr)};
};

TEST_F(GameEventRoutingTest, EventsGoUpToTheMapEntryOfTheirOwnId) {
    raise(*level, new GRankChangedEvent(2));
    raise(*level, new GLevelFinishedEvent(true));
    // Kind of 4096, but no entry of its own: nobody answers the money change.
    raise(*level, new GMoneyChangedEvent());
    // The order follows the raises. The money change is of kind 4096 but matches no hook, so
    // nothing is logged for it.
    EXPECT_EQ(screen->seen, (std::vector<std::string>{"rank 2", "finished 1"}));
}

TEST_F(GameEventRoutingTest, QueuedEventsArriveAtTheManagersNextTick) {
    // A post only queues the event: the screen's log stays empty until the manager runs
    // OnUpdate(20).
    level->postEventToParent(
        CEventReceiver::RouteSelfThenParents,
        *CRefPointer<CEvent>(new GMoneyEarnedEvent(u"", 40, MoneyComponent::CheckOut, {})));
    EXPECT_TRUE(screen->seen.empty());
    manager->OnUpdate(20);
    EXPECT_EQ(screen->seen, (std::vector<std::string>{"earned 40"}));
}

TEST_F(GameEventRoutingTest, AReceiverWithoutTheGameCategoryNeverSeesThem) {
    // Only the game bit is cleared from the default mask. The screen stays in the tree, yet both
    // the direct raise and the queued post are filtered out.
    screen->setCategoryMask(BaseNode::kCategoryMask & ~uint32_t(CEvent::CategoryGame));
    raise(*level, new GRankChangedEvent(1));
    level->postEventToParent(CEventReceiver::RouteSelfThenParents,
                             *CRefPointer<CEvent>(new GRankChangedEvent(3)));
    manager->OnUpdate(20);
    EXPECT_TRUE(screen->seen.empty());
}

} // namespace
