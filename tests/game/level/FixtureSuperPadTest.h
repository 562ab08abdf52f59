/*
 * A test base for the super pad level: once per suite it writes the pad's location and resource
 * configurations, the level scene, the template collection and the upgrades into the harness, and
 * each test loads level 1 and advances one tick. The helpers find the pad node, put a wishing
 * client on it, click its four buttons and read the current states of its answer slots and
 * template parts, so a test drives a round through clicks and ticks and then checks the states.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "headless/game/level/FixtureSuperPad.h"
#include "tests/game/level/FixtureClientTest.h"

namespace fixture_super_pad {

class FixtureSuperPadTest : public fixture_clients::FixtureClientTest {
protected:
    static void SetUpTestSuite() {
        // The client fixture's files are written first; the writes below then put the pad's
        // versions at the shared configuration paths and the setting 3 files.
        FixtureClientTest::SetUpTestSuite();
        harness->write("levels/common/LocationConfigs.xml", locationConfigs());
        harness->write("levels/common/ResourceConfigs.xml", resourceConfigs());
        harness->write("levels/setting3/Level.qscn", levelScene());
        harness->write("levels/setting3/TemplateCollection.qscn", templates());
        harness->write("levels/setting3/Upgrades.xml", kUpgrades);
    }

    void SetUp() override {
        load(1);
        // One tick after loading, so each test starts from the level as it is after its first
        // update.
        harness->advance(1);
    }

    static GSuperPadNode& pad() {
        auto* found = static_cast<GSuperPadNode*>(harness->node("SuperPad"));
        // EXPECT rather than ASSERT, since a gtest ASSERT can only be used in a function returning
        // void and this one returns a reference.
        EXPECT_TRUE(found != nullptr && found->isKindOf(GSuperPadNode::kTypeId));
        return *found;
    }

    // A client wishing the super dance and then to pay, stepping on the pad as a drop puts it.
    static GClientNode* stepOn(const char* name, const char* type = "Dancer",
                               const GQueuedClient* queued = nullptr) {
        GClientNode* client =
            spawn(type, fixture_clients::wishes({{{"SuperDance"}}}), name, "Dancer", queued);
        // The pad takes the client's colour before the client is placed on it and sent there.
        pad().setColor(client->getColor());
        client->placeAtClientPoint(pad());
        client->moveToLocation(&pad());
        return client;
    }

    static ControlNode& button(int32_t arrow) { return *pad().getPadButtons()[uint32_t(arrow)]; }
    // The first entry of the pad's sequence; wrongArrow takes the next arrow round the four, e.g.
    // 3 gives (3 + 1) % 4 = 0, so it never equals this one.
    static int32_t currentArrow() { return pad().getSequence()[0]; }
    static int32_t wrongArrow() { return (currentArrow() + 1) % 4; }
    // Clicks a pad button and lets its click arrive.
    static void answer(int32_t arrow) {
        harness->click(button(arrow));
        harness->advance(2);
    }

    static CNameId stateOf(const BaseNode& node) {
        const NodeState* state = node.getCurrentState();
        // A node with no current state gives the empty name, so a test can compare with CNameId()
        // instead of reading through a null state.
        return state != nullptr ? state->getName() : CNameId();
    }
    static CNameId slotState(uint32_t slot) { return stateOf(*pad().getAnswers()->getChild(slot)); }
    static CNameId partState(const char* part) {
        // The part is looked up by name under the pad's template root, such as "Lights", "Pads",
        // "Mini" or "Fade".
        return stateOf(*pad().getTemplateRoot()->findChild(named(part), 1));
    }
};

} // namespace fixture_super_pad
