/*
 * Fixture for the machine suites, built on the client fixture. It writes setting4's scene,
 * template and upgrade files together with the clients' configurations, then starts the game once
 * per suite. Its helpers fetch a machine location by name, read a node's current state name, and
 * deliver a click event directly to a machine's OnEvent.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "headless/game/level/FixtureMachines.h"
#include "tests/game/level/FixtureClientTest.h"

namespace fixture_machines {

class FixtureMachineTest : public fixture_clients::FixtureClientTest {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->write("levels/common/LevelConfigs.xml", kLevels);
        harness->write("levels/common/LocationConfigs.xml", locationConfigs());
        harness->write("levels/common/ResourceConfigs.xml", resourceConfigs());
        harness->write("levels/common/ClientConfigs.xml", fixture_clients::clientConfigs());
        harness->write("levels/common/StaffConfigs.xml", kStaffConfigs);
        harness->write("levels/setting4/Level.qscn", levelScene());
        harness->write("levels/setting4/TemplateCollection.qscn", templates());
        harness->write("levels/setting4/Upgrades.xml", upgrades());
        ASSERT_TRUE(harness->start());
    }

    template <typename Machine>
    static Machine& machineNamed(const char* name) {
        GLocationNode* found = findLocation(name);
        EXPECT_NE(found, nullptr) << name;
        return *static_cast<Machine*>(found);
    }

    // The child's current state; the empty name without one.
    static CNameId stateOf(const BaseNode* node) {
        // Gives the empty name both for a null node and for a node without a current state.
        return node != nullptr && node->getCurrentState() != nullptr
                   ? node->getCurrentState()->getName()
                   : CNameId();
    }

    // A click of the button as it reaches its machine.
    static bool click(GLocationNode& machine, BaseNode* button) {
        // The reference-counted event lives through the call. The machine's OnEvent receives it
        // directly, without hit testing, and its return value is passed back.
        const CRefPointer<CEventControlClicked> clicked(new CEventControlClicked(button));
        return machine.OnEvent(*clicked);
    }
};

} // namespace fixture_machines
