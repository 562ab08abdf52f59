/*
 * Tests for UpgradeCatalog, which reads upgrade levels from XML, files their items into named
 * slots and tracks each slot's current upgrade. The fixture loads the difficulty-0 file for level
 * 1 before every test. Tests then call applyLevel to build the slots for a player level and a
 * profile key prefix, and query them through getCurrentAndNext, sumOfCurrent and hasNextUpToLevel.
 * Items carry a running cumulativePrice and a position along their slot across levels. A reload
 * discards the slots, so applyLevel must run again before queries return anything.
 */
#include "game/config/UpgradeCatalog.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "game/config/ConfigFixtures.h"

using namespace config_fixtures;

namespace {

class UpgradeCatalogTest : public testing::Test {
protected:
    // Loading in the constructor reports a failed load against every test; tests that reload
    // replace these levels and empty the slots.
    UpgradeCatalogTest() { EXPECT_TRUE(catalog->loadFile(*files, 1, *profileWithDifficulty(0))); }

    // The slot's current upgrade as "type@position", "-" for none.
    std::string current(const char* slot) const {
        // The lookup fails both for unknown slots and for slots without items, and both read as
        // "-".
        const GUpgradeItem* item = nullptr;
        const GUpgradeItem* next = nullptr;
        if (!catalog->getCurrentAndNext(name(slot), item, next))
            return "-";
        // An empty type prints as nothing, so a slot whose current item has no type reads "@0", as
        // Hero1 does.
        return text(item->type) + "@" + std::to_string(item->position);
    }

    CRefPointer<IVirtualFileSystem> files = fixtureFiles("content");
    CRefPointer<UpgradeCatalog> catalog{new UpgradeCatalog};
    // Individual tests fill this with "<prefix><Group>" keys before passing it to applyLevel.
    CRefPointer<CProperties> profile{new CProperties};
};

TEST_F(UpgradeCatalogTest, ReadsLevelsAndTheirGroups) {
    const CArray<GUpgradeLevel>& levels = catalog->getLevels();
    // index is not the array position: the two levels carry 1 and 3.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].index, 1);
    EXPECT_EQ(levels[1].index, 3);
    const GUpgradeItem& floor = levels[0].groups[GUpgradeLevel::kLocations][0];
    EXPECT_EQ(floor.level, 1);
    EXPECT_EQ(floor.price, 0);
    EXPECT_EQ(text(floor.type), "DanceFloor");
    EXPECT_EQ(text(floor.name), "Floor1");
    EXPECT_TRUE(floor.required);
    EXPECT_EQ(floor.recommendedLevel, 2);
    const GUpgradeItem& hero = levels[0].groups[GUpgradeLevel::kStaff][0];
    // A staff item with no type compares equal to a default CNameId.
    EXPECT_EQ(hero.type, CNameId());
    EXPECT_EQ(hero.recommendedLevel, 1000000);
    EXPECT_FALSE(levels[0].groups[GUpgradeLevel::kEnv][0].required) << "only \"1\" is required";
    EXPECT_EQ(levels[1].groups[GUpgradeLevel::kEnv][0].price, 50);
    EXPECT_EQ(levels[1].groups[GUpgradeLevel::kEnv][0].level, 3);
}

TEST_F(UpgradeCatalogTest, ChoosesTheFileByPlayerDifficulty) {
    ASSERT_TRUE(catalog->loadFile(*files, 1, *profileWithDifficulty(1)));
    ASSERT_EQ(catalog->getLevels().size(), 1u);
    EXPECT_EQ(text(catalog->getLevels()[0].groups[GUpgradeLevel::kLocations][0].type), "EasyFloor");
    // There is no level-2 file for difficulty 0, so loadFile returns false and the easy level
    // loaded above stays in place.
    EXPECT_FALSE(catalog->loadFile(*files, 2, *profileWithDifficulty(0)));
    EXPECT_EQ(catalog->getLevels().size(), 1u) << "a missing file keeps the levels";
}

TEST_F(UpgradeCatalogTest, NumbersSlotsAndAddsUpTheirPrices) {
    catalog->applyLevel(1, CString("Level1"), nullptr);
    const GUpgradeItem* item = nullptr;
    const GUpgradeItem* next = nullptr;
    ASSERT_TRUE(catalog->getCurrentAndNext(name("Floor1"), item, next));
    const CArray<GUpgradeLevel>& levels = catalog->getLevels();
    const GUpgradeItem* floor[] = {&levels[0].groups[GUpgradeLevel::kLocations][0],
                                   &levels[0].groups[GUpgradeLevel::kLocations][1],
                                   &levels[1].groups[GUpgradeLevel::kLocations][0]};
    EXPECT_EQ(item, floor[0]);
    EXPECT_EQ(next, floor[1]);
    // Prices add up along the slot across levels: the first floor costs 0, the second 100 and the
    // one in level 3 another 250, giving 0, 100 and 350.
    const int32_t cumulative[] = {0, 100, 350};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(floor[i]->cumulativePrice, cumulative[i]);
        EXPECT_EQ(floor[i]->position, i + 1) << "the first upgrade has a type";
    }
    // The first staff item has no type, so it sits at position 0 and the next one at 1, while a
    // slot that starts with a typed item counts from 1.
    EXPECT_EQ(levels[0].groups[GUpgradeLevel::kStaff][0].position, 0);
    EXPECT_EQ(levels[1].groups[GUpgradeLevel::kStaff][0].position, 1);
    EXPECT_EQ(current("Nowhere"), "-");
}

