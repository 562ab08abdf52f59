/*
 * Checks the shipped game configuration by reading it through the game's own loaders from the
 * content archive, mounted into a virtual file system, and cross-checks what the records name
 * against scene XML, pictures and the dictionary in the same archive. Before each test the fixture
 * mounts the archive and loads every object configuration. Each test then loads what it needs
 * itself: level lists, upgrade catalogs, tutorials, mini-game tables or path sets. Names are
 * compared with the children of scene nodes read through the content_files and scene_files
 * helpers. childNames keeps its answers in a static map for the whole run, which holds only
 * because the archive never changes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentFiles.h"
#include "content/SceneFiles.h"
#include "engine/core/Properties.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/scene/TextLayout.h"
#include "engine/video/textures/BitmapFont.h"
#include "game/config/ClientConfig.h"
#include "game/config/ClientQueue.h"
#include "game/config/ClientWishList.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/MiniGameConfigurations.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/UpgradeCatalog.h"
#include "game/config/UpgradeLevel.h"
#include "game/effects/PathSet.h"
#include "game/level/WalkGrid.h"
#include "game/tutorial/TutorialScript.h"

using namespace content_files;
using namespace scene_files;

// The configuration that the game reads, read by the game's own readers from the archive
// mounted the way the game mounts it.
namespace {

// Each test gets a fresh file system and a fresh set of object configurations. archive answers the
// raw questions (XML trees, names, existence of a file), while the game's readers go through
// files.
class ConfigurationContentTest : public ::testing::Test {
protected:
    // A failed mount stops the test here. loadFiles must return an empty collection, so every test
    // starts with all object records read.
    void SetUp() override {
        ASSERT_TRUE(files->addArchive(wide(VELMORA_CONTENT_ARCHIVE), kContentArchivePassword));
        EXPECT_EQ(objects->loadFiles(*files).size(), 0u);
    }

    // Only PlayerDifficulty is set. The tests pass 0 and 1, and the comparison further down treats
    // 0 as the hard list and 1 as the easy one.
    static CRefPointer<CProperties> playerOf(int32_t difficulty) {
        CRefPointer<CProperties> profile(new CProperties);
        profile->setInt("PlayerDifficulty", difficulty);
        return profile;
    }

    // The names of a node's children, read once for the suite: the archive stays as it is.
    std::set<std::string> childNames(const std::string& file, const std::string& path) const {
        // The map is static, so it outlives each test, and it is keyed by the (file, path) pair.
        // Each scene is parsed once however many levels or tests ask about it.
        static std::map<std::pair<std::string, std::string>, std::set<std::string>> known;
        const auto found = known.find({file, path});
        if (found != known.end())
            return found->second;
        // The entry is created before it is filled. The reference stays valid while names are
        // inserted because std::map never moves its nodes. A path that is not found leaves an
        // empty set cached.
        std::set<std::string>& names = known[{file, path}];
        const XmlElement root = archive.xml(file).root;
        // An empty path means the root's own children, as used for the template collections. When
        // findPath finds nothing, the loop runs over an empty vector.
        const XmlElement* node = path.empty() ? &root : findPath(root, path);
        for (const XmlElement* child :
             node != nullptr ? childNodes(*node) : std::vector<const XmlElement*>()) {
            names.insert(nodeName(*child));
        }
        return names;
    }

    // The check is EXPECT rather than ASSERT because gtest's ASSERT macros need a void function. A
    // failed load is reported, and the configuration is still returned for the caller to check
    // further.
    CRefPointer<LevelsConfiguration> levelsOf(int32_t difficulty) {
        CRefPointer<LevelsConfiguration> levels(new LevelsConfiguration);
        EXPECT_TRUE(levels->loadFile(*files, *playerOf(difficulty), objects.get()));
        return levels;
    }

    ContentArchive archive;
    CRefPointer<CVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<ObjectConfigurations> objects{new ObjectConfigurations};
};

} // namespace

// Both difficulty values must give a list that reads and holds at least one level.
TEST_F(ConfigurationContentTest, ObjectsAndTheLevelListsOfBothDifficultiesRead) {
    for (int32_t difficulty : {0, 1}) {
        CRefPointer<LevelsConfiguration> levels(new LevelsConfiguration);
        EXPECT_TRUE(levels->loadFile(*files, *playerOf(difficulty), objects.get())) << difficulty;
        EXPECT_GE(levels->getLevelCount(), 1u) << difficulty;
    }
}

// Level 1 plays in setting 1: its locations, their templates and configurations, the upgrades
// that build them and the walk grid's regions all name what the setting and the objects hold.
TEST_F(ConfigurationContentTest, LevelOneNamesWhatItsSettingHolds) {
    // The children of LocationsNode are the named places of the setting's level scene. The
    // top-level children of the template collection are the looks that objects are built from.
    const std::set<std::string> places = childNames("levels/setting1/Level.qscn", "LocationsNode");
    const std::set<std::string> templates =
        childNames("levels/setting1/TemplateCollection.qscn", "");
    WalkGrid grid;
    const CRefPointer<IInputFile> gridFile = files->openInputFile(u"levels/setting1/wgrid.bin");
    // Thanks to short-circuiting, load is called only when the file opened.
    ASSERT_TRUE(gridFile && grid.load(*gridFile));
    for (int32_t difficulty : {0, 1}) {
        const CRefPointer<CProperties> player = playerOf(difficulty);
        CRefPointer<LevelsConfiguration> levels(new LevelsConfiguration);
        ASSERT_TRUE(levels->loadFile(*files, *player, objects.get()));
        // Index 0 is level 1.
        const GLevelConfig* level = levels->getLevel(0);
        ASSERT_NE(level, nullptr) << difficulty;
        EXPECT_EQ(level->settingIndex, 1);
        EXPECT_LT(level->levelTime, 120) << "a short first day";
        CRefPointer<UpgradeCatalog> catalog(new UpgradeCatalog);
        ASSERT_TRUE(catalog->loadFile(*files, 1, *player));
        // Puts the catalog into level 1's state for this player, so getCurrentAndNext answers what
        // stands at each place on that day.
        catalog->applyLevel(1, CString("Level1"), player.get());
        for (const GLocationType& type : level->locationTypes) {
            const std::string place = type.place.toString().c_str();
            EXPECT_EQ(places.count(place), 1u) << place;
            // Colours run from 1 to colorsCount inclusive.
            EXPECT_TRUE(type.color >= 1 && type.color <= level->colorsCount) << place;
            const GUpgradeItem* current = nullptr;
            const GUpgradeItem* next = nullptr;
            // What stands now and what would come next are filled in. current is dereferenced
            // below only after the call has reported success.
            ASSERT_TRUE(catalog->getCurrentAndNext(type.place, current, next)) << place;
            EXPECT_EQ(current->type, type.templateName) << place << " is built in level 1";
            const std::string built = current->type.toString().c_str();
            EXPECT_EQ(templates.count(built), 1u) << built;
            const GLocationConfig* config = objects->getLocationConfig(current->type);
            ASSERT_NE(config, nullptr) << built;
            EXPECT_GT(config->providedResources.size(), 0u) << built << " offers a resource";
            // Walk grid regions are keyed by the built type, not by the place.
            EXPECT_EQ(grid.getRegions().find(current->type) != grid.getRegions().end(), true)
                << built << " has a walk grid region";
        }
        // The places of later levels stay unbuilt.
        size_t built = 0;
        // Counts the places whose current item has a non-empty type, since an empty CNameId means
        // nothing is built there. Each listed place was matched above, so an equal count shows
        // that no other place is built.
        for (const std::string& place : places) {
            const GUpgradeItem* current = nullptr;
            const GUpgradeItem* next = nullptr;
            if (catalog->getCurrentAndNext(CNameId(CString(place.c_str())), current, next) &&
                current->type != CNameId())
                ++built;
        }
        EXPECT_EQ(level->locationTypes.size(), built) << difficulty;
        // The hero of the shop's slot and of the level is the same, made from this setting.
        const GUpgradeItem* hero = nullptr;
        const GUpgradeItem* nextHero = nullptr;
        // The upgrade slot named Hero holds the hero the shop currently offers.
        ASSERT_TRUE(catalog->getCurrentAndNext(CNameId(CString("Hero")), hero, nextHero));
        EXPECT_EQ(hero->type, level->heroType);
        const GStaffConfig* heroConfig = objects->getStaffConfig(level->heroType);
        ASSERT_NE(heroConfig, nullptr);
        EXPECT_EQ(templates.count(heroConfig->templateName.toString().c_str()), 1u);
        bool checksOut = false;
        // The flags are OR-ed together, so any provided resource named CheckOut passes.
        for (const LocationResource& provided : heroConfig->providedResources)
            checksOut = checksOut || provided.name == CNameId(CString("CheckOut"));
        EXPECT_TRUE(checksOut) << "the hero takes the money";
        // The pop-up before the level presents its new client with its figure.
        const GClientConfig* newClient = objects->getClientConfig(level->newClientName);
        ASSERT_NE(newClient, nullptr) << difficulty;
        EXPECT_EQ(templates.count(newClient->templateName.toString().c_str()), 1u);
    }
    // objects is loaded once in SetUp and does not depend on difficulty, so the CheckOut resource
    // is checked once, outside the loop.
    const GResourceConfig* checkOut = objects->getResourceConfig(CNameId(CString("CheckOut")));
    ASSERT_NE(checkOut, nullptr);
    EXPECT_EQ(checkOut->itemType, GResourceItemType::CheckOut);
}

// Level 1's clients: a type whose template is in setting 1's collection, served alone on the
// pads, with a wish list of what the pads offer; every wish and the check-out have their icon.
TEST_F(ConfigurationContentTest, LevelOneClientsDanceAloneAndShowTheirWishes) {
    const GClientConfig* client = objects->getClientConfig(CNameId(CString("Dancer")));
    ASSERT_NE(client, nullptr);
    const std::set<std::string> templates =
        childNames("levels/setting1/TemplateCollection.qscn", "");
    EXPECT_EQ(templates.count(client->templateName.toString().c_str()), 1u);
    const GLocationConfig* pad = objects->getLocationConfig(CNameId(CString("DancePad1")));
    ASSERT_NE(pad, nullptr);

    const GClientWishList* wishes = objects->getWishList(CNameId(CString("Dance")));
    ASSERT_NE(wishes, nullptr);
    CArray<CNameId> wished;
    // collectWishListNames flattens the wish list into its resource names. CheckOut is appended
    // next, so its icon is checked along with the wishes.
    collectWishListNames(*wishes, wished);
    ASSERT_GT(wished.size(), 0u);
    wished.append(CNameId(CString("CheckOut")));
    for (const CNameId& name : wished) {
        const std::string text = name.toString().c_str();
        const GResourceConfig* resource = objects->getResourceConfig(name);
        ASSERT_NE(resource, nullptr) << text;
        const std::string icon = "levels/common/Icons/" + std::string(resource->iconName.c_str());
        EXPECT_TRUE(archive.exists(icon + ".png")) << icon;
        // CheckOut is not a pad service and has no timing of its own, so only its icon is checked.
        if (resource->itemType == GResourceItemType::CheckOut) {
            continue;
        }
        bool offered = false;
        for (const LocationResource& provided : pad->providedResources) {
            offered |= provided.name == name;
        }
        EXPECT_TRUE(offered) << text;
        const auto timing = client->resourceTimings.find(name);
        ASSERT_NE(timing, client->resourceTimings.end()) << text;
        // A staff time of zero with a positive self time is what dancing alone means here: the
        // client serves itself on the pad.
        EXPECT_EQ(timing->value.servedByStaffTime, 0) << text;
        EXPECT_GT(timing->value.servedBySelfTime, 0) << text;
    }
}

// Every shipped tutorial reads through the game's loader without a warning, its hints name
// pictures that are there and texts the dictionary holds; the hint pictures are there.
TEST_F(ConfigurationContentTest, TutorialsReadCleanlyAndNameWhatIsThere) {
    // The hint pictures are checked here even if no hint names them.
    for (const char* picture : {"PickUp.png", "CheckOut.png"}) {
        EXPECT_TRUE(archive.exists(std::string("scenes/images/Tutorial/") + picture)) << picture;
    }
    const CRefPointer<CDictionary> dictionary = loadDictionary(archive);
    for (const std::string& name : archive.names()) {
        // rfind(prefix, 0) == 0 tests for a prefix, so only XML files under levels/tutorials/ are
        // taken as scripts.
        if (name.rfind("levels/tutorials/", 0) != 0 || !name.ends_with(".xml"))
            continue;
        const CRefPointer<CXmlTextReader> reader = files->openXmlReader(wide(name));
        ASSERT_TRUE(reader) << name;
        CRefPointer<GTutorialScript> script(new GTutorialScript);
        // Everything the loader prints is captured, and an empty capture is the no-warning check.
        // The capture functions come from gtest's testing::internal namespace.
        testing::internal::CaptureStdout();
        script->load(*reader, objects.get());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        EXPECT_GT(script->getHintCount(), 0u) << name;
        for (const CRefPointer<GTutorialHint>& hint : script->getHints()) {
            const std::string image = hint->image.c_str();
            // An empty image means the hint has no picture, so there is nothing to look for.
            if (!image.empty()) {
                EXPECT_TRUE(archive.exists("scenes/images/Tutorial/" + image)) << name << image;
            }
            // dictionaryKeysIn lists the keys that the hint text uses. A lookup that returns the
            // key wrapped in percent signs is taken as the key being absent.
            for (const std::string& key : dictionaryKeysIn(narrow(hint->text))) {
                EXPECT_NE(narrow(dictionary->lookup(key.c_str())), "%" + key + "%")
                    << name << " uses the dictionary key " << key;
            }
        }
    }
}

// The words of every hint stand inside the text box of the window that shows them: wrapped at
// the box's width in its font, as the text node wraps them, they take no more lines than the
// box's height holds (the last one may reach a pixel or two beyond it).
TEST_F(ConfigurationContentTest, EveryHintsWordsFitItsWindow) {
    const XmlElement root = archive.xml("scenes/TemplateCollection.qscn").root;
    struct TextBox {
        CRefPointer<CFontBase> font;
        float width = 0;
        float height = 0;
    };
    // Reads a window's Text node. Its Bounds give the width and height, and its Font names a font
    // file, resolved against the scene's own path, that is read from its Font element into a
    // bitmap font. When the node is missing, a failed expectation is recorded and a zero box with
    // no font is returned.
    const auto boxOf = [&](const char* window) {
        TextBox box;
        const XmlElement* text = findPath(root, std::string(window) + "/Text");
        EXPECT_TRUE(text != nullptr) << window;
        if (text == nullptr)
            return box;
        // Bounds is read as "width;height". If it is missing or malformed, the zeros stay.
        std::sscanf(property(*text, "Bounds").c_str(), "%f;%f", &box.width, &box.height);
        const std::string file = resolve("scenes/TemplateCollection.qscn", property(*text, "Font"));
        const CRefPointer<CXmlTextReader> reader = files->openXmlReader(wide(file));
        // Skips nodes until the reader stands on the Font element, so that readXml starts there.
        while (reader && reader->readNext() && !(reader->nodeName() == u"Font")) {
        }
        box.font = CRefPointer<CFontBase>(new CBitmapFont(CContentKey()));
        // Without a reader the font keeps what its constructor gave it, and the line-height
        // expectation below reports the problem.
        if (reader)
            box.font->readXml(*reader);
        EXPECT_GT(box.font->getLineHeight(), 0) << file;
        return box;
    };
    const TextBox plain = boxOf("TutorialWindow");
    const TextBox pictured = boxOf("TutorialIconWindow");
    const CRefPointer<CDictionary> dictionary = loadDictionary(archive);
    for (const std::string& name : archive.names()) {
        if (name.rfind("levels/tutorials/", 0) != 0 || !name.ends_with(".xml"))
            continue;
        const CRefPointer<CXmlTextReader> reader = files->openXmlReader(wide(name));
        ASSERT_TRUE(reader) << name;
        CRefPointer<GTutorialScript> script(new GTutorialScript);
        script->load(*reader, objects.get());
        for (const CRefPointer<GTutorialHint>& hint : script->getHints()) {
            // Hints with a picture are shown in TutorialIconWindow and the others in
            // TutorialWindow, so each hint is measured against the box that shows it.
            const TextBox& box = hint->image.isEmpty() ? plain : pictured;
            TextSplitSettings settings;
            settings.font = box.font.get();
            settings.width = box.width;
            settings.wordWrap = true;
            settings.trim = true;
            CArray<TextLine> lines;
            // Dictionary keys are expanded first, because the words the player sees are what must
            // fit.
            const CStringW text = dictionary->expandKeys(hint->text);
            // The settings match the text node's wrapping: word wrap at the box width, with
            // trimming.
            splitTextLines(text, settings, lines);
            // Each line advances by the line height plus the vertical global kerning. The limit
            // rounds the box height over that step. Example: height 100 and step 22 give
            // lround(4.55) = 5 lines, although 5 × 22 = 110, which is the small overshoot of the
            // last line that the test allows.
            const float step = box.font->getLineHeight() + box.font->getGlobalKerning().y;
            EXPECT_LE(lines.size(), uint32_t(std::lround(box.height / step)))
                << name << ": " << narrow(text);
        }
    }
}

// Wherever a hint shows the heroine, all of her stands on the 1024 x 768 screen, beside her
// window rather than over it: her feet are at the hint's heroine position, and she reaches
// her body's pivot, scaled, to the left, to the right and above.
TEST_F(ConfigurationContentTest, TheHeroineStandsInViewBesideHerWindow) {
    const XmlElement root = archive.xml("scenes/TemplateCollection.qscn").root;
    const XmlElement* body = findPath(root, "TutorialWindow/Nelia/Body");
    const XmlElement* window = findPath(root, "TutorialWindow/Bg");
    ASSERT_TRUE(body != nullptr && window != nullptr);
    float pivotX = 0, pivotY = 0, scale = 0, windowWidth = 0;
    // PivotPoint is read as "x;y" in body units, and multiplied by Scale it gives how far the
    // heroine reaches from her feet on screen.
    ASSERT_EQ(std::sscanf(property(*body, "PivotPoint").c_str(), "%f;%f", &pivotX, &pivotY), 2);
    ASSERT_EQ(std::sscanf(property(*body, "Scale").c_str(), "%f", &scale), 1);
    // Only the first number of Bounds, the window's width, is read.
    ASSERT_EQ(std::sscanf(property(*window, "Bounds").c_str(), "%f", &windowWidth), 1);
    int32_t shown = 0;
    for (const std::string& name : archive.names()) {
        if (name.rfind("levels/tutorials/", 0) != 0 || !name.ends_with(".xml"))
            continue;
        const CRefPointer<CXmlTextReader> reader = files->openXmlReader(wide(name));
        ASSERT_TRUE(reader) << name;
        CRefPointer<GTutorialScript> script(new GTutorialScript);
        script->load(*reader, objects.get());
        for (const CRefPointer<GTutorialHint>& hint : script->getHints()) {
            if (!hint->neliaShown)
                continue;
            ++shown;
            const CVector3d& feet = hint->neliaPosition;
            // Example: pivot 100;300 at scale 0.5 reaches 50 pixels to each side and 150 pixels
            // up, so feet at x 40 fail the left edge and feet at y 120 fail the top.
            EXPECT_GE(feet.x - pivotX * scale, 0.0f) << name;
            EXPECT_LE(feet.x + pivotX * scale, 1024.0f) << name;
            EXPECT_GE(feet.y - pivotY * scale, 0.0f) << name;
            // Only her top is checked against the scaled pivot height. Her feet may rest anywhere
            // down to the bottom edge.
            EXPECT_LE(feet.y, 768.0f) << name;
            // The window spans from position.x to position.x + windowWidth, and her feet must lie
            // outside that span on either side.
            EXPECT_TRUE(feet.x < hint->position.x || feet.x > hint->position.x + windowWidth)
                << name;
        }
    }
    // Keeps the test from passing with nothing checked when no hint shows her.
    EXPECT_GT(shown, 0);
}

// The super pad waiting for the later levels: its record names its template in setting 1's
// collection and offers the super dance, whose icon is there; several clients fit on it.
TEST_F(ConfigurationContentTest, TheSuperPadOffersTheSuperDance) {
    const GLocationConfig* pad = objects->getLocationConfig(CNameId(CString("SuperPad1")));
    ASSERT_NE(pad, nullptr);
    // The pad must serve more than one client at a time.
    EXPECT_GT(pad->maxServingClients, 1);
    const std::set<std::string> templates =
        childNames("levels/setting1/TemplateCollection.qscn", "");
    EXPECT_EQ(templates.count("SuperPad1"), 1u);
    ASSERT_EQ(pad->providedResources.size(), 1u);
    EXPECT_EQ(pad->providedResources[0].name, CNameId(CString("SuperDance")));
    const GResourceConfig* dance = objects->getResourceConfig(CNameId(CString("SuperDance")));
    ASSERT_NE(dance, nullptr);
    // The super dance must add hearts.
    EXPECT_GT(dance->heartsBoost, 0);
    EXPECT_TRUE(
        archive.exists("levels/common/Icons/" + std::string(dance->iconName.c_str()) + ".png"));
}

namespace {

// The machines waiting for the later levels: each record names its template in setting 1; the
// converter makes its product from an item that exists, the drinks machine offers three
// variants and the sandwich machines three by three, each with the icon the hero carries (and
// the sandwiches with the one their machine shows); the trash can takes each at a penalty.
TEST_F(ConfigurationContentTest, TheMachinesMakeItemsThatExistWithTheirIcons) {
    const std::set<std::string> templates =
        childNames("levels/setting1/TemplateCollection.qscn", "");
    // Returns the resource configuration by name, or null for an unknown name.
    const auto resource = [this](const std::string& name) {
        return objects->getResourceConfig(CNameId(CString(name.c_str())));
    };
    // Each machine is paired with the first resource it must provide. The trash can is paired with
    // an empty name.
    const std::pair<const char*, const char*> machines[] = {
        {"EnergyDrinkMachine1", "EnergyDrink"},
        {"TrashCan1", ""},
        {"DrinksMachine1", "Drink"},
        {"SandwichMachine1", "Sandwich"},
        {"SandwichMachine2", "Sandwich"},
    };
    for (const auto& [machine, product] : machines) {
        const GLocationConfig* config = objects->getLocationConfig(CNameId(CString(machine)));
        ASSERT_NE(config, nullptr) << machine;
        EXPECT_EQ(templates.count(machine), 1u) << machine;
        // A machine with no provided resources yields the empty name, which is how the trash can's
        // empty product matches.
        const CNameId first = config->providedResources.size() != 0
                                  ? config->providedResources[0].name
                                  : CNameId(CString(""));
        EXPECT_EQ(first, CNameId(CString(product))) << machine;
    }
    // The name in convertsFrom is looked up again, and the pointers are compared, so the input
    // must resolve to the very Water record.
    EXPECT_EQ(objects->getResourceConfig(resource("EnergyDrink")->convertsFrom), resource("Water"));
    // Drink has one modification axis of three variants (Drink1 to Drink3), and Sandwich has two
    // axes, whose names Sandwich11 to Sandwich33 are built below.
    ASSERT_EQ(resource("Drink")->modificationsCount.size(), 1u);
    EXPECT_EQ(resource("Drink")->modificationsCount[0], 3);
    ASSERT_EQ(resource("Sandwich")->modificationsCount.size(), 2u);

    std::vector<std::string> items = {"Water", "EnergyDrink", "Drink1", "Drink2", "Drink3"};
    for (int left = 1; left <= 3; ++left) {
        for (int right = 1; right <= 3; ++right) {
            const std::string name = "Sandwich" + std::to_string(left) + std::to_string(right);
            items.push_back(name);
            const GResourceConfig* sandwich = resource(name);
            ASSERT_NE(sandwich, nullptr) << name;
            // Each sandwich also needs its icon in the machine's own icon folder, besides the
            // common icon checked in the next loop.
            EXPECT_TRUE(archive.exists("levels/common/Locations/SandwichMachine/Icons/" +
                                       std::string(sandwich->iconName.c_str()) + ".png"))
                << name;
        }
    }
    // Every item, the nine sandwiches included, must be of type Item, carry a positive recycle
    // penalty and have a common icon.
    for (const std::string& name : items) {
        const GResourceConfig* item = resource(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->itemType, GResourceItemType::Item) << name;
        EXPECT_GT(item->recycleMoneyPenalty, 0) << name;
        EXPECT_TRUE(
            archive.exists("levels/common/Icons/" + std::string(item->iconName.c_str()) + ".png"))
            << name;
    }
}

// The client types whose abilities act on their neighbours, for the later levels: each has its
// look in setting 1, and the talk and the place boosts of both difficulties name configured
// types only.
// The location kinds of the later levels: each record names its template in setting 1 and
// offers one resource of its kind (a service, an item the hero carries, or music that acts on
// the clients at once) with its icon; the items clients ask for during a service are on offer.
TEST_F(ConfigurationContentTest, TheLaterLocationKindsOfferWhatTheirKindNeeds) {
    const std::set<std::string> templates =
        childNames("levels/setting1/TemplateCollection.qscn", "");
    struct Kind {
        const char* location;
        const char* resource;
        GResourceItemType itemType;
    };
    // Each location kind is listed with the one resource it provides and the item type that
    // resource must have.
    const Kind kinds[] = {
        {"MassageTable1", "Massage", GResourceItemType::Service},
        {"FitnessPlace1", "Fitness", GResourceItemType::Service},
        {"WaterCooler1", "Water", GResourceItemType::Item},
        {"TowelShelf1", "Towel", GResourceItemType::Item},
        {"ServeSpeedUp1", "SpeedUp", GResourceItemType::Item},
        {"QueueBox1", "QueueMusic", GResourceItemType::QueueBox},
        {"Boombox1", "BoomboxMusic", GResourceItemType::Boombox},
    };
    // Collects the resources the table provides, for the check on additional items below.
    std::set<std::string> offered;
    for (const Kind& kind : kinds) {
        const GLocationConfig* config = objects->getLocationConfig(CNameId(CString(kind.location)));
        ASSERT_NE(config, nullptr) << kind.location;
        EXPECT_EQ(templates.count(kind.location), 1u) << kind.location;
        ASSERT_EQ(config->providedResources.size(), 1u) << kind.location;
        EXPECT_EQ(config->providedResources[0].name, CNameId(CString(kind.resource)));
        const GResourceConfig* resource =
            objects->getResourceConfig(CNameId(CString(kind.resource)));
        ASSERT_NE(resource, nullptr) << kind.resource;
        EXPECT_EQ(resource->itemType, kind.itemType) << kind.resource;
        EXPECT_TRUE(archive.exists("levels/common/Icons/" +
                                   std::string(resource->iconName.c_str()) + ".png"))
            << kind.resource;
        offered.insert(kind.resource);
    }
    // The record must give SpeedUp the SpeedUp client boost.
    EXPECT_EQ(objects->getResourceConfig(CNameId(CString("SpeedUp")))->clientBoostType,
              GClientBoostType::SpeedUp)
        << "speeds the client up at its location";
    // additionalItems are the items a client asks for during the service. Each one must be among
    // the resources the table above provides.
    for (const char* service : {"Massage", "Fitness"}) {
        const GResourceConfig* resource = objects->getResourceConfig(CNameId(CString(service)));
        ASSERT_GT(resource->additionalItems.size(), 0u) << service;
        for (const GAdditionalItem& item : resource->additionalItems)
            EXPECT_EQ(offered.count(item.name.toString().c_str()), 1u) << service;
    }
}

// The staff and client types of the massage tables and fitness places: every look is in
// setting 1 with the animation of each service it gives or takes ("Dance" as one of three
// dances); each service a client type is timed for is given by a location, and one served
// with staff by a staff type whose name sends it home; every wish list asks for services the
// new client types are timed for.
TEST_F(ConfigurationContentTest, TheLaterStaffAndClientTypesServeAndTakeWhatIsOffered) {
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // True when the resource is configured, the look has a Body node and the body's states include
    // the resource's action animation. "Dance" is looked up as Dance1. The answer is false for an
    // unknown resource or look.
    const auto animates = [this, &templates](CNameId look, CNameId resource) {
        const GResourceConfig* config = objects->getResourceConfig(resource);
        const XmlElement* body =
            findPath(templates, std::string(look.toString().c_str()) + "/Body");
        if (config == nullptr || body == nullptr)
            return false;
        const std::string animation = config->actionAnimationName.toString().c_str();
        const std::set<std::string> states = stateNames(*body);
        return states.count(animation == "Dance" ? "Dance1" : animation) == 1;
    };
    std::set<std::string> staffed;
    for (const char* name : {"Masseur1", "Masseur2", "FitnessTrainer1", "FitnessTrainer2"}) {
        const GStaffConfig* staff = objects->getStaffConfig(CNameId(CString(name)));
        ASSERT_NE(staff, nullptr) << name;
        // home is Masseur for names that start with it and Fitness otherwise, so the next check
        // makes the FitnessTrainer names contain Fitness.
        const std::string home = std::string(name).rfind("Masseur", 0) == 0 ? "Masseur" : "Fitness";
        EXPECT_NE(std::string(name).find(home), std::string::npos) << name;
        ASSERT_GT(staff->providedResources.size(), 0u) << name;
        for (const LocationResource& service : staff->providedResources) {
            EXPECT_TRUE(animates(staff->templateName, service.name)) << name;
            // Collects every service that some staff type gives.
            staffed.insert(service.name.toString().c_str());
        }
    }
    std::set<std::string> located;
    // Collects every resource that any configured location provides.
    for (const auto& location : objects->getLocations()) {
        for (const LocationResource& provided : location.value->providedResources)
            located.insert(provided.name.toString().c_str());
    }
    const std::vector<const GClientConfig*> clients = {
        objects->getClientConfig(CNameId(CString("Athlete"))),
        objects->getClientConfig(CNameId(CString("Relaxer")))};
    for (const GClientConfig* client : clients) {
        ASSERT_NE(client, nullptr);
        for (const auto& timing : client->resourceTimings) {
            const std::string service = timing.key.toString().c_str();
            EXPECT_TRUE(animates(client->templateName, timing.key)) << service;
            EXPECT_EQ(located.count(service), 1u) << service;
            // Only services with a staff time need a staff type that gives them.
            if (timing.value.servedByStaffTime > 0) {
                EXPECT_EQ(staffed.count(service), 1u) << service;
            }
        }
    }
    for (const char* name :
         {"Massage", "Fitness", "DanceMassage", "DanceFitness", "FitnessMassage"}) {
        const GClientWishList* wishes = objects->getWishList(CNameId(CString(name)));
        ASSERT_NE(wishes, nullptr) << name;
        CArray<CNameId> wished;
        collectWishListNames(*wishes, wished);
        ASSERT_GT(wished.size(), 0u) << name;
        for (const CNameId& service : wished) {
            // Every service a wish list asks for must be timed for each of the two new client
            // types.
            for (const GClientConfig* client : clients)
                EXPECT_NE(client->resourceTimings.find(service), client->resourceTimings.end())
                    << name;
        }
    }
}

TEST_F(ConfigurationContentTest, AbilityClientsHaveTheirLooksAndNameConfiguredTypes) {
    const std::set<std::string> templates =
        childNames("levels/setting1/TemplateCollection.qscn", "");
    // True when a client type of that name is configured.
    const auto configured = [this](CNameId name) {
        return objects->getClientConfig(name) != nullptr;
    };
    for (const char* type :
         {"Waver", "StreetDancer", "HipHop", "Tecktonik", "Cwalk", "UrbanDancer"}) {
        const GClientConfig* client = objects->getClientConfig(CNameId(CString(type)));
        ASSERT_NE(client, nullptr) << type;
        EXPECT_EQ(templates.count(client->templateName.toString().c_str()), 1u) << type;
        // Each talk action must name a configured client type.
        for (const GTalkAction& action : client->talkActions)
            EXPECT_TRUE(configured(action.client)) << type;
    }
    EXPECT_GT(objects->getClientConfig(CNameId(CString("Waver")))->talksWaitTime, 0);
    EXPECT_GT(objects->getClientConfig(CNameId(CString("StreetDancer")))->neighboursServMul, 1.0f);
    EXPECT_TRUE(
        objects->getClientConfig(CNameId(CString("UrbanDancer")))->canDiscardNeighboursAbilities);
    // The place boosts come from the level list, so both difficulties are checked. name1 and every
    // entry of name2 must be configured client types.
    for (int32_t difficulty : {0, 1}) {
        CRefPointer<LevelsConfiguration> levels(new LevelsConfiguration);
        ASSERT_TRUE(levels->loadFile(*files, *playerOf(difficulty), objects.get()));
        const CArray<GNextClientPlaceBoost>& boosts =
            levels->getBonusTables().nextClientPlaceBoosts;
        EXPECT_GT(boosts.size(), 0u) << difficulty;
        for (const GNextClientPlaceBoost& boost : boosts) {
            EXPECT_TRUE(configured(boost.name1)) << difficulty;
            for (const CNameId other : boost.name2)
                EXPECT_TRUE(configured(other)) << difficulty;
        }
    }
}

} // namespace
// Each configurable mini-game has a few records, and every ball picture they name is there, the
// right ball's in each client colour.
TEST_F(ConfigurationContentTest, TheMiniGamesHaveRecordsAndTheBallPicturesTheyName) {
    GMiniGameConfigurations tables;
    // Nothing is returned here to check, so the counts below are what show that the tables were
    // read.
    tables.loadFiles(files.get());
    EXPECT_GE(tables.ballCount(), 2u);
    EXPECT_GE(tables.danceCount(), 2u);
    EXPECT_GE(tables.roulCount(), 2u);
    for (uint32_t i = 0; i < tables.ballCount(); ++i) {
        const GMiniGameBallConfig& ball = *tables.ball(int32_t(i));
        EXPECT_GE(ball.imageFilenames.size(), 1u) << i;
        for (const CStringW& name : ball.imageFilenames)
            EXPECT_TRUE(archive.exists(narrow(name))) << narrow(name);
        // Colour indices 0 to 5 each need a picture named by the prefix, the colour's name and
        // ".png".
        for (int32_t colour = 0; colour < 6; ++colour) {
            const std::string right =
                narrow(ball.correctImagePrefix) + getColorName(colour).c_str() + ".png";
            EXPECT_TRUE(archive.exists(right)) << right;
        }
    }
    for (uint32_t i = 0; i < tables.danceCount(); ++i)
        EXPECT_GE(tables.dance(int32_t(i))->blockWidths.size(), 1u) << i;
    // A roulette record's first angle must be strictly below its second.
    for (uint32_t i = 0; i < tables.roulCount(); ++i)
        EXPECT_LT(tables.roul(int32_t(i))->angle1, tables.roul(int32_t(i))->angle2) << i;
}

// The level plan: both difficulties' lists of the 43 levels in four acts of eleven. The content
// generator counts them on its own; these hold it to the game's numbering.
namespace {

std::string text(CNameId name) {
    return name.toString().c_str();
}

// Sums the clients of all queue entries. Each entry groups clients of one type.
int32_t clientsOf(const GLevelConfig& level) {
    int32_t count = 0;
    for (const GClientQueueEntry& entry : level.clientsQueue)
        count += int32_t(entry.clients.size());
    return count;
}

} // namespace

TEST_F(ConfigurationContentTest, BothListsHoldTheFortyThreeLevelsInOrderInTheirActsSettings) {
    for (int32_t difficulty : {0, 1}) {
        const CRefPointer<LevelsConfiguration> levels = levelsOf(difficulty);
        // The count equals kLastLevel, the number of the last level, so the levels run from 1 to
        // kLastLevel.
        ASSERT_EQ(levels->getLevelCount(), uint32_t(GLevelNumbering::kLastLevel)) << difficulty;
        for (int32_t index = 1; index <= GLevelNumbering::kLastLevel; ++index) {
            const GLevelConfig& level = *levels->getLevel(index - 1);
            // Position index - 1 holds level index, so the list is in play order.
            EXPECT_EQ(level.levelIndex, index) << difficulty;
            // Settings are numbered from 1, while actOf counts from 0, so act 0 plays in setting
            // 1.
            EXPECT_EQ(level.settingIndex, GLevelNumbering::actOf(index) + 1) << index;
            EXPECT_GT(level.levelTime, 0) << index;
            EXPECT_GT(level.targetMoney, 0) << index;
            // Money targets rise strictly from normal to expert to master, and the expert hearts
            // target must exceed the normal one.
            EXPECT_GT(level.targetExpertMoney, level.targetMoney) << index;
            EXPECT_GT(level.targetMasterMoney, level.targetExpertMoney) << index;
            EXPECT_GT(level.targetExpertHearts, level.targetHearts) << index;
        }
    }
}

// Within an act each day is at least as long and as busy as the one before, with at least as
// many colours; the easy list asks no more than the hard one.
TEST_F(ConfigurationContentTest, TheDaysGrowWithinEachActAndTheEasyListAsksLess) {
    // Difficulty 0 gives the hard list and 1 the easy one.
    const CRefPointer<LevelsConfiguration> hard = levelsOf(0);
    const CRefPointer<LevelsConfiguration> easy = levelsOf(1);
    ASSERT_EQ(hard->getLevelCount(), uint32_t(GLevelNumbering::kLastLevel));
    ASSERT_EQ(easy->getLevelCount(), uint32_t(GLevelNumbering::kLastLevel));
    for (int32_t index = 2; index <= GLevelNumbering::kLastLevel; ++index) {
        const GLevelConfig& level = *hard->getLevel(index - 1);
        const GLevelConfig& before = *hard->getLevel(index - 2);
        // The first level of an act may start lower than the end of the act before, so growth is
        // checked only within an act.
        if (!GLevelNumbering::isFirstOfAct(index)) {
            EXPECT_GE(level.levelTime, before.levelTime) << index;
            EXPECT_GE(clientsOf(level), clientsOf(before)) << index;
            EXPECT_GE(level.colorsCount, before.colorsCount) << index;
            EXPECT_GE(level.targetMoney, before.targetMoney) << index;
        }
        const GLevelConfig& easier = *easy->getLevel(index - 1);
        EXPECT_LE(easier.targetMoney, level.targetMoney) << index;
        EXPECT_LE(easier.targetHearts, level.targetHearts) << index;
        // The easy list gives at least as much time and exactly as many clients.
        EXPECT_GE(easier.levelTime, level.levelTime) << index;
        EXPECT_EQ(clientsOf(easier), clientsOf(level)) << index;
    }
    // The last act plays all five colours.
    EXPECT_EQ(hard->getLevel(GLevelNumbering::kLastLevel - 1)->colorsCount, 5);
}

TEST_F(ConfigurationContentTest, EveryLevelNamesConfiguredObjectsAndPlacesOfItsSetting) {
    for (int32_t difficulty : {0, 1}) {
        const CRefPointer<LevelsConfiguration> levels = levelsOf(difficulty);
        for (uint32_t position = 0; position < levels->getLevelCount(); ++position) {
            const GLevelConfig& level = *levels->getLevel(int32_t(position));
            // The setting's folder, for example "levels/setting2/" for setting 2.
            const std::string setting = "levels/setting" + std::to_string(level.settingIndex) + "/";
            const std::set<std::string> places =
                childNames(setting + "Level.qscn", "LocationsNode");
            const std::set<std::string> templates =
                childNames(setting + "TemplateCollection.qscn", "");
            // True when the name is a top-level template of this level's setting.
            const auto shown = [&](CNameId name) { return templates.count(text(name)) == 1; };
            const std::string where = std::to_string(level.levelIndex);
            const GStaffConfig* hero = objects->getStaffConfig(level.heroType);
            ASSERT_NE(hero, nullptr) << where;
            EXPECT_TRUE(shown(hero->templateName)) << where;
            // A level without a new client leaves newClientName empty.
            if (level.newClientName != CNameId()) {
                EXPECT_NE(objects->getClientConfig(level.newClientName), nullptr) << where;
            }
            std::set<int32_t> colours;
            for (const GLocationType& type : level.locationTypes) {
                EXPECT_EQ(places.count(text(type.place)), 1u) << where << text(type.place);
                EXPECT_NE(objects->getLocationConfig(type.templateName), nullptr) << where;
                EXPECT_TRUE(shown(type.templateName)) << where;
                // Only dance pads carry a colour that is counted here.
                if (type.templateName == CNameId(CString("DancePad1")))
                    colours.insert(type.color);
            }
            // Example: colorsCount 3 with pads coloured 1, 2 and 3 gives a set of size 3 and
            // passes. Pads coloured 1, 3 and 3 give a set of size 2 and fail.
            EXPECT_EQ(colours.size(), size_t(level.colorsCount)) << where << " a pad of each";
            // A set of distinct integers whose size is colorsCount, whose smallest is 1 and whose
            // largest is colorsCount holds exactly 1 to colorsCount. An empty set passes only when
            // colorsCount is 0, through the size check.
            EXPECT_TRUE(colours.empty() ||
                        (*colours.begin() == 1 && *colours.rbegin() == level.colorsCount))
                << where;
            ASSERT_GT(level.clientsQueue.size(), 0u) << where;
            for (const GClientQueueEntry& entry : level.clientsQueue) {
                const GClientConfig* client = objects->getClientConfig(entry.clientType);
                ASSERT_NE(client, nullptr) << where << text(entry.clientType);
                EXPECT_TRUE(shown(client->templateName)) << where << text(entry.clientType);
                ASSERT_GT(entry.clients.size(), 0u) << where;
                for (const GQueuedClient& client : entry.clients) {
                    // Each queued client's wish list must hold at least one order.
                    EXPECT_GT(client.orders->orders.size(), 0u) << where << " a wish list";
                    EXPECT_TRUE(client.color >= 1 && client.color <= level.colorsCount) << where;
                }
            }
        }
    }
}

TEST_F(ConfigurationContentTest, EveryLevelHasItsBriefing) {
    const CRefPointer<CDictionary> dictionary = loadDictionary(archive);
    for (int32_t index = 1; index <= GLevelNumbering::kLastLevel; ++index) {
        // Example: a level with actOf 0 and placeOf 3 gives the key Briefing1.3.
        const std::string key = "Briefing" + std::to_string(GLevelNumbering::actOf(index) + 1) +
                                "." + std::to_string(GLevelNumbering::placeOf(index));
        const std::string briefing = narrow(dictionary->lookup(key.c_str()));
        EXPECT_FALSE(briefing.empty()) << key;
        // Getting back the key wrapped in percent signs means the key is missing, and a '#'
        // anywhere in the text fails the check.
        EXPECT_NE(briefing, "%" + key + "%") << key;
        EXPECT_EQ(briefing.find('#'), std::string::npos) << key << ": " << briefing;
    }
}

// With nothing bought, each level's setting builds exactly the locations the level names, its
// hero and its staff.
TEST_F(ConfigurationContentTest, TheFreeUpgradesBuildEachLevelsLocationsHeroAndStaff) {
    for (int32_t difficulty : {0, 1}) {
        const CRefPointer<CProperties> player = playerOf(difficulty);
        const CRefPointer<LevelsConfiguration> levels = levelsOf(difficulty);
        for (uint32_t position = 0; position < levels->getLevelCount(); ++position) {
            const GLevelConfig& level = *levels->getLevel(int32_t(position));
            const std::string where = std::to_string(level.levelIndex);
            CRefPointer<UpgradeCatalog> catalog(new UpgradeCatalog);
            ASSERT_TRUE(catalog->loadFile(*files, level.settingIndex, *player)) << where;
            catalog->applyLevel(level.levelIndex, CString("Level").append(level.levelIndex - 1),
                                player.get());
            std::set<std::string> built;
            for (const std::string& place :
                 childNames("levels/setting" + std::to_string(level.settingIndex) + "/Level.qscn",
                            "LocationsNode")) {
                const GUpgradeItem* current = nullptr;
                const GUpgradeItem* next = nullptr;
                // Each built place is stored as "place=type", so the set comparison checks both
                // which places are built and with what.
                if (catalog->getCurrentAndNext(CNameId(CString(place.c_str())), current, next) &&
                    current->type != CNameId())
                    built.insert(place + "=" + text(current->type));
            }
            std::set<std::string> wanted;
            for (const GLocationType& type : level.locationTypes)
                wanted.insert(text(type.place) + "=" + text(type.templateName));
            EXPECT_EQ(built, wanted) << where;
            const GUpgradeItem* hero = nullptr;
            const GUpgradeItem* nextHero = nullptr;
            ASSERT_TRUE(catalog->getCurrentAndNext(CNameId(CString("Hero")), hero, nextHero));
            EXPECT_EQ(hero->type, level.heroType) << where;
            const std::pair<const char*, CNameId> staff[] = {{"Masseur", level.masseurType},
                                                             {"Fitness", level.fitnessType}};
            // A catalog may lack the Masseur or Fitness slot. In that case the level's type for
            // that slot must be empty too.
            for (const auto& [slot, type] : staff) {
                const GUpgradeItem* member = nullptr;
                const GUpgradeItem* nextMember = nullptr;
                const bool known =
                    catalog->getCurrentAndNext(CNameId(CString(slot)), member, nextMember);
                EXPECT_EQ(known ? member->type : CNameId(), type) << where << slot;
            }
        }
    }
}

// The shop's offers: from level 3 on, in the act of their setting, naming a location built from
// a template of the setting and a configuration, a staff configuration or an environment part.
TEST_F(ConfigurationContentTest, ThePricedUpgradesNameWhatTheSettingsHold) {
    // The only names allowed for environment upgrades.
    const std::set<std::string> environment = {"Up1", "Up2", "Up3", "Up4", "Up5", "Up6"};
    for (int32_t difficulty : {0, 1}) {
        for (int32_t setting = 1; setting <= GLevelNumbering::kActCount; ++setting) {
            const std::string folder = "levels/setting" + std::to_string(setting) + "/";
            const std::set<std::string> places = childNames(folder + "Level.qscn", "LocationsNode");
            const std::set<std::string> templates =
                childNames(folder + "TemplateCollection.qscn", "");
            CRefPointer<UpgradeCatalog> catalog(new UpgradeCatalog);
            ASSERT_TRUE(catalog->loadFile(*files, setting, *playerOf(difficulty)));
            int32_t offers = 0;
            for (const GUpgradeLevel& level : catalog->getLevels()) {
                // Every upgrade level in a setting's catalog must belong to that setting's act,
                // and actOf is zero-based.
                EXPECT_EQ(GLevelNumbering::actOf(level.index), setting - 1) << folder;
                for (const GUpgradeItem& item : level.groups[GUpgradeLevel::kLocations]) {
                    EXPECT_EQ(places.count(text(item.name)), 1u) << folder << text(item.name);
                    if (item.type != CNameId()) {
                        EXPECT_EQ(templates.count(text(item.type)), 1u) << text(item.type);
                        EXPECT_NE(objects->getLocationConfig(item.type), nullptr);
                    }
                }
                for (const GUpgradeItem& item : level.groups[GUpgradeLevel::kStaff]) {
                    if (item.type != CNameId()) {
                        EXPECT_NE(objects->getStaffConfig(item.type), nullptr) << text(item.type);
                    }
                }
                for (const GUpgradeItem& item : level.groups[GUpgradeLevel::kEnv])
                    EXPECT_EQ(environment.count(text(item.name)), 1u) << text(item.name);
                // A priced item in any group counts as an offer. It must come at level 3 or later
                // and sell a non-empty type, while free items are skipped.
                for (const GUpgradeLevel::Group group :
                     {GUpgradeLevel::kLocations, GUpgradeLevel::kStaff, GUpgradeLevel::kEnv}) {
                    for (const GUpgradeItem& item : level.groups[group]) {
                        if (item.price == 0)
                            continue;
                        ++offers;
                        EXPECT_GE(level.index, 3) << text(item.name);
                        EXPECT_NE(item.type, CNameId()) << text(item.name) << " sells something";
                    }
                }
            }
            // Each setting's catalog must hold at least one priced offer, for each difficulty.
            EXPECT_GT(offers, 0) << folder;
        }
    }
}

// The map's four paths files: each read to its end, with paths a mover can travel that lie on
// the map or come in from just beyond its edges.
TEST_F(ConfigurationContentTest, TheMapPathsFilesReadWithTravellablePathsOnTheMap) {
    for (const char16_t* file : {u"scenes/MapCarPaths.xml", u"scenes/MapScooterPaths.xml",
                                 u"scenes/MapPlanePaths.xml", u"scenes/MapHumanPaths.xml"}) {
        const std::string name = narrow(file);
        const CRefPointer<CXmlTextReader> reader = files->openXmlReader(file);
        ASSERT_TRUE(reader) << name;
        const CRefPointer<GPathSet> paths(new GPathSet());
        EXPECT_TRUE(paths->load(*reader)) << name;
        ASSERT_GT(paths->getPathCount(), 0u) << name;
        for (uint32_t i = 0; i < paths->getPathCount(); ++i) {
            const GPath& path = *paths->getPath(i);
            // A path needs at least two points for a mover to travel between.
            EXPECT_GE(path.points.size(), 2u) << name << " " << i;
            for (const PathPoint& point : path.points) {
                // Against a 1024 x 768 screen, a margin of 100 pixels on each side lets paths
                // begin off screen: x may run from -100 to 1124 and y from -100 to 868.
                EXPECT_TRUE(point.x >= -100 && point.x <= 1124 && point.y >= -100 && point.y <= 868)
                    << name << " " << i << ": " << point.x << ";" << point.y;
            }
        }
    }
}
