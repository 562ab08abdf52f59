/*
 * Tests how the level builds, replaces and sends out its staff and hero, using the client fixture
 * to load the level, spawn clients and hire a hero. The tests drive the level through
 * applyUpgrades with the harness's catalog, through createHero and createMasseur, or by handing
 * events straight to OnEvent. They then inspect the staff list, locations, tasks and the harness's
 * run result.
 */
#include <gtest/gtest.h>

#include "game/config/UpgradeCatalog.h"
#include "tests/game/level/FixtureClientTest.h"

// The level's staff: made from the shop's purchases, replaced without a trace, sent to work by
// the level's event handlers.
namespace {

using namespace fixture_clients;

class LevelStaffTest : public FixtureClientTest {};

TEST_F(LevelStaffTest, TheShopShowsAStaffSlotsNextUpgradeAndPlayShowsOnlyTheBoughtOne) {
    // Each mode reloads the level, and setMode comes before applyUpgrades, whose flag is true only
    // in Shown.
    for (const LevelMode mode : {LevelMode::Shown, LevelMode::Played}) {
        SCOPED_TRACE(int32_t(mode));
        load(1);
        level().setMode(mode);
        level().applyUpgrades(harness->catalog(), mode == LevelMode::Shown);
        GStaffNode* masseur = level().findStaff(named("Masseur"));
        if (mode == LevelMode::Played) {
            EXPECT_EQ(masseur, nullptr) << "not bought";
            continue;
        }
        ASSERT_NE(masseur, nullptr);
        EXPECT_EQ(masseur->getConfig()->name, named("Masseur"));
        EXPECT_EQ(masseur->getPosition(), CVector3d(300, 0, 30))
            << "at its place, drawn by where it stands";
        // The shown masseur carries two items and is the level's only staff member.
        EXPECT_EQ(masseur->getCarried().size(), 2u);
        EXPECT_EQ(level().getStaff().size(), 1u);
    }
}

TEST_F(LevelStaffTest, TheDefaultHeroIsHero1AndNothingKeepsALinkToAReplacedOne) {
    // A shared strong reference keeps the old hero alive after its replacement, so its detachment
    // can still be checked.
    CRefPointer<GHeroNode> old = CRefPointer<GHeroNode>::share(hireHero());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->getConfig()->name, named("Hero1"));
    EXPECT_EQ(old->getName(), named("Hero"));
    EXPECT_EQ(level().findStaff(named("Hero")), old.get());
    old->setLocation(findLocation("Water1"));
    EXPECT_EQ(findLocation("Water1")->getHero(), old.get());
    EXPECT_EQ(findLocation("Water1")->getStaff(), nullptr) << "a hero is no staff member";
    // An empty name asks for the default configuration, which replaces the current hero and clears
    // its location's link.
    level().createHero(CNameId());
    GHeroNode* hero = level().getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero, old.get());
    EXPECT_EQ(findLocation("Water1")->getHero(), nullptr);
    EXPECT_EQ(old->getParent(), nullptr);
    // The weak reference watches the old hero without keeping it alive. Once the strong reference
    // is dropped and one tick passes, the hero is gone.
    const GObjectRef<GHeroNode> weak(old.get());
    old = nullptr;
    harness->advance(1);
    EXPECT_EQ(weak.get(), nullptr) << "gone once its clock has let go of it";
    // An unknown configuration name still removes the current hero and leaves none.
    level().createHero(named("Nobody"));
    EXPECT_EQ(level().getHero(), nullptr) << "no configuration, no hero, and the old one gone";
}

TEST_F(LevelStaffTest, APanelChoiceIsServedAtOnceByStaffOrElseTheHero) {
    for (const bool withStaff : {true, false}) {
        SCOPED_TRACE(withStaff);
        load(1);
        GClientNode* client = spawn("Dancer", wishes({{{"Massage"}}}));
        GHeroNode* hero = hireHero();
        hero->setPosition({300, 0, 0});
        if (withStaff)
            level().createMasseur(named("Masseur"));
        client->moveToLocation(findLocation("Table"));
        ASSERT_EQ(client->getClientState(), GClientNode::kStateWaitingForStart);
        // The state change from waiting to choosing is built by hand and handed straight to
        // OnEvent, which must report it handled. The attendant it picks gets exactly one task.
        const CRefPointer<CEvent> chosen(new GClientStateEvent(
            client, GClientNode::kStateWaitingForStart, GClientNode::kStateChoosing));
        EXPECT_TRUE(level().OnEvent(*chosen));
        // GHeroNode converts to GStaffNode here, so the hero's tasks are checked through the same
        // list as the masseur's.
        const GStaffNode* served = withStaff ? level().findStaff(named("Masseur")) : hero;
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(client->getComingAttendant(), served);
        EXPECT_EQ(served->getTasks().size(), 1u);
        EXPECT_EQ(hero->getTasks().size(), withStaff ? 0u : 1u);
    }
}

TEST_F(LevelStaffTest, ThePauseEventSetsThePauseByItsByte) {
    // The value 1 comes before 0, so the second event must undo the first pause.
    for (const uint8_t paused : {1, 0}) {
        const CRefPointer<CEvent> event(new GPauseGenerationEvent(paused));
        EXPECT_TRUE(level().OnEvent(*event));
        EXPECT_EQ(level().isPaused(), paused != 0);
    }
}

// The garbage goes out before the day ends; a level without a hero carries none.
TEST_F(LevelStaffTest, TheDayDoesNotFinishWhileTheHeroCarriesGarbage) {
    hireHero()->takeInHand(named("Garbage"));
    // Even after 400 ticks the run does not finish, though the level has closed. Replacing the
    // hero with none drops the garbage, and the run then ends within 10 ticks.
    EXPECT_FALSE(harness->run(400).finished);
    EXPECT_TRUE(level().isClosed());
    level().createHero(named("Nobody"));
    EXPECT_TRUE(harness->run(10).finished);
}

} // namespace
