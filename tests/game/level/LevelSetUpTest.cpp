/*
 * Tests how the shop's purchases, recorded in the harness's upgrade catalog, set up the fixture
 * level. Each test buys through the catalog, then applyPurchases sets the mode, applies the
 * upgrades and lays out the dance pads. The tests then find locations by name and check
 * visibility, positions, templates, configurations and the resources each location offers. Played
 * mode shows what was bought, and Shown mode shows the shop's view of the slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/NodeState.h"
#include "game/config/UpgradeCatalog.h"
#include "tests/game/level/FixtureLevelTest.h"

// How the purchases of the shop set a level up: the pads' places, the machines that merge in
// play, and the environment.
namespace {

using namespace fixture_levels;

class LevelSetUpTest : public FixtureLevelTest {
protected:
    // Only marks the type as the slot's current choice in the catalog; the level changes only once
    // applyPurchases runs.
    static void buy(const char* slot, const char* type) {
        harness->catalog()->setCurrentByName(named(slot), named(type));
    }
    // The mode is set first because applyUpgrades gets its flag from it, true only for Shown. The
    // pad layout runs last, after the upgrades have decided which pads are bought.
    static void applyPurchases(LevelMode mode) {
        level().setMode(mode);
        level().applyUpgrades(harness->catalog(), mode == LevelMode::Shown);
        level().layoutDancePads();
    }
};

TEST_F(LevelSetUpTest, BoughtPadsTakeTheMiddlePlacesOfTheLayoutForTheirNumber) {
    struct Case {
        int32_t pads;
        float firstX; // the places lie 100 apart
    };
    // Layouts of 4, 7 and 8 places for 2 (and 4), 5 (and any odd number) and 6 pads.
    const Case cases[] = {{2, 100}, {5, 100}, {6, 100}, {1, 300}, {4, 0}};
    for (const Case& c : cases) {
        load(1);
        for (int32_t k = 1; k <= c.pads; ++k)
            buy(("DancePad" + std::to_string(k)).c_str(), "Pad");
        applyPurchases(LevelMode::Played);
        // All six pads are checked, so any pad beyond the bought ones must stay hidden and
        // unmoved.
        for (int32_t k = 1; k <= 6; ++k) {
            const GLocationNode* pad = findLocation(("DancePad" + std::to_string(k)).c_str());
            ASSERT_NE(pad, nullptr);
            EXPECT_EQ(pad->isVisible(), k <= c.pads) << c.pads << " pads, pad " << k;
            if (k > c.pads) {
                EXPECT_EQ(pad->getPosition(), CVector3d(0, 0, 3)) << "an unbought pad stays";
                continue;
            }
            // Every bought pad shares y 400 and z 3; only x steps by 100.
            EXPECT_EQ(pad->getPosition(), CVector3d(c.firstX + 100.f * float(k - 1), 400, 3))
                << c.pads << " pads, pad " << k;
        }
    }
}

TEST_F(LevelSetUpTest, TheThirdMachinesTakeOverTheOlderOnesOnlyInPlay) {
    struct Expected {
        const char* place;
        const char* shown;         // template; empty for none
        const char* configuration; // empty for none
    };
    struct Case {
        LevelMode mode;
        std::vector<Expected> machines;
    };
    // In Played mode, the bought third drink machine leaves the first place empty and gives its
    // configuration to both second-machine places, which keep their own templates. The sandwich
    // places take the third machine's numbered templates. In Shown mode, only the bought slot
    // shows the third machine.
    const Case cases[] = {
        {LevelMode::Played,
         {{"EnergyDrinkMachine", "", ""},
          {"EnergyDrinkMachine2_1", "EnergyDrinkMachine2_1", "EnergyDrinkMachine3"},
          {"EnergyDrinkMachine2_2", "EnergyDrinkMachine2_2", "EnergyDrinkMachine3"},
          {"SandwichMachine", "SandwichMachine3_1", "SandwichMachine3"},
          {"SandwichMachine2", "SandwichMachine3_2", "SandwichMachine3"}}},
        {LevelMode::Shown,
         {{"EnergyDrinkMachine", "EnergyDrinkMachine3", "EnergyDrinkMachine3"},
          {"EnergyDrinkMachine2_1", "EnergyDrinkMachine2", "EnergyDrinkMachine2"},
          {"SandwichMachine", "SandwichMachine3", "SandwichMachine3"},
          {"SandwichMachine2", "SandwichMachine2", "SandwichMachine2"}}},
    };
    for (const Case& c : cases) {
        load(1);
        buy("EnergyDrinkMachine", "EnergyDrinkMachine3");
        buy("SandwichMachine", "SandwichMachine3");
        applyPurchases(c.mode);
        for (const Expected& machine : c.machines) {
            const GLocationNode* location = findLocation(machine.place);
            ASSERT_NE(location, nullptr) << machine.place;
            EXPECT_EQ(location->getTemplateName(), named(machine.shown))
                << "mode " << int32_t(c.mode) << " " << machine.place;
            const GLocationConfig* config = location->getConfig();
            EXPECT_EQ(config != nullptr ? config->name : CNameId(), named(machine.configuration))
                << "mode " << int32_t(c.mode) << " " << machine.place;
            // A place with a configuration must be both visible and enabled, and a place without
            // one must be neither.
            const bool present = *machine.configuration != 0;
            EXPECT_EQ(location->isVisible(), present) << machine.place;
            EXPECT_EQ(location->isEnabled(), present) << machine.place;
        }
    }
}

TEST_F(LevelSetUpTest, TheEnvironmentUpgradesAreStatesOfTheBackgroundsChildren) {
    BaseNode* background = level().getBackground();
    ASSERT_NE(background, nullptr);
    for (int32_t k = 1; k <= 6; ++k) {
        const std::string name = "Env" + std::to_string(k);
        const BaseNode* part = background->findChild(named(name.c_str()), 1);
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->getCurrentState(), nullptr) << name;
        // Each Env child's current state carries the child's own name.
        EXPECT_EQ(part->getCurrentState()->getName(), named(name.c_str()));
    }
}

// Before any purchase, Dance is found at the drink machine. Once DancePad3 is bought and applied,
// that pad is both the offering and the producing location. Smoothie is found at neither.
TEST_F(LevelSetUpTest, AResourceIsFoundAtTheFirstLocationBuiltToOfferIt) {
    const ObjectConfigurations& configs = *level().getObjectConfigurations();
    const GResourceConfig& dance = *configs.getResourceConfig(named("Dance"));
    const GResourceConfig& smoothie = *configs.getResourceConfig(named("Smoothie"));
    EXPECT_EQ(level().findLocationOffering(dance), findLocation("EnergyDrinkMachine"));
    buy("DancePad3", "Pad");
    applyPurchases(LevelMode::Played);
    EXPECT_EQ(level().findLocationOffering(dance), findLocation("DancePad3"));
    EXPECT_EQ(level().findLocationProducing(dance), findLocation("DancePad3"));
    EXPECT_EQ(level().findLocationOffering(smoothie), nullptr);
    EXPECT_EQ(level().findLocationProducing(smoothie), nullptr) << "nothing offers juice";
}

} // namespace
