/*
 * Writes a small game of its own into the harness before starting it: four levels in setting 3, a
 * scene with three queue slots and six locations, templates with a boombox, a queue box and a
 * megaphone, free upgrades that build every location, and two client types. The tests then drive
 * the level's arrival queue through the fixture's load and the helpers record, slot and clientAt.
 * They cover countdowns and references that arm each entry, the tutorial hold, groups that share
 * one slot, broken entries, a full queue, colour choice, and items that add hearts to waiting or
 * seated clients.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "game/effects/BoomboxHeartsEffectNode.h"
#include "game/effects/MagnetMovableNode.h"
#include "tests/game/level/FixtureClientTest.h"

// The level's script of arriving clients: entries armed by time and by the clients they watch,
// groups entering at the front of a three-slot queue, their colours, a full queue, bad entries,
// and the queue box and boombox cheering clients up, also when staff fetch from them.
namespace {

using namespace fixture_clients;

// Builds a Pair entry with one Client per resource, each with a single order for that resource;
// the attributes go in verbatim. For example, pairOf("Dancer", "", {"Nowhere", "Dance"}) gives a
// pair whose first client orders Nowhere.
std::string pairOf(const char* type, const char* attributes,
                   std::initializer_list<const char*> res) {
    std::string clients;
    for (const char* resource : res)
        clients += std::string("<Client><Order Res=\"") + resource + "\"/></Client>";
    return std::string("<Pair CI=\"") + type + "\" " + attributes + ">" + clients + "</Pair>";
}

// SettingIndex 3 ties every level to the levels/setting3 scene, templates and upgrades written in
// SetUpTestSuite.
std::string level(const char* colors, const std::string& queue) {
    return std::string("<Level><SettingIndex Value=\"3\"/><LevelTime Value=\"600\"/>"
                       "<ColorsCount Value=\"") +
           colors + "\"/><ClientsQueue>" + queue + "</ClientsQueue></Level>";
}

// 1: arming by time and references; 2: bad entries; 3: a queue that fills up; 4: groups to
// cheer up.
std::string levels() {
    // The order of the four levels is the index that load takes. In the second level, none of the
    // references -2147483648, 0 and 9 names one of its three entries, because entry references
    // count from 1.
    return "<LevelsConfiguration>" +
           level("2", "<Client Name=\"Dancer\" Time=\"3000\" WishLists=\"Dance\" Colors=\"1\"/>"
                      "<Client Name=\"Dancer\" Time=\"1000\" WishLists=\"Dance\" Colors=\"2\"/>"
                      "<Client Name=\"Dancer\" Time=\"500\" RefClient=\"1\" "
                      "RefClientEndActions=\"Dance\" WishLists=\"Dance\"/>" +
                          pairOf("Dancer", "AT=\"700\" ARC=\"2\" ARCSA=\"Dance\"",
                                 {"Dance", "Dance", "Dance"})) +
           level("2", "<Client Name=\"Ghost\" WishLists=\"Dance\"/>" +
                          pairOf("Dancer", "", {"Nowhere", "Dance"}) +
                          "<Client Name=\"Dancer\" Time=\"0\" RefClient=\"-2147483648;0;9\" "
                          "WishLists=\"Dance\"/>") +
           level("3", "<Client Name=\"Dancer\" WishLists=\"Dance\" Colors=\"1\"/>"
                      "<Client Name=\"Dancer\" WishLists=\"Dance\" Colors=\"1\"/>"
                      "<Client Name=\"Dancer\" WishLists=\"Dance\" Colors=\"2\"/>"
                      "<Client Name=\"Dancer\" WishLists=\"Dance\"/>") +
           level("2", pairOf("Low", "", {"Dance", "Dance"}) +
                          "<Client Name=\"Low\" WishLists=\"Dance\"/>"
                          "<Client Name=\"Dancer\" WishLists=\"Dance\"/>") +
           "</LevelsConfiguration>";
}

// Shared by the scene and the upgrades, so each location placed in the scene is also built by an
// upgrade.
const char* const kQueueLocations[] = {"DancePad1", "DancePad2", "Desk",
                                       "Boombox",   "QueueBox",  "Megaphone"};

// The three Queue appear locations become the three queue slots. EffectsHolder is where the
// boombox test finds the flying heart.
std::string queueLevelScene() {
    std::string locations;
    for (const char* name : kQueueLocations)
        locations += located(name, 0);
    return "<SceneNode Type=\"SceneNode\" ClassOverride=\"GGameLevelScene\">" +
           nodeNamed("BaseNode", "Bg") +
           nodeNamed("ControlNode", "AppearLocations",
                     located("Hero", 0) + located("Queue1", 100) + located("Queue2", 200) +
                         located("Queue3", 300)) +
           nodeNamed("ControlNode", "CharactersNode") +
           nodeNamed("ControlNode", "LocationsNode", locations) +
           nodeNamed("BaseNode", "EffectsHolder") + "</SceneNode>";
}

// Each of the four levels gets the same free list. A DancePad name maps to type Pad, matching the
// Pad location config; every other name is its own type.
std::string queueUpgrades() {
    std::string slots;
    for (const char* slot : kQueueLocations)
        slots += std::string("<U Name=\"") + slot + "\" Type=\"" +
                 (std::string(slot).rfind("DancePad", 0) == 0 ? "Pad" : slot) + "\" Price=\"0\"/>";
    std::string levelsUpgrades;
    for (int index = 1; index <= 4; ++index)
        levelsUpgrades += "<Level Index=\"" + std::to_string(index) + "\"><Locations>" + slots +
                          "</Locations><Staff></Staff><Env></Env></Level>";
    return "<Upgrades>" + levelsUpgrades + "</Upgrades>";
}

// The fixture's templates with a boombox whose four hearts circle it, a queue box and a
// megaphone.
std::string queueTemplates() {
    // The added nodes go in before the collection's last closing SceneNode tag, so they become
    // children of its root. ObjectsCountRange 4;4 gives exactly the four hearts the boombox test
    // counts.
    std::string collection = templates();
    const std::string hearts =
        fixture_levels::element("GBoomboxHeartsEffectNode", "",
                                "<string Name=\"Name\" Value=\"Hearts\"/>"
                                "<string Name=\"ObjTemplateID\" Value=\"Heart\"/>"
                                "<vector2d Name=\"ObjectsCountRange\" Value=\"4;4\"/>");
    const std::string added =
        nodeNamed("BaseNode", "Boombox", hearts) + nodeNamed("BaseNode", "QueueBox") +
        nodeNamed("BaseNode", "Megaphone") +
        nodeNamed("BaseNode", "Heart", "", "<vector3d Name=\"Bounds\" Value=\"20;16;0\"/>");
    collection.insert(collection.rfind("</SceneNode>"), added);
    return collection;
}

// Static helpers read the queue state of the currently loaded level, so each test reads whatever
// its last load or the suite start set up.
class LevelQueueTest : public FixtureClientTest {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        // Every content file is written before start(), which then loads the game from them.
        harness->write("levels/common/LevelConfigs.xml", levels());
        harness->write("levels/common/LocationConfigs.xml",
                       "<ObjectConfigurations>" + locationConfig("Pad", "Dance") +
                           locationConfig("Desk", "CheckOut") + locationConfig("Boombox", "Music") +
                           locationConfig("QueueBox", "QueueCheer") +
                           locationConfig("Megaphone", "QueueBoost") + "</ObjectConfigurations>");
        harness->write("levels/common/StaffConfigs.xml", kStaffConfigs);
        harness->write("levels/common/ResourceConfigs.xml", resourceConfigs());
        const std::string look = "<TemplateName Value=\"Dancer\"/>";
        // Dancer starts at 4.999 hearts and Low at 3.5. One added heart lands just below the next
        // whole heart, so a Low client ends at 4.499, and Low is the saddest for the boombox.
        harness->write(
            "levels/common/ClientConfigs.xml",
            "<ObjectConfigurations>" + fixture_clients::client("Dancer", "4.999", "0", "-1", look) +
                fixture_clients::client("Low", "3.5", "0", "-1", look) + "</ObjectConfigurations>");
        harness->write("levels/common/ClientWishListConfigs.xml",
                       "<ObjectConfigurations><ClientWishList Name=\"Dance\">"
                       "<Resource Name=\"Dance\"/></ClientWishList></ObjectConfigurations>");
        harness->write("levels/setting3/Level.qscn", queueLevelScene());
        harness->write("levels/setting3/TemplateCollection.qscn", queueTemplates());
        harness->write("levels/setting3/Upgrades.xml", queueUpgrades());
        ASSERT_TRUE(harness->start());
    }

    // A reference into the queue's records. The tests read countdown (-1 while unarmed), spawned,
    // createdClients and enteredClients through it.
    static const GArrivalQueue::SpawnRecord& record(uint32_t index) {
        return level().getArrivalQueue().getRecords()[index];
    }
    static GLocationNode* slot(uint32_t index) { return level().getQueueSlots()[index].get(); }
    // Name of the first client standing on the location, or "" when nobody stands there.
    static std::string clientAt(GLocationNode* location) {
        const auto& clients = location->getClients();
        return clients.size() != 0 && clients[0].get() != nullptr
                   ? clients[0]->getName().toString().c_str()
                   : "";
    }
    static GClientNode* clientNamed(const char* name) { return level().findClient(named(name)); }
    // Checks done before each frame, so no frame passes if it already holds. Stops after at most
    // frames frames whether or not done became true.
    static void advanceUntil(uint32_t frames, const std::function<bool()>& done) {
        for (uint32_t i = 0; i < frames && !done(); ++i)
            harness->advance(1);
    }
};

TEST_F(LevelQueueTest, EntriesAreArmedByTimeAndByTheClientsTheyWatch) {
    ASSERT_EQ(level().getArrivalQueue().getRecords().size(), 4u);
    // One frame is 20 ms: 150 frames bring 3000 to 0, and the entry spawns only once the countdown
    // goes below 0, on frame 151.
    EXPECT_EQ(record(0).countdown, 3000) << "armed at the start";
    EXPECT_EQ(record(1).countdown, -1) << "waits for the first to come";
    EXPECT_EQ(record(2).countdown, -1) << "waits for client 1";
    harness->advance(150);
    EXPECT_FALSE(record(0).spawned) << "3000 ms: the countdown is at 0, not below";
    harness->advance(1);
    ASSERT_TRUE(record(0).spawned);
    EXPECT_EQ(clientAt(slot(0)), "1");
    EXPECT_EQ(harness->trace().cueTicks("NewClient"), std::vector<uint32_t>{151});
    // Armed at 1000 once client 1 came, then lowered by the 20 ms of that same frame to 980.
    EXPECT_EQ(record(1).countdown, 980) << "armed once the first came, and counted in that pass";
    EXPECT_EQ(clientNamed("1")->getColor(), 1);

    // Client 1 starting its dance does not arm the entry that waits for it to end one.
    clientNamed("1")->moveToLocation(findLocation("DancePad1"));
    // Empty options stand for a started action. Entry 3 waits for client 1 to end Dance, so only
    // the endActions call arms it, at its Time of 500.
    level().getArrivalQueue().armFor(clientNamed("1"), {});
    EXPECT_EQ(record(2).countdown, -1);
    level().getArrivalQueue().armFor(clientNamed("1"), {.endActions = true});
    EXPECT_EQ(record(2).countdown, 500);

    // 49 frames take 980 to 0, still not spawned; the 50th frame takes it below 0.
    harness->advance(49);
    EXPECT_FALSE(record(1).spawned);
    harness->advance(1);
    ASSERT_TRUE(record(1).spawned);
    EXPECT_EQ(clientAt(slot(0)), "2");
    // Entry 4 watches client 2, which leaves: it is armed at once.
    level().getArrivalQueue().forget(clientNamed("2"));
    EXPECT_EQ(record(3).countdown, -1);
    // Entry 4 watched client 2, who is now forgotten, so arming with no client arms it with its AT
    // of 700.
    level().getArrivalQueue().armFor(nullptr, {});
    EXPECT_EQ(record(3).countdown, 700);
}

TEST_F(LevelQueueTest, InTutorialModeArmedEntriesComeAtOnceAndReferencesAreReadyOnceSpawned) {
    const CRefPointer<CRefCounted> tutorial(new CRefCounted());
    level().holdForTutorial(tutorial.get());
    // Rebuilds the records from the configured queue while the tutorial holds the level, so
    // countdowns start unarmed again.
    level().getArrivalQueue().spawnClients(level().getLevelConfig()->clientsQueue,
                                           harness->levelManager().getTemplateCollection());
    level().getArrivalQueue().arm();
    EXPECT_EQ(record(0).countdown, 0);
    harness->advance(1);
    ASSERT_TRUE(record(0).spawned);
    EXPECT_EQ(record(1).countdown, -1) << "the tutorial arms the next itself";
    // A second arm() reaches entry 2, whose first client has come, and entry 3, whose referenced
    // client 1 has spawned. Both get 0 at once.
    level().getArrivalQueue().arm();
    EXPECT_EQ(record(1).countdown, 0);
    EXPECT_EQ(record(2).countdown, 0) << "client 1 has come";
    harness->advance(200);
    EXPECT_FALSE(level().isClosed()) << "the tutorial keeps the day open";
    level().releaseTutorial(tutorial.get());
}

TEST_F(LevelQueueTest, AGroupOfThreeStandsOnOneSlotLedByItsFirst) {
    // Places record 3, the pair of three, on the first slot. Its clients are named by entry number
    // and member number, 4_1 to 4_3.
    ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(0), 3));
    GClientNode* head = clientNamed("4_1");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getFollower(), clientNamed("4_2"));
    ASSERT_NE(clientNamed("4_2"), nullptr);
    EXPECT_EQ(clientNamed("4_2")->getFollower(), clientNamed("4_3"));
    EXPECT_NE(clientNamed("4_3"), nullptr);
    ASSERT_EQ(slot(0)->getClients().size(), 1u) << "only the head stands on the slot";
    EXPECT_EQ(clientAt(slot(0)), "4_1");
    EXPECT_FALSE(level().getArrivalQueue().placeClients(slot(1), 3)) << "spawned already";
}

// A type without configuration leaves its entry empty, which arms the next when due; in a
// group whose first client wants nothing the level offers, the second leads. References to no
// entry (the smallest int among them) arm nothing.
TEST_F(LevelQueueTest, BadEntriesAndClientsThatDoNotEnterLetTheQueueGoOn) {
    // The log length before loading lets only the warnings of this load be searched.
    const CString log = harness->game.logText().c_str();
    load(2);
    const std::string warnings = harness->game.logText().substr(log.length());
    EXPECT_NE(warnings.find("Client queue entry 1: the client type \"Ghost\" is not configured"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(record(0).createdClients.size(), 0u);
    ASSERT_EQ(record(1).createdClients.size(), 2u);
    // Due at once, it arms the next, which comes in the same pass.
    harness->advance(1);
    EXPECT_TRUE(record(0).spawned);
    ASSERT_TRUE(record(1).spawned);
    EXPECT_EQ(clientNamed("2_1"), nullptr) << "wants nothing served here";
    EXPECT_EQ(record(1).enteredClients[0].get(), nullptr);
    EXPECT_EQ(clientAt(slot(0)), "2_2") << "the first that entered leads";
    EXPECT_EQ(record(1).enteredClients[1].get(), clientNamed("2_2"));
    // Only 2_2 entered, so one NewClient cue plays for the two spawned records.
    EXPECT_EQ(harness->trace().cueTicks("NewClient").size(), 1u);
    harness->advance(100);
    // Record 2 references no entry, so nothing ever arms it.
    EXPECT_FALSE(record(2).spawned);
}

TEST_F(LevelQueueTest, NewcomersPushTheQueueBackAFullQueueWaitsAndColoursEvenOut) {
    load(3);
    // Each that comes arms the next, which pushes it back a slot in the same pass.
    harness->advance(1);
    EXPECT_EQ(clientAt(slot(0)), "3");
    EXPECT_EQ(clientAt(slot(1)), "2");
    EXPECT_EQ(clientAt(slot(2)), "1");
    // Two blue and one red: green is the least worn of the three colours.
    EXPECT_EQ(level().getArrivalQueue().chooseColor(0), 3);
    EXPECT_EQ(level().getArrivalQueue().chooseColor(5), 5);

    harness->advance(10);
    // Armed at 0 but held back because all three slots are taken. Moving client 3 to a pad frees
    // the front slot for entry 4.
    EXPECT_FALSE(record(3).spawned) << "the queue is full";
    EXPECT_EQ(record(3).countdown, 0);
    clientNamed("3")->moveToLocation(findLocation("DancePad1"));
    harness->advance(1);
    ASSERT_TRUE(record(3).spawned);
    EXPECT_EQ(clientAt(slot(0)), "4");
    EXPECT_EQ(clientAt(slot(1)), "2");
    EXPECT_EQ(clientAt(slot(2)), "1");
    EXPECT_EQ(clientNamed("4")->getColor(), 3);
}

// Clients 1_1, 1_2 and 2 are all Low at 3.5. One heart each brings them to 4.499; record 2 was
// never placed.
TEST_F(LevelQueueTest, TheQueueBoxCheersEveryWaitingGroupUp) {
    load(4);
    ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(0), 0));
    ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(1), 1));
    EXPECT_TRUE(level().queueBoxAction(findLocation("Desk"), 1));
    for (const char* name : {"1_1", "1_2", "2"})
        EXPECT_FLOAT_EQ(clientNamed(name)->getHearts(), 4.499f) << name;
    harness->advance(1);
    EXPECT_EQ(harness->trace().cueTicks("QueueBoxAction").size(), 1u);
}

TEST_F(LevelQueueTest, ABoomboxHeartFliesToTheSaddestClient) {
    load(4);
    GLocationNode* boombox = findLocation("Boombox");
    // Fails while no client stands at a location, and nothing is spent.
    EXPECT_FALSE(level().giveBoomboxHeart(boombox, 1)) << "nobody at a location";
    ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(0), 0));
    ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(1), 2));
    // 1_1 (Low, 3.5) and 3 (Dancer, 4.999) end up on the pads. The heart must pick 1_1 as the one
    // with fewer hearts.
    clientNamed("1_1")->setFollower(nullptr);
    clientNamed("1_1")->moveToLocation(findLocation("DancePad1"));
    clientNamed("3")->moveToLocation(findLocation("DancePad2"));
    harness->advance(1);
    auto* hearts = static_cast<GBoomboxHeartsEffectNode*>(
        boombox->getTemplateRoot()->findChild(named("Hearts"), 1));
    ASSERT_NE(hearts, nullptr);
    ASSERT_EQ(hearts->getObjects().size(), 4u);

    ASSERT_TRUE(level().giveBoomboxHeart(boombox, 1));
    GClientNode* sad = clientNamed("1_1");
    EXPECT_FLOAT_EQ(sad->getHearts(), 4.499f);
    EXPECT_FLOAT_EQ(clientNamed("3")->getHearts(), 4.999f);
    // One of the four circling hearts is used up; the flying one is a magnet node in
    // EffectsHolder.
    EXPECT_EQ(hearts->getObjects().size(), 3u);
    BaseNode* effects = level().getEffectsHolder();
    ASSERT_EQ(effects->getChildCount(), 1u);
    auto* magnet = static_cast<GMagnetMovableNode*>(effects->getChild(0));
    ASSERT_TRUE(magnet->isKindOf(GMagnetMovableNode::kTypeId));
    // The magnet aims at the heart icon for 3.5 + 1, the icon the new heart fills.
    EXPECT_EQ(magnet->getTarget(), sad->getLook().getHeartIcon(3.5f + 1));
    EXPECT_EQ(magnet->getVelocity().y, -400);
    // Hearts stay frozen and shown while the heart flies. Both are released once advanceUntil sees
    // the magnet gone.
    EXPECT_TRUE(sad->getLook().areHeartsFrozen());
    EXPECT_TRUE(sad->getLook().keepsHeartsShown());

    advanceUntil(500, [&] { return effects->getChildCount() == 0; });
    EXPECT_EQ(effects->getChildCount(), 0u);
    EXPECT_FALSE(sad->getLook().areHeartsFrozen());
    EXPECT_FALSE(sad->getLook().keepsHeartsShown());
    EXPECT_EQ(harness->trace().cueTicks("BoomboxAction").size(), 1u);
}

// A staff member fetching at the queue box, the megaphone or the boombox carries nothing away:
// the item acts on the level at once. The queue holds a pair, one client dances.
TEST_F(LevelQueueTest, StaffTakingItemsThatActOnTheLevelCheerClientsUp) {
    // Expected heart gains for the queued pair and for the dancer, and the cues that must play
    // exactly once. Any cue not listed must not play.
    struct Case {
        const char* location;
        bool seated;
        float queuedGain;
        float seatedGain;
        std::vector<const char*> cues;
    };
    // QueueBox cheers both the queue and the dancer, Megaphone only the queue, and Boombox only
    // clients at a location. With nobody at a location, the boombox does nothing.
    const Case cases[] = {
        {"QueueBox", true, 1, 1, {"QueueBoxAction", "BoomboxAction", "ItemTaken"}},
        {"Megaphone", true, 1, 0, {"QueueBoxAction", "ItemTaken"}},
        {"Boombox", true, 0, 1, {"BoomboxAction", "ItemTaken"}},
        {"Boombox", false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location) + (c.seated ? "" : ", nobody at a location"));
        load(4);
        ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(0), 0));
        ASSERT_TRUE(level().getArrivalQueue().placeClients(slot(1), 1));
        GClientNode* dancer = clientNamed("2");
        if (c.seated)
            dancer->moveToLocation(findLocation("DancePad1"));
        // Both pair members are Low, so one baseline serves 1_1 and 1_2.
        const float queued = clientNamed("1_2")->getHearts();
        const float seated = dancer->getHearts();
        GStaffNode* staff = hire();
        staff->enqueueTask(findLocation(c.location), CNameId(), GStaffNode::kTaskFetch);
        // Added hearts land just below the half or whole heart.
        EXPECT_NEAR(clientNamed("1_1")->getHearts(), queued + c.queuedGain, 0.002);
        EXPECT_NEAR(clientNamed("1_2")->getHearts(), queued + c.queuedGain, 0.002);
        EXPECT_NEAR(dancer->getHearts(), seated + c.seatedGain, 0.002);
        // A fetch at these locations leaves every carried slot empty.
        for (const CNameId hand : staff->getCarried())
            EXPECT_EQ(hand, CNameId());
        harness->advance(1);
        // Checks each of the three cues both ways: played once when listed, not at all otherwise.
        for (const char* cue : {"QueueBoxAction", "BoomboxAction", "ItemTaken"}) {
            const bool played =
                std::find(c.cues.begin(), c.cues.end(), std::string(cue)) != c.cues.end();
            EXPECT_EQ(cueCount(cue), played ? 1u : 0u) << cue;
        }
        // An exclusive cue still playing would not start again in the next case.
        const CSoundPlayer& sound = *harness->game.engine().getSoundPlayer();
        // Waits up to 500 frames for QueueBoxAction to stop, so the next case can hear it again.
        advanceUntil(500, [&] { return !sound.isCuePlaying(named("QueueBoxAction")); });
    }
}

// The level arms the entries that watch a client from the client's own events, and forgets a
// client that leaves, unless the tutorial drives the queue.
TEST_F(LevelQueueTest, ClientEventsArmEntriesUnlessTheTutorialDrivesTheQueue) {
    const CRefPointer<CRefCounted> script(new CRefCounted());
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        load(1);
        // 151 frames spawn the first entry, as traced in the first test.
        harness->advance(151);
        ASSERT_TRUE(record(0).spawned);
        // Passing nullptr when tutorial is false; releaseTutorial below runs in both cases.
        level().holdForTutorial(tutorial ? script.get() : nullptr);
        GClientNode* first = clientNamed("1");
        first->moveToLocation(findLocation("DancePad1"));
        // Ending Dance arms entry 3 at its 500 ms unless the tutorial holds the queue.
        const CRefPointer<CEvent> ended(new GClientSpeedUpEvent(first, named("Dance")));
        EXPECT_TRUE(level().OnEvent(*ended));
        EXPECT_EQ(record(2).countdown, tutorial ? -1 : 500);
        const CRefPointer<CEvent> left(new GClientLeaveEvent(first));
        EXPECT_FALSE(level().OnEvent(*left)) << "the screen sees it too";
        // Leaving clears the client from its record only outside the tutorial. The served count is
        // 1 either way.
        EXPECT_EQ(record(0).enteredClients[0].get() == nullptr, !tutorial);
        EXPECT_EQ(level().getServedClients(), 1);
        level().releaseTutorial(script.get());
    }
}

} // namespace