TEST_F(UpgradeCatalogTest, FreeUpgradesBecomeCurrentOnceTheirLevelIsReached) {
    catalog->applyLevel(2, CString("Level1"), nullptr);
    // Hero2 belongs to level 3, so at player level 2 the typeless start stays current.
    EXPECT_EQ(current("Hero1"), "@0");
    EXPECT_EQ(current("Floor1"), "DanceFloor@1") << "an upgrade with a price stops the advance";
    // Here the priced second floor, the only pending upgrade at level 1 or below, makes level 0
    // answer no and level 1 answer yes.
    EXPECT_FALSE(catalog->hasNextUpToLevel(0));
    EXPECT_TRUE(catalog->hasNextUpToLevel(1));
    catalog->applyLevel(3, CString("Level1"), nullptr);
    // At level 3 the free Hero2 becomes current without any purchase.
    EXPECT_EQ(current("Hero1"), "Hero2@1");
}

TEST_F(UpgradeCatalogTest, AppliesTheBoughtStateOfTheProfile) {
    // The value is a ";"-separated list read in pairs of slot name and type; "Ghost;X" names a
    // slot the catalogue lacks.
    profile->setString("Level5Locations", CString("Floor1;DanceFloor2;Ghost;X"));
    // Spaces around names are trimmed, "None" selects the typeless item, and the unpaired "Extra"
    // has no effect.
    profile->setString("Level5Staff", CString(" Hero1 ; None ;Extra"));
    profile->setString("Level5Env", CString("Decor;Lights"));
    // Keys with another prefix, here Level4, are not read when applying with "Level5".
    profile->setString("Level4Env", CString("Decor;Plants"));
    catalog->applyLevel(2, CString("Level5"), profile.get());
    EXPECT_EQ(current("Floor1"), "DanceFloor2@2");
    EXPECT_EQ(current("Hero1"), "@0");
    EXPECT_EQ(current("Decor"), "Lights@2");
    EXPECT_EQ(current("Ghost"), "-");
    // DanceFloor2 has a cumulative price of 100, the typeless hero 0 and Lights 50.
    EXPECT_EQ(catalog->sumOfCurrent(), 100 + 0 + 50);
    // Nothing pending lies at level 2 or below, but DanceFloor3 sits in level 3.
    EXPECT_FALSE(catalog->hasNextUpToLevel(2));
    EXPECT_TRUE(catalog->hasNextUpToLevel(3));

    // An unknown type leaves the slot's current item unchanged.
    catalog->setCurrentByName(name("Floor1"), name("NoSuchType"));
    EXPECT_EQ(current("Floor1"), "DanceFloor2@2");
    catalog->setCurrentByName(name("Floor1"), name("DanceFloor3"));
    EXPECT_EQ(current("Floor1"), "DanceFloor3@3");
    const GUpgradeItem* item = nullptr;
    // next starts non-null so the test proves getCurrentAndNext overwrites it with null.
    const GUpgradeItem* next = &catalog->getLevels()[0].groups[GUpgradeLevel::kEnv][0];
    ASSERT_TRUE(catalog->getCurrentAndNext(name("Floor1"), item, next));
    EXPECT_EQ(next, nullptr) << "the last upgrade has no next";
    // DanceFloor3's cumulative 350 plus the 50 of Lights.
    EXPECT_EQ(catalog->sumOfCurrent(), 350 + 50);
}

