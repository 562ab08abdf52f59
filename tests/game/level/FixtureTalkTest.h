/*
 * A test base for the talk fixture: once per suite it writes the talk level, location and client
 * configurations, the pads level scene, the templates and the upgrades, and each test loads level
 * 1 and seeds the engine's random source with 7. arrive places a client of a given type on a
 * numbered dance pad, sends it there and starts its action through the level's carrier, so a test
 * begins with the client already busy at the pad.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "headless/game/level/FixtureTalk.h"
#include "tests/game/level/FixtureClientTest.h"

namespace fixture_talk {

class FixtureTalkTest : public FixtureClientTest {
protected:
    static void SetUpTestSuite() {
        FixtureClientTest::SetUpTestSuite();
        harness->write("levels/common/LevelConfigs.xml", talkLevels());
        harness->write("levels/common/LocationConfigs.xml", talkLocationConfigs());
        harness->write("levels/common/ClientConfigs.xml", talkClientConfigs());
        harness->write("levels/setting3/Level.qscn", fixture_levels::padsLevelScene());
        harness->write("levels/setting3/TemplateCollection.qscn", talkTemplates());
        harness->write("levels/setting3/Upgrades.xml", talkUpgrades());
    }

    void SetUp() override {
        load(1);
        // Seeding after the load makes the random draws of the test itself repeat on every run;
        // draws made while loading come before the seed.
        CEngineServices::instance()->getRandom()->seed(7);
    }

    static GLocationNode* pad(int32_t k) {
        // Pads are found by name, e.g. pad(2) looks up "DancePad2".
        return asGLocationNode(harness->node(("DancePad" + std::to_string(k)).c_str()));
    }

    // A client of the type put on the pad as a drop puts it, waiting there for a massage (or
    // served its dance when it wants one).
    static GClientNode* arrive(const char* type, int32_t padIndex, const char* name,
                               const char* from = "Dancer", const char* wish = "Massage") {
        GClientNode* client = spawn(type, wishes({{{wish}}}), name, from);
        GLocationNode* location = pad(padIndex);
        client->placeAtClientPoint(*location);
        client->moveToLocation(location);
        client->addHearts(0);
        // The action is started only after the client has been placed at the pad's client point
        // and sent to it.
        level().getCarrier().startClientAction(*location, *client);
        return client;
    }
};

} // namespace fixture_talk
