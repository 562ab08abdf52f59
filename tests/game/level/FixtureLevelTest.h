/*
 * Base fixture for the level suites, holding one harness in a static inline member. SetUpTestSuite
 * writes the setting2 configuration, scene, template and upgrade files and starts the game; SetUp
 * loads level 1 before each test; TearDownTestSuite releases the harness after the suite. Derived
 * fixtures that define their own SetUpTestSuite write other files but keep this harness and its
 * teardown.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "headless/game/level/FixtureLevels.h"

namespace fixture_levels {

// One started game for the tests of a suite; each test plays a level loaded afresh (level 1
// unless it loads another).
class FixtureLevelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->write("levels/common/LevelConfigs.xml", kLevels);
        harness->write("levels/common/LocationConfigs.xml", locationConfigs());
        harness->write("levels/common/ResourceConfigs.xml", kResources);
        harness->write("levels/setting2/Level.qscn", levelScene());
        // The template collection holds only one BaseNode named Pad.
        harness->write("levels/setting2/TemplateCollection.qscn",
                       "<SceneNode Type=\"TemplateCollectionNode\">" +
                           nodeNamed("BaseNode", "Pad") + "</SceneNode>");
        harness->write("levels/setting2/Upgrades.xml", upgrades());
        ASSERT_TRUE(harness->start());
    }
    static void TearDownTestSuite() { harness.reset(); }

    void SetUp() override { load(1); }

    // Loads the level of that index, passing 0 as the second argument. Later calls to level()
    // return the harness's current level.
    static GGameLevelScene& load(int32_t levelIndex) {
        GGameLevelScene* level = harness->loadLevel(levelIndex, 0);
        EXPECT_NE(level, nullptr);
        return *level;
    }
    static GGameLevelScene& level() { return harness->level(); }
    // Scans the level's locations in order and returns the first whose name matches, or null when
    // none does.
    static GLocationNode* findLocation(const char* name) {
        for (const CRefPointer<GLocationNode>& location : level().getLocations()) {
            if (location->getName() == named(name))
                return location.get();
        }
        return nullptr;
    }

    // Shared by this fixture and every fixture derived from it; each suite's setup replaces it and
    // teardown resets it.
    static inline std::unique_ptr<LevelHarness> harness;
};

} // namespace fixture_levels
