/*
 * Tests saving and restoring a running level: Control+S writes "save.dat" as UTF-16 and Control+L
 * rebuilds the level from it. SavedLevelTest shares one harness across the suite, built once from
 * hand-written configuration files. Its buildFixtureState sets up a known state that tests save,
 * edit as text, write back and restore. They then check the restored objects, and often that a
 * second save matches the edited text. Other tests cover locales, values out of range, bad group
 * links, failed or cut-off writes, leftover temporary files and files cut short. Separate fixtures
 * replay level 1 of the game's content and a level with machines.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/io/ProfileManager.h"
#include "game/app/GameApplication.h"
#include "game/level/LevelSaveCodec.h"
#include "headless/io/ScopedEnvironment.h"
#include "io/FileSizeLimit.h"
#include "tests/game/level/FixtureClientTest.h"
#include "tests/game/level/FixtureMachineTest.h"
#include "tests/game/level/LevelOnePlayer.h"

// The saved level: Control+S writes the running level to "save.dat", Control+L builds the level
// again and restores it from there. A small level of the tests' own in setting 3 (a queue of
// three entries, the last a pair whose second client cannot enter; the hero; the table 600 to
// the right),
// level 1 of the game's content, and files edited by hand.
namespace {

using namespace fixture_clients;

// The first two entries wait 100000 ms. The tests read that countdown back, after 75 steps as
// 100000 - 75 * 20 = 98500.
const char kQueueLevels[] =
    "<LevelsConfiguration><Level><SettingIndex Value=\"3\"/><LevelTime Value=\"600\"/>"
    "<TargetMoney Value=\"1000\"/><ClientsQueue>"
    "<Client Name=\"Dancer\" Time=\"100000\" WishLists=\"Dance\" Colors=\"1\"/>"
    "<Client Name=\"Dancer\" Time=\"100000\" WishLists=\"Dance\" Colors=\"2\"/>"
    "<Pair CI=\"Dancer\" AT=\"0\"><Client C=\"1\"><Order Res=\"Dance\"/></Client>"
    "<Client C=\"2\"><Order Res=\"Nowhere\"/></Client></Pair>"
    "</ClientsQueue></Level></LevelsConfiguration>";

// Every location stands at x 0 except the table at 600, which gives the hero a walk to be saved
// mid-way.
std::string savedLevelScene() {
    std::string locations;
    for (const char* name : {"DancePad1", "DancePad2", "Desk"})
        locations += located(name, 0);
    locations += located("Table", 600);
    return "<SceneNode Type=\"SceneNode\" ClassOverride=\"GGameLevelScene\">" +
           nodeNamed("BaseNode", "Bg") +
           nodeNamed("ControlNode", "AppearLocations", located("Hero", 0) + located("Queue1", 0)) +
           nodeNamed("ControlNode", "CharactersNode") +
           nodeNamed("ControlNode", "LocationsNode", locations) +
           nodeNamed("BaseNode", "EffectsHolder") + "</SceneNode>";
}

// The prefix test gives both dance pads the type "Pad"; "Desk" and "Table" keep their own names as
// type. Every price is zero.
std::string savedLevelUpgrades() {
    std::string slots;
    for (const char* slot : {"DancePad1", "DancePad2", "Desk", "Table"})
        slots += std::string("<U Name=\"") + slot + "\" Type=\"" +
                 (std::string(slot).rfind("DancePad", 0) == 0 ? "Pad" : slot) + "\" Price=\"0\"/>";
    return "<Upgrades><Level Index=\"1\"><Locations>" + slots +
           "</Locations><Staff><U Name=\"Hero\" Type=\"Hero1\" Price=\"0\"/></Staff><Env></Env>"
           "</Level></Upgrades>";
}

// The pad shows its colour streak.
std::string savedLevelTemplates() {
    // Inserts the ColorMatch indicator right after the properties of the first template whose
    // value is "Pad", so both pads get a text that can show "x3".
    std::string collection = templates();
    const std::string pad = "Value=\"Pad\"/></Properties>";
    collection.insert(
        collection.find(pad) + pad.size(),
        nodeNamed("BaseNode", "Indicators",
                  nodeNamed("BaseNode", "ColorMatch", nodeNamed("TextNode", "Text"))));
    return collection;
}

// "save.dat" is UTF-16 text of ASCII characters: read and written a byte in two.
std::string readUtf16(const std::filesystem::path& path) {
    // Skips the two-byte byte-order mark, then keeps the low byte of each two-byte unit and drops
    // a trailing odd byte. For example, FF FE 3C 00 53 00 gives "<S".
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i];
    return text;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// The bytes of the text as the game writes it: a byte-order mark, then little-endian units.
std::string utf16Bytes(const std::string& text) {
    // Braces build a two-character string, c then a zero byte, which is the inverse of readUtf16
    // for ASCII text.
    std::string bytes = "\xFF\xFE";
    for (const char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

void writeUtf16(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << utf16Bytes(text);
}

// The first "from" after the anchor.
void replace(std::string& text, const std::string& from, const std::string& to,
             const std::string& anchor = "") {
    // An empty anchor finds position 0, so the search starts at the top. A missing anchor or
    // target gives npos, and the assertion then ends the calling function.
    const size_t at = text.find(from, text.find(anchor));
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::filesystem::path savePathOf(const LevelHarness& harness) {
    return std::filesystem::path(CString(harness.userDataFolder().c_str()).c_str()) / "save.dat";
}

// Control+S, and the file it wrote.
std::string saveTextOf(LevelHarness& harness) {
    // Reads the file only after the shortcut has written it.
    harness.typeWithControl('S');
    return readUtf16(savePathOf(harness));
}

class SavedLevelTest : public FixtureClientTest {
protected:
    // Runs once for the whole suite: the configuration files must be written before start() so the
    // level is built from them.
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->write("levels/common/LevelConfigs.xml", kQueueLevels);
        harness->write("levels/common/LocationConfigs.xml", locationConfigs());
        harness->write("levels/common/ResourceConfigs.xml", resourceConfigs());
        const std::string look = "<TemplateName Value=\"Dancer\"/>";
        // Both client types use the "Dancer" template.
        harness->write("levels/common/ClientConfigs.xml",
                       "<ObjectConfigurations>" + client("Dancer", "4.999", "0", "-1", look) +
                           client("Low", "3.5", "0", "-1", look) + "</ObjectConfigurations>");
        harness->write("levels/common/ClientWishListConfigs.xml",
                       "<ObjectConfigurations><ClientWishList Name=\"Dance\">"
                       "<Resource Name=\"Dance\"/></ClientWishList></ObjectConfigurations>");
        harness->write("levels/common/StaffConfigs.xml", kStaffConfigs);
        harness->write("levels/setting3/Level.qscn", savedLevelScene());
        harness->write("levels/setting3/TemplateCollection.qscn", savedLevelTemplates());
        harness->write("levels/setting3/Upgrades.xml", savedLevelUpgrades());
        ASSERT_TRUE(harness->start());
    }

    void SetUp() override {
        // The flag is raised for each test and lowered in TearDown so it does not reach other
        // suites.
        developerMode = true;
        // Removes any save left by an earlier test; the Control+L test relies on there being no
        // file.
        std::filesystem::remove(savePath());
        FixtureClientTest::SetUp();
    }
    void TearDown() override { developerMode = false; }

    static std::filesystem::path savePath() { return savePathOf(*harness); }
    static std::string saveText() { return saveTextOf(*harness); }
    // Saved, edited, and restored into the level built again.
    static void restore(const std::function<void(std::string&)>& edit = nullptr) {
        std::string text = saveText();
        if (edit) {
            edit(text);
            writeUtf16(savePath(), text);
        }
        harness->typeWithControl('L');
    }

    static GLocationNode* location(const char* name) { return findLocation(name); }
    static GClientNode* clientNamed(const char* name) { return level().findClient(named(name)); }
    // Counts only children that are clients, so the hero and other characters are left out.
    static int32_t clientCount() {
        int32_t count = 0;
        for (uint32_t i = 0; i < characters().getChildCount(); ++i)
            count += asGClientNode(characters().getChild(i)) != nullptr ? 1 : 0;
        return count;
    }

    // The fixture state: the pair of entry 3 entered (its second client could not), a dancer
    // 1500 ms into its dance on pad 1 with a water to ask for, pad 2 on a streak of three, the
    // hero 100 ms on its way to the table, and 12 earned.
    static void buildFixtureState() {
        ASSERT_TRUE(level().getArrivalQueue().placeClients(level().getQueueSlots()[0].get(), 2));
        GClientNode* dancer =
            spawn("Low", wishes({{{"Dance", {item("Water", 0, 9000)}}}}), "C1", "Dancer");
        dancer->addHearts(-1);
        dancer->moveToLocation(location("DancePad1"));
        // Three matching colours in a row make a streak of three, shown as "x3" after a restore.
        for (int32_t i = 0; i < 3; ++i)
            location("DancePad2")->setColor(3);
        // The 12.5 added to check-out is saved as the first entry of the money list,
        // "12;0;0;0;0;0".
        level().getMoneyLedger().add(12.5f, MoneyComponent::CheckOut, CVector3d(), CStringW());
        GHeroNode* hero = level().getHero();
        // 70 steps, then the task, then 5 more: 75 steps of 20 ms each give the saved elapsed time
        // of 1500, and the hero is 5 steps, or 100 ms, into its walk.
        harness->advance(70);
        hero->enqueueTask(location("Table"), CNameId(), GStaffNode::kTaskGoTo);
        harness->advance(5);
    }
};

TEST_F(SavedLevelTest, TheFixtureStateIsSavedAsTheGoldenFileWhateverTheLocale) {
    buildFixtureState();
    const std::filesystem::path golden =
        std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/game/level/SavedLevelGolden.xml";
    const std::string written = saveText();
    // With the variable set, the golden file is rewritten from this run before the comparison, so
    // that run passes by design.
    if (std::getenv("VANTOR_UPDATE_GOLDENS"))
        std::ofstream(golden, std::ios::binary) << written;
    std::ifstream file(golden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(written, expected);
    // Compares raw bytes, so the byte-order mark and zero high bytes that readUtf16 drops are
    // checked as well.
    EXPECT_TRUE(readBytes(savePath()) == utf16Bytes(expected)) << "byte for byte";
    // The build makes a comma-decimal locale of its own below the folder the tests run in.
    const std::string locales = std::filesystem::absolute("tests/locale").string();
    const ScopedEnvironment localePath("LOCPATH", locales.c_str());
    // Uses the first locale name setlocale accepts and skips the test if neither is installed; a
    // comma-decimal locale must not change the written numbers.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr)
            continue;
        const std::string commaText = saveText();
        // Goes back to "C" before the check, so a failed expectation still leaves the process in
        // the C locale.
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(commaText, expected) << name;
        return;
    }
    GTEST_SKIP() << "no comma-decimal locale installed";
}

// Each case reloads level 1, builds its state, saves, optionally edits, restores and checks;
// SCOPED_TRACE labels failures with the case name.
TEST_F(SavedLevelTest, TheCasesOfTheFormatAreRestored) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::function<void(std::string&)> edit;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"hearts of a client and of the level", [] { buildFixtureState(); },
         [](std::string& text) {
             // The level's Hearts comes first in the text, so the first replace hits it; the
             // second changes the client's 2.499.
             replace(text, "<Hearts Value=\"0.000000\" />", "<Hearts Value=\"17.000000\" />");
             replace(text, "<Hearts Value=\"2.499000\" />", "<Hearts Value=\"2.500000\" />");
         },
         [] {
             EXPECT_EQ(level().getHeartsTotal(), 17.0f);
             EXPECT_EQ(clientNamed("C1")->getHearts(), 2.5f);
         }},
        {"a client served for 1500 ms plays its service again", [] { buildFixtureState(); },
         [](std::string& text) {
             replace(text, "<ClientState Value=\"5\" />", "<ClientState Value=\"4\" />");
         },
         [] {
             GClientNode* dancer = clientNamed("C1");
             EXPECT_EQ(dancer->getClientState(), GClientNode::kStateServedByStaff);
             EXPECT_EQ(dancer->getClientStateTime(), 1500);
             // The prefix test accepts any playing animation whose name starts with "Dance".
             EXPECT_EQ(std::string(dancer->getAnimations().getPlayingAnimation().toString().c_str())
                           .rfind("Dance", 0),
                       0u);
             EXPECT_EQ(dancer->getLocation(), location("DancePad1"));
         }},
        {"a record with a client that entered and one that did not", [] { buildFixtureState(); },
         nullptr,
         [] {
             // Record 2 is the pair: its first client entered as "3_1", and its second slot stays
             // null because that client never entered.
             const GArrivalQueue::SpawnRecord& record = level().getArrivalQueue().getRecords()[2];
             EXPECT_TRUE(record.spawned);
             ASSERT_EQ(record.enteredClients.size(), 2u);
             EXPECT_EQ(record.enteredClients[0].get(), clientNamed("3_1"));
             EXPECT_EQ(record.enteredClients[1].get(), nullptr);
             // 100000 - 75 * 20 = 98500 ms left on the first entry after the 75 steps of the
             // fixture state.
             EXPECT_EQ(level().getArrivalQueue().getRecords()[0].countdown, 100000 - 75 * 20);
             EXPECT_EQ(clientNamed("3_1")->getLocation(), level().getQueueSlots()[0].get());
         }},
        {"a staff member saved walking walks again",
         [] {
             buildFixtureState();
             ASSERT_EQ(level().getHero()->getStaffState(), GStaffNode::kStateWalking);
         },
         nullptr,
         [] {
             GHeroNode* hero = level().getHero();
             EXPECT_EQ(hero->getStaffState(), GStaffNode::kStateWalking);
             EXPECT_TRUE(hero->isWalking());
             EXPECT_EQ(hero->getLocation(), location("Table"));
             // A hundred more steps finish the restored walk exactly at the table's x.
             harness->advance(100);
             EXPECT_FALSE(hero->isWalking());
             EXPECT_EQ(hero->getPosition().x, location("Table")->getPosition().x);
         }},
        {"a colour streak of three shows x3", [] { buildFixtureState(); }, nullptr,
         [] {
             GLocationNode* pad = location("DancePad2");
             EXPECT_EQ(pad->getColorMatchCount(), 3);
             auto* text =
                 static_cast<TextNode*>(pad->getColorMatchIndicator()->findChild(named("Text"), 1));
             EXPECT_EQ(std::u16string(text->getText().c_str()), u"x3");
         }},
        {"a level without clients", [] {}, nullptr, [] { EXPECT_EQ(clientCount(), 0); }},
    };
    // load(1) runs before each case so no state carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(1);
        c.build();
        restore(c.edit);
        c.check();
    }
}

// Each value of the level's own, set apart from what the fixture state holds, is read back
// into the level and written again as it was.
TEST_F(SavedLevelTest, EveryValueOfTheLevelGoesThroughTheFileAndBack) {
    struct Case {
        const char* saved;
        const char* edited;
        std::function<bool()> restored;
    };
    // The money list follows the order the checks read: the second entry is ColorMatch (23), the
    // fifth Recycling (-5) and the sixth Other (67).
    const Case cases[] = {
        {"<WasClosed Value=\"0\" />", "<WasClosed Value=\"1\" />",
         [] { return level().isClosed(); }},
        {"<ServedClients Value=\"0\" />", "<ServedClients Value=\"4\" />",
         [] { return level().getServedClients() == 4; }},
        {"<LostClients Value=\"0\" />", "<LostClients Value=\"3\" />",
         [] { return level().getLostClients() == 3; }},
        {"<Money Value=\"12;0;0;0;0;0\" />", "<Money Value=\"12;23;34;45;-5;67\" />",
         [] {
             return level().getMoneyLedger().get(MoneyComponent::ColorMatch) == 23 &&
                    level().getMoneyLedger().get(MoneyComponent::Recycling) == -5 &&
                    level().getMoneyLedger().get(MoneyComponent::Other) == 67;
         }},
        {"<Hearts Value=\"0.000000\" />", "<Hearts Value=\"9.000000\" />",
         [] { return level().getHeartsTotal() == 9; }},
        {"<ElapsedTime Value=\"1500\" />", "<ElapsedTime Value=\"2500\" />",
         [] { return level().getElapsedMs() == 2500; }},
        {"<C WasInGame=\"0\" TimeBeforeInGame=\"98500\"",
         "<C WasInGame=\"1\" TimeBeforeInGame=\"7\"",
         [] {
             const GArrivalQueue::SpawnRecord& record = level().getArrivalQueue().getRecords()[0];
             return record.spawned && record.countdown == 7;
         }},
        {"<ChainType Value=\"\" />", "<ChainType Value=\"Dance\" />",
         [] { return level().getMoneyLedger().getChainType() == named("Dance"); }},
        {"<ChainSize Value=\"0\" />", "<ChainSize Value=\"3\" />",
         [] { return level().getMoneyLedger().getChainSize() == 3; }},
    };
    buildFixtureState();
    std::string text = saveText();
    // All edits go into one file, so the values are restored together.
    for (const Case& c : cases)
        replace(text, c.saved, c.edited);
    writeUtf16(savePath(), text);
    harness->typeWithControl('L');
    for (const Case& c : cases)
        EXPECT_TRUE(c.restored()) << c.edited;
    // The second save must match the edited text exactly, which proves each value is written back
    // as it was read.
    EXPECT_EQ(saveText(), text);
}

// Each element of a client set apart from what the fixture state holds, the optional ones
// added: read back into the client made afresh and written again byte for byte.
TEST_F(SavedLevelTest, EveryValueOfAClientGoesThroughTheFileAndBack) {
    struct Case {
        const char* saved;
        const char* edited;
        std::function<bool(const GClientNode&)> restored;
    };
    // Every replace is anchored at C1's element, so the level's own Money and Hearts elements
    // earlier in the file are left untouched.
    const Case cases[] = {
        {"<Color Value=\"0\" />", "<Color Value=\"2\" />",
         [](const GClientNode& c) { return c.getColor() == 2; }},
        {"<ClientStateTime Value=\"1500\" />", "<ClientStateTime Value=\"1700\" />",
         [](const GClientNode& c) { return c.getClientStateTime() == 1700; }},
        {"<VisitedLocationCount Value=\"1\" />",
         "<Staff Value=\"Hero\" />\r\n\t\t\t<VisitedLocationCount Value=\"3\" />\r\n"
         "\t\t\t<ParentLinker Value=\"3_1\" />\r\n\t\t\t<SingleClient Value=\"1;0\" />",
         [](const GClientNode& c) {
             // The added optional elements link C1 to the hero and to "3_1". SingleClient "1;0"
             // resolves to entry 1, client 0 of the arrival queue.
             return c.getStaff() == level().getHero() && c.getVisitedLocationCount() == 3 &&
                    c.getParentLinker() == clientNamed("3_1") &&
                    c.getQueuedClient() == &level().getArrivalQueue().entries()[1].clients[0];
         }},
        {"<CurrentOrderTime Value=\"1500.000000\" />", "<CurrentOrderTime Value=\"1600.000000\" />",
         [](const GClientNode& c) { return c.getChosenLeaf()->orderTime == 1600; }},
        {"<AdditionalItemRequests CurrentAdditionalItemIndex=\"-1\" />",
         "<AdditionalItemRequests CurrentAdditionalItemIndex=\"1\">\r\n"
         "\t\t\t\t<I Name=\"Water\" Time=\"900\" />\r\n\t\t\t\t<I Name=\"Towel\" Time=\"1200\" "
         "/>\r\n"
         "\t\t\t</AdditionalItemRequests>",
         [](const GClientNode& c) {
             // Index 1 with two requests selects "Towel", the second one.
             return c.getItemRequests().size() == 2 && c.getCurrentItemRequest() == 1 &&
                    c.getItemRequests()[1].resource == named("Towel") &&
                    c.getItemRequests()[1].time == 1200;
         }},
        {"<Money Value=\"0.000000\" />", "<Money Value=\"42.500000\" />",
         [](const GClientNode& c) { return c.getMoney() == 42.5f; }},
        {"<Hearts Value=\"2.499000\" />", "<Hearts Value=\"3.250000\" />",
         [](const GClientNode& c) { return c.getHearts() == 3.25f; }},
        {"<TotalStaffServeTime Value=\"0\" />", "<TotalStaffServeTime Value=\"300\" />",
         [](const GClientNode& c) { return c.getTotalStaffServeTime() == 300; }},
        {"<AdditionalStaffTime Value=\"0\" />", "<AdditionalStaffTime Value=\"200\" />",
         [](const GClientNode&) { return true; }},
        {"<ServingSpeedMul Value=\"1.000000\" />", "<ServingSpeedMul Value=\"1.500000\" />",
         [](const GClientNode& c) { return c.getServingSpeedMul() == 1.5f; }},
    };
    // AdditionalStaffTime has no getter check; only the byte-for-byte comparison at the end proves
    // it.
    buildFixtureState();
    std::string text = saveText();
    for (const Case& c : cases)
        replace(text, c.saved, c.edited, "<Client Name=\"C1\"");
    writeUtf16(savePath(), text);
    harness->typeWithControl('L');
    const GClientNode* dancer = clientNamed("C1");
    ASSERT_NE(dancer, nullptr);
    for (const Case& c : cases)
        EXPECT_TRUE(c.restored(*dancer)) << c.edited;
    EXPECT_EQ(saveText(), text);
}

TEST_F(SavedLevelTest, AClientOfAQueueRecordElsewhereIsWrittenAtMinusOne) {
    // The client points at a queued client outside every record, so its place is saved as "-1;0",
    // and the restored client is written without SingleClient.
    static GQueuedClient elsewhere;
    spawn("Dancer", wishes({{{"Dance"}}}), "C1", "Dancer", &elsewhere);
    const std::string first = saveText();
    EXPECT_NE(first.find("<SingleClient Value=\"-1;0\" />"), std::string::npos);
    harness->typeWithControl('L');
    EXPECT_EQ(saveText().find("SingleClient"), std::string::npos) << "restored without a record";
}

TEST_F(SavedLevelTest, ALevelWithoutClientsOrHeroWritesEmptyLists) {
    // An unknown hero name leaves the level without a hero, and the save still writes empty Staff
    // and Clients elements.
    level().createHero(named("Nobody"));
    ASSERT_EQ(level().getHero(), nullptr);
    const std::string text = saveText();
    EXPECT_NE(text.find("\t<Staff>\r\n\t</Staff>\r\n\t<Clients>\r\n\t</Clients>"),
              std::string::npos);
}

TEST_F(SavedLevelTest, ControlLWithoutAFileStartsTheLevelAndClearsTheFlag) {
    // SetUp removed "save.dat", so this load finds no file.
    harness->typeWithControl('L');
    EXPECT_FALSE(harness->game.player().getBool("Cheat_LoadAfterRestart"));
    EXPECT_EQ(level().getArrivalQueue().getRecords()[0].countdown, 100000)
        << "the queue is armed as usual";
    EXPECT_EQ(clientCount(), 0);
}

// Each edited value is outside its range or list. The checks expect indices reset to -1, an
// unknown state refused, values clamped to 5 hearts, -1000000 money and a speed of 1000, and
// surplus entries dropped. A task naming no location is dropped, and an unknown location state is
// refused.
TEST_F(SavedLevelTest, UntrustedValuesAreKeptWithinTheirLists) {
    buildFixtureState();
    restore([](std::string& text) {
        const std::string dancer = "<Client Name=\"C1\"";
        replace(text, "<CurrentOrderIndex Value=\"0\" />", "<CurrentOrderIndex Value=\"-7\" />",
                dancer);
        replace(text, "CurrentAdditionalItemIndex=\"-1\"", "CurrentAdditionalItemIndex=\"4\"",
                dancer);
        replace(text, "<ClientState Value=\"5\" />", "<ClientState Value=\"42\" />", dancer);
        replace(text, "<Hearts Value=\"2.499000\" />", "<Hearts Value=\"99\" />", dancer);
        replace(text, "<Money Value=\"0.000000\" />", "<Money Value=\"-5e9\" />", dancer);
        replace(text, "<ServingSpeedMul Value=\"1.000000\" />",
                "<ServingSpeedMul Value=\"5000\" />", dancer);
        replace(text, "Clients=\"3_1;None\"", "Clients=\"3_1;None;C1;C1;C1\"");
        replace(text, "<CarriedResources Value=\";\" />",
                "<CarriedResources Value=\"Water;Towel;Speed\" />");
        replace(text, "<LocationState Value=\"2\" />", "<LocationState Value=\"99\" />");
        replace(text, "Location=\"Table\"", "Location=\"Nowhere\"");
    });
    GClientNode* dancer = clientNamed("C1");
    EXPECT_EQ(dancer->getCurrentOrderIndex(), -1);
    EXPECT_EQ(dancer->getCurrentItemRequest(), -1);
    EXPECT_EQ(dancer->getClientState(), GClientNode::kStateNone) << "refused";
    EXPECT_EQ(dancer->getHearts(), 5.0f);
    EXPECT_EQ(dancer->getMoney(), -1000000.0f);
    EXPECT_EQ(dancer->getServingSpeedMul(), 1000.0f);
    EXPECT_EQ(level().getArrivalQueue().getRecords()[2].enteredClients.size(), 2u);
    GHeroNode* hero = level().getHero();
    EXPECT_EQ(hero->getCarried().size(), 2u);
    EXPECT_EQ(hero->getCarried()[0], named("Water"));
    EXPECT_EQ(hero->getCarried()[1], named("Towel"));
    EXPECT_EQ(hero->getTasks().size(), 0u) << "its task names no location";
    EXPECT_EQ(hero->getStaffState(), GStaffNode::kStateIdle);
    EXPECT_EQ(location("DancePad1")->getState(), GLocationNode::kStateReady) << "refused";
    // Runs ten steps on the restored values.
    harness->advance(10);
}

TEST_F(SavedLevelTest, HandsWithoutANameAreEmpty) {
    restore([](std::string& text) {
        // A single name fills the first hand, and the second hand comes back empty but still
        // counted.
        replace(text, "<CarriedResources Value=\";\" />", "<CarriedResources Value=\"Water\" />");
    });
    const CArray<CNameId>& carried = level().getHero()->getCarried();
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0], named("Water"));
    EXPECT_EQ(carried[1], CNameId());
}

TEST_F(SavedLevelTest, LinksThatWouldBreakAGroupAreRefused) {
    GClientNode* a = spawn("Dancer", wishes({{{"Dance"}}}), "A", "Dancer");
    GClientNode* b = spawn("Dancer", wishes({{{"Dance"}}}), "B", "Dancer");
    spawn("Dancer", wishes({{{"Dance"}}}), "C", "Dancer");
    a->setFollower(b);
    restore([](std::string& text) {
        // A follows itself; C takes B's place behind A.
        replace(text, "<Client Name=\"A\" Type=\"Dancer\">\r\n",
                "<Client Name=\"A\" Type=\"Dancer\">\r\n<ParentLinker Value=\"A\"/>\r\n");
        replace(text, "<Client Name=\"C\" Type=\"Dancer\">\r\n",
                "<Client Name=\"C\" Type=\"Dancer\">\r\n<ParentLinker Value=\"A\"/>\r\n");
    });
    EXPECT_EQ(clientNamed("A")->getParentLinker(), nullptr);
    EXPECT_EQ(clientNamed("A")->getFollower(), clientNamed("B"));
    EXPECT_EQ(clientNamed("B")->getParentLinker(), clientNamed("A"));
    EXPECT_EQ(clientNamed("C")->getParentLinker(), nullptr);
    EXPECT_EQ(clientCount(), 3);
}

TEST_F(SavedLevelTest, TheEarnedMoneyIsRestoredWithTheMoneyShown) {
    // The 200 steps after adding and after restoring let the shown money catch up; the check makes
    // sure the earned 40 is not reset.
    level().getMoneyLedger().add(40, MoneyComponent::ColorMatch, CVector3d(), CStringW());
    harness->advance(200);
    ASSERT_EQ(level().getMoneyLedger().get(MoneyComponent::ColorMatch), 40);
    restore();
    harness->advance(200);
    EXPECT_EQ(level().getMoneyLedger().get(MoneyComponent::ColorMatch), 40)
        << "does not run back to nothing";
}

TEST_F(SavedLevelTest, AFailedSaveIsLogged) {
    // A folder that does not exist makes the write fail, and the failure must reach the problem
    // log.
    EXPECT_FALSE(GLevelSaveCodec(level()).writeSaveFile(u"/nonexistent-folder"));
    EXPECT_NE(harness->game.logProblems().find("Could not save the level"), std::string::npos);
}

// As on a full disk: a write fails on the way (half the size), or the bytes still buffered
// fail when the file is closed (100 short). The old file stays, and no new one beside it.
TEST_F(SavedLevelTest, ASaveTheDiskCannotHoldFailsAndKeepsTheOldFile) {
    buildFixtureState();
    saveText();
    const std::string old = readBytes(savePath());
    const std::filesystem::path folder = savePath().parent_path();
    // The first limit fails a write part-way, and the second fails only on close. Each run must
    // report failure, log it, keep the old bytes and leave no file whose name starts with "new".
    for (const size_t limit : {old.size() / 2, old.size() - 100}) {
        const LimitedFileSizeRun run = runWithFileSizeLimit(limit, [] {
            return GLevelSaveCodec(level()).writeSaveFile(harness->userDataFolder());
        });
        EXPECT_TRUE(run.exited) << limit;
        EXPECT_FALSE(run.answer) << limit;
        EXPECT_NE(run.output.find("ERR: Could not save the level to "), std::string::npos)
            << run.output;
        EXPECT_TRUE(readBytes(savePath()) == old) << limit;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind("new", 0), 0u) << entry.path();
    }
}

// Saves cut off before their rename leave their new files: the next save removes those, and
// only those.
TEST_F(SavedLevelTest, TheNextSaveRemovesTheNewFilesOfSavesCutOff) {
    // Only "new" followed by exactly six digits counts as a leftover; five or seven digits, a
    // trailing letter or "news" must survive.
    const std::filesystem::path folder = savePath().parent_path();
    const char* const left[] = {"new000000", "new482913"};
    const char* const kept[] = {"new12345", "new1234567", "new12345x", "news123456"};
    for (const char* name : left)
        std::ofstream(folder / name) << "<SaveData>";
    for (const char* name : kept)
        std::ofstream(folder / name) << "kept";
    saveText();
    for (const char* name : left)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : kept) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
        // Removes the kept files so the shared folder is clean for later tests.
        std::filesystem::remove(folder / name);
    }
}

// A file cut anywhere before its end restores nothing of it, with one warning.
TEST_F(SavedLevelTest, AFileCutShortIsRefusedWithOneWarning) {
    spawn("Dancer", wishes({{{"Dance"}}}), "A", "Dancer");
    const std::string whole = saveText();
    ASSERT_EQ(clientCount(), 1);
    const std::string warning = "WRN: The saved level ";
    // Lengths 0, half, and 14 characters short of the end each must restore no clients.
    for (const size_t length : {size_t(0), whole.size() / 2, whole.size() - 14}) {
        writeUtf16(savePath(), whole.substr(0, length));
        const std::string before = harness->game.logProblems();
        harness->typeWithControl('L');
        // Looks only at the log added by this load.
        const std::string added = harness->game.logProblems().substr(before.size());
        EXPECT_EQ(clientCount(), 0) << length;
        EXPECT_EQ(added.find(warning), 0u) << added;
        EXPECT_NE(added.find("save.dat is cut short: not restored"), std::string::npos) << added;
        // A search from position 1 finds no second warning after the one at the start.
        EXPECT_EQ(added.find("WRN", 1), std::string::npos) << added;
    }
}

// Level 1 of the game's content, saved mid-run by the good player.
class SavedLevelOneTest : public ::testing::Test {
protected:
    // Plays level 1 for 400 steps with the player, then removes it so nothing acts between save
    // and restore.
    void SetUp() override {
        ASSERT_TRUE(harness.start());
        developerMode = true;
        ASSERT_NE(harness.loadLevel(1), nullptr);
        level_one_player::install(harness, true);
        harness.advance(400);
        harness.player = nullptr;
    }
    void TearDown() override { developerMode = false; }

    std::string saveText() { return saveTextOf(harness); }

    LevelHarness harness;
};

TEST_F(SavedLevelOneTest, ARestoredLevelSavesTheSameFileAndPlaysOnToItsEnd) {
    const std::string saved = saveText();
    float savedMoney = harness.level().getMoneyLedger().getTotal();
    EXPECT_NE(saved.find("<Client Name="), std::string::npos) << "mid-run";
    harness.typeWithControl('L');
    // The restored level must save the same text it was restored from.
    EXPECT_EQ(saveText(), saved);
    // The player is installed again after the restore and must finish the level with no less money
    // than at the save.
    level_one_player::install(harness, true);
    const LevelRun run = harness.run(30000);
    harness.player = nullptr;
    EXPECT_TRUE(run.finished);
    EXPECT_GE(harness.level().getMoneyLedger().getTotal(), savedMoney);
}

// The devices and machines keep the locations' element: a level with them is restored whole.
class SavedMachinesTest : public fixture_machines::FixtureMachineTest {
protected:
    void SetUp() override {
        developerMode = true;
        FixtureMachineTest::SetUp();
    }
    void TearDown() override { developerMode = false; }
};

TEST_F(SavedMachinesTest, ALevelWithMachinesIsRestoredWhole) {
    // A drink is used and the converter needs recharging, so the restore must bring back both
    // location states; the second save must match the first.
    findLocation("Drinks")->consumeResource(named("Drink"));
    findLocation("Converter")->setState(GLocationNode::kStateNeedsRecharge);
    harness->advance(10);
    const std::string saved = saveTextOf(*harness);
    EXPECT_NE(saved.find("<Location Name=\"Converter\">"), std::string::npos);
    harness->typeWithControl('L');
    EXPECT_EQ(findLocation("Converter")->getState(), GLocationNode::kStateNeedsRecharge);
    EXPECT_EQ(findLocation("Drinks")->getResources()[0].amount, 2.0f);
    EXPECT_EQ(saveTextOf(*harness), saved);
}

} // namespace