// The shop names slots the catalogue may lack; they exist, empty, until the slots are rebuilt.
TEST_F(UpgradeCatalogTest, UnknownSlotsAreCreatedEmpty) {
    profile->setString("Level1Env", CString("Ghost;Lights"));
    catalog->applyLevel(1, CString("Level1"), profile.get());
    // Setting "None" on an unknown slot also creates it.
    catalog->setCurrentByName(name("Phantom"), name("None"));
    for (const char* slot : {"Ghost", "Phantom"}) {
        const auto found = catalog->getSlots().find(name(slot));
        ASSERT_TRUE(found != catalog->getSlots().end()) << slot;
        EXPECT_EQ(found->value.items.size(), 0u) << slot;
        EXPECT_EQ(current(slot), "-") << slot;
    }
    EXPECT_EQ(catalog->sumOfCurrent(), 0);
    EXPECT_FALSE(catalog->hasNextUpToLevel(0));
    // Applying again rebuilds the slots, so Phantom, which nothing under the Level2 prefix names,
    // disappears.
    catalog->applyLevel(1, CString("Level2"), profile.get());
    EXPECT_TRUE(catalog->getSlots().find(name("Phantom")) == catalog->getSlots().end());
}

// Slots used to point into the levels list, which a load replaces.
TEST_F(UpgradeCatalogTest, LoadingEmptiesTheSlots) {
    catalog->applyLevel(3, CString("Level1"), nullptr);
    ASSERT_TRUE(catalog->loadFile(*files, 1, *profileWithDifficulty(1)));
    EXPECT_EQ(current("Floor1"), "-");
    EXPECT_EQ(catalog->sumOfCurrent(), 0);
    // With no slots, no level has a pending upgrade.
    EXPECT_FALSE(catalog->hasNextUpToLevel(100));
    catalog->applyLevel(1, CString("Level1"), nullptr);
    EXPECT_EQ(current("Floor1"), "EasyFloor@1");
    // The easy file's only floor costs 10, which is the whole sum.
    EXPECT_EQ(catalog->sumOfCurrent(), 10);
}

TEST_F(UpgradeCatalogTest, AnEmptyElementHasNoContent) {
    // Reading through load skips the difficulty choice that loadFile makes.
    catalog->load(*fixtureFiles("empty-elements")->openXmlReader(u"Upgrades.xml"));
    ASSERT_EQ(catalog->getLevels().size(), 3u);
    catalog->applyLevel(5, CString("Level1"), nullptr);
    EXPECT_EQ(current("Hero"), "Hero2@1");
    EXPECT_EQ(current("Decor"), "Lights@1");
    EXPECT_EQ(catalog->sumOfCurrent(), 12);
}

TEST_F(UpgradeCatalogTest, PricesAddUpWithoutOverflowing) {
    // "2e9" reads as 2000000000, and adding INT_MAX to it for T2 would exceed the int32 range.
    catalog->load(*readerOver("<Upgrades><Level><Env><U Name='A' Type='T1' Price='2e9'/>"
                              "<U Name='A' Type='T2' Price='2147483647'/></Env></Level>"
                              "<Level><Env><U Name='B' Type='T' Price='2e9'/></Env></Level>"
                              "</Upgrades>"));
    catalog->applyLevel(0, CString("Level1"), nullptr);
    catalog->setCurrentByName(name("A"), name("T2"));
    const GUpgradeItem* item = nullptr;
    const GUpgradeItem* next = nullptr;
    ASSERT_TRUE(catalog->getCurrentAndNext(name("A"), item, next));
    // The running total clamps at INT_MAX instead of wrapping negative.
    EXPECT_EQ(item->cumulativePrice, INT_MAX);
    // The sum over slots clamps the same way.
    EXPECT_EQ(catalog->sumOfCurrent(), INT_MAX);
}

} // namespace
