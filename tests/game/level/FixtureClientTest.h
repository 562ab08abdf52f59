/*
 * Fixture for the client suites. It writes the clients' configuration, scene, template and upgrade
 * files for setting3 into the level fixture's shared harness, starts the game once per suite, and
 * gives helpers to spawn clients and staff and to read the harness trace. gtest calls the
 * SetUpTestSuite of the test's own class, so this one takes the place of the level fixture's
 * writes while the tests still use its harness, load, level and findLocation.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "headless/game/level/FixtureClients.h"
#include "tests/game/level/FixtureLevelTest.h"

namespace fixture_clients {

class FixtureClientTest : public fixture_levels::FixtureLevelTest {
protected:
    // A failed start is a fatal failure that only returns from this function, so the suite's tests
    // then fail on their own.
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->write("levels/common/LevelConfigs.xml", kLevels);
        harness->write("levels/common/LocationConfigs.xml", locationConfigs());
        harness->write("levels/common/ResourceConfigs.xml", resourceConfigs());
        harness->write("levels/common/ClientConfigs.xml", clientConfigs());
        harness->write("levels/common/StaffConfigs.xml", kStaffConfigs);
        harness->write("levels/setting3/Level.qscn", levelScene());
        harness->write("levels/setting3/TemplateCollection.qscn", templates());
        harness->write("levels/setting3/Upgrades.xml", upgrades());
        ASSERT_TRUE(harness->start());
    }

    // The first CharactersNode found directly under the level; it is dereferenced without a check.
    static BaseNode& characters() { return *level().findChild(named("CharactersNode"), 1); }

    // The default name C1 is the name the scenario checks look up in the level.
    static GClientNode* spawn(const char* type, CRefPointer<GClientWishList> wishList,
                              const char* name = "C1", const char* from = "Dancer",
                              const GQueuedClient* queued = nullptr) {
        return spawnClient(*harness, type, std::move(wishList), name, from, queued);
    }

    // The level's hero, made as the level makes it.
    static GHeroNode* hireHero() {
        level().createHero(CNameId());
        return level().getHero();
    }

    // Hires with the masseur helper; the name defaults to Masseur.
    static GStaffNode* hire(const char* name = "Masseur") { return hireMasseur(*harness, name); }

    // The new states of the client's state events, in order.
    static std::vector<int32_t> statesOf(const GClientNode* client) {
        std::vector<int32_t> found;
        // Matches events by node pointer, so the order follows the trace.
        for (const GClientStateEvent* event : harness->trace().eventsOf<GClientStateEvent>()) {
            if (event->getNode() == client)
                found.push_back(event->getNewState());
        }
        return found;
    }

    static uint32_t cueCount(const char* name) {
        // Counts the frames on which the trace recorded the cue, so a cue that is still playing
        // counts once.
        return uint32_t(harness->trace().cueTicks(name).size());
    }

    // Advances at most frames frames, one at a time, and stops as soon as done holds. done is
    // checked again at the end, so the result is true even when the condition held before any
    // frame ran.
    static bool advanceUntil(uint32_t frames, const std::function<bool()>& done) {
        for (uint32_t i = 0; i < frames && !done(); ++i)
            harness->advance(1);
        return done();
    }

    static bool inState(const GClientNode& client, int32_t state) {
        return client.getClientState() == state;
    }
};

} // namespace fixture_clients
