/*
 * Checks the game's scene files and template collections against what the screens and game classes
 * look up in them, reading each file from the content archive as an XML tree without loading it
 * through the engine. The fixture owns a ContentArchive and lists every .qscn file, template
 * collections included. Some tests walk every listed file with forEachElement and check each
 * element by its tag, Type, ClassOverride or properties. Others hold tables of file, path and
 * expected kind or states, and look each row up with findPath, findChild, childNodes and
 * stateNames. templatesOf picks the collection a file's templates live in, and expectTemplateParts
 * checks a table of TemplatePart rows against one collection.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentFiles.h"
#include "content/SceneFiles.h"
#include "engine/core/PropertyTypeRegistry.h"
#include "engine/io/Dictionary.h"
#include "game/config/Award.h"

using namespace content_files;
using namespace scene_files;

// The scene files and templates of the start-up and the menus, read as XML trees: the nodes,
// states and templates the screens look up by name, the files they name, and what a node
// needs to load. When the node factory and the game's node classes exist, every scene file is
// also to be loaded through them here, so that each node is built by its own class.
namespace {

// The menus' collection: what templatesOf returns for any file outside a level setting, and the
// collection many tables below check directly.
const char kTemplates[] = "scenes/TemplateCollection.qscn";

// Where the controls of a scene file find their templates: the files of a level setting in
// that setting's own collection, the others in the menus'.
std::string templatesOf(const std::string& file) {
    // rfind with a start of 0 can only match at the very front, so this is a starts-with test.
    // "scenes/MapScene.qscn" and "levels/common/TemplateCollection.qscn" fail it and get the
    // menus' collection; "levels/setting1/Level.qscn" passes and goes on.
    if (file.rfind("levels/setting", 0) != 0) {
        return kTemplates;
    }
    // Keeps everything up to and including the last slash. "levels/setting1/Level.qscn" gives
    // "levels/setting1/" plus "TemplateCollection.qscn". A setting's own collection therefore maps
    // to itself.
    return file.substr(0, file.rfind('/') + 1) + "TemplateCollection.qscn";
}

// Only the extension decides, so template collections count as scene files too. Every test that
// walks sceneFiles() also walks the collections.
bool isSceneFile(const std::string& name) {
    return endsWith(name, ".qscn");
}

// Each test gets its own fixture and so its own archive; nothing carries over from one test to the
// next.
class SceneContentTest : public testing::Test {
protected:
    // Builds the list anew on each call, in the order archive.names() gives, keeping only the
    // .qscn names.
    std::vector<std::string> sceneFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : archive.names()) {
            if (isSceneFile(name)) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Default-constructed for each test. Every file any test reads comes through it.
    ContentArchive archive;
};

} // namespace

// Each screen the game opens by file must name its game class in the root's ClassOverride and keep
// the plain engine Type. Both template collections must have the collection node type at their
// roots.
TEST_F(SceneContentTest, ScreensOpenedByNameAreScenesOfTheirGameClass) {
    // One row of the table below: a scene file and the game class its root must override to.
    struct Case {
        const char* file;
        const char* gameClass;
    };
    // Some file names differ from their class, e.g. NewAwardScene goes with GAwardUnlockedScene
    // and BriefingScene with GGameBriefingScene. All four comic files share GComicsScene.
    const Case cases[] = {
        {"scenes/LogosScene.qscn", "GLogosScene"},
        {"scenes/IntroScene.qscn", "GIntroScene"},
        {"scenes/MainMenuScene.qscn", "GMainMenuScene"},
        {"scenes/SelectPlayerScene.qscn", "GSelectPlayerScene"},
        {"scenes/SelectPlayerInputNameScene.qscn", "GSelectPlayerInputNameScene"},
        {"scenes/MapScene.qscn", "GMapScene"},
        {"scenes/OptionsScene.qscn", "GOptionsScene"},
        {"scenes/AwardsScene.qscn", "GAwardsScene"},
        {"scenes/NewAwardScene.qscn", "GAwardUnlockedScene"},
        {"scenes/CreditsScene.qscn", "GCreditsScene"},
        {"scenes/ComicsScene1.qscn", "GComicsScene"},
        {"scenes/ComicsScene2.qscn", "GComicsScene"},
        {"scenes/ComicsScene3.qscn", "GComicsScene"},
        {"scenes/ComicsScene4.qscn", "GComicsScene"},
        {"scenes/LoadingLevelScene.qscn", "GLoadingLevelScene"},
        {"scenes/BriefingScene.qscn", "GGameBriefingScene"},
        {"scenes/GameNewClientScene.qscn", "GGameNewClientScene"},
        {"scenes/GamePlayScene.qscn", "GGamePlayScene"},
        {"scenes/GameShopScene.qscn", "GGameShopScene"},
        {"scenes/LevelCompletedScene.qscn", "GLevelCompletedScene"},
        {"scenes/InGameMenuScene.qscn", "GInGameMenuScene"},
        {"scenes/HelpScene.qscn", "GHelpScene"},
    };
    for (const Case& c : cases) {
        // Only the parsed root is kept. The document's fault field is not looked at in this test.
        const XmlElement root = archive.xml(c.file).root;
        EXPECT_EQ(root.attribute("ClassOverride"), c.gameClass) << c.file;
        // An engine scene when the game's classes are not registered yet.
        EXPECT_EQ(root.attribute("Type"), "SceneNode") << c.file;
    }
    // The menus' collection and the shared level collection under levels/common. Only the root
    // Type is compared for them.
    for (const char* collection : {kTemplates, "levels/common/TemplateCollection.qscn"}) {
        EXPECT_EQ(archive.xml(collection).root.attribute("Type"), "TemplateCollectionNode");
    }
}

// Every node written out in a file must name an engine node type, and any ClassOverride must be
// one of the game classes listed here. Every value in a property block or SetProps action must be
// a type the property registry can create, and must carry a Name.
TEST_F(SceneContentTest, NodesNameKnownClassesAndValueTypes) {
    // A ClassOverride that appears in content must be added to this set, or this test fails for
    // that file.
    const std::set<std::string> gameClasses = {"GDebugStatsScene",
                                               "GLogosScene",
                                               "GIntroScene",
                                               "GMainMenuScene",
                                               "GSelectPlayerScene",
                                               "GSelectPlayerInputNameScene",
                                               "GMapLocationButton",
                                               "GMapScene",
                                               "GComicsScene",
                                               "GLoadingLevelScene",
                                               "GGameShopScene",
                                               "GShopListNode",
                                               "GGamePlayScene",
                                               "GEllipseSectorNode",
                                               "EllipseProgressBarNode",
                                               "GCounterTextNode",
                                               "GTwoSpritesProgressBarNode",
                                               "GHintNode",
                                               "GGameBriefingScene",
                                               "GGameNewClientScene",
                                               "GLevelCompletedScene",
                                               "GAwardsScene",
                                               "GHelpScene",
                                               "GAwardUnlockedScene",
                                               "GSectorSpriteNode",
                                               "GInGameMenuScene",
                                               "GOptionsScene",
                                               "GCreditsScene",
                                               "GGameLevelScene",
                                               "GCharacterNode",
                                               "GHeroNode",
                                               "GStaffNode",
                                               "GClientNode",
                                               "GLocationNode",
                                               "GDeviceNode",
                                               "GRecycleNode",
                                               "GConverterNode",
                                               "GSuperPadNode",
                                               "GDrinksMachineNode",
                                               "GSandwichMachineNode",
                                               "GSelfDestructNode",
                                               "GSplineMovableNode",
                                               "GP2PMovableNode",
                                               "GHipHopHeartsNode",
                                               "GMagnetMovableNode",
                                               "GSpeedUpNode",
                                               "GBoomboxHeartsEffectNode",
                                               "GClientMoneyEffectNode",
                                               "GQueueBoxEffectNode",
                                               "GMiniGameBallScene",
                                               "GMiniGameDanceScene",
                                               "GMiniGameRoulScene",
                                               "GMiniGameDrinkScene",
                                               "GPathMovableNode",
                                               "GCircularBirdNode",
                                               "GCircularMovableNode",
                                               "GWaveNode",
                                               "GScooterNode",
                                               "GPlaneNode",
                                               "GPedestrianNode",
                                               "GBaloonNode",
                                               "GBurstGravityNode",
                                               "GCarNode",
                                               "GJumpingRowNode"};
    // Collections are walked too, so template nodes face the same checks as scene nodes.
    for (const std::string& file : sceneFiles()) {
        forEachElement(archive.xml(file).root, [&](const XmlElement& element) {
            // A SceneNode carrying File takes its content from another file, so its Type is not
            // checked here. Another test checks that the named file exists.
            if (element.name == "SceneNode" && !element.has("File")) {
                // Its engine Type must appear in engineNodeTypes(). The count is 0 or 1, so 1
                // means known.
                EXPECT_EQ(engineNodeTypes().count(element.attribute("Type")), 1u)
                    << file << ": " << element.attribute("Type");
                // A missing ClassOverride is allowed. A present one must be a known game class.
                if (element.has("ClassOverride")) {
                    EXPECT_EQ(gameClasses.count(element.attribute("ClassOverride")), 1u)
                        << file << ": " << element.attribute("ClassOverride");
                }
            } else if (element.name == "Properties" || element.attribute("Type") == "SetProps") {
                // Each child is a typed value whose tag is the type name, e.g. <vector3d
                // Name=...>. The test needs the registry's create to give back something truthy
                // for that name, widened for the registry.
                for (const XmlElement& value : element.children) {
                    EXPECT_TRUE(CPropertyTypeRegistry::shared()->create(wide(value.name), nullptr))
                        << file << ": <" << value.name << ">";
                    // An unnamed value is reported even when its type is known.
                    EXPECT_FALSE(value.attribute("Name").empty())
                        << file << ": <" << value.name << ">";
                }
            }
        });
    }
}

// Every dictionary key that dictionaryKeysIn finds in any attribute of any scene file must be in
// the game's dictionary.
TEST_F(SceneContentTest, TextsNameDictionaryKeysThatExist) {
    // The dictionary is loaded from the same archive as the scenes, so both sides come from the
    // same content.
    const CRefPointer<CDictionary> dictionary = loadDictionary(archive);
    // Counts the keys checked, so the test can tell it found any at all.
    int keys = 0;
    for (const std::string& file : sceneFiles()) {
        forEachElement(archive.xml(file).root, [&](const XmlElement& element) {
            for (const auto& [attribute, value] : element.attributes) {
                for (const std::string& key : dictionaryKeysIn(value)) {
                    // The test treats the lookup handing back the key wrapped in percent signs as
                    // a missing key. For example, an unknown key Briefing1.5 would come back as
                    // %Briefing1.5%.
                    EXPECT_NE(narrow(dictionary->lookup(key.c_str())), "%" + key + "%")
                        << file << " uses the dictionary key " << key;
                    ++keys;
                }
            }
        });
    }
    // Without this guard, a change that made dictionaryKeysIn find nothing anywhere would leave
    // every loop empty, and the test would pass having checked nothing.
    EXPECT_GT(keys, 0);
}

// Every file a scene names must exist in the archive: other scene files pulled in by File,
// textures and fonts.
TEST_F(SceneContentTest, FilesThatScenesNameAreThere) {
    // Only value elements with these two tags are taken to hold a file path.
    auto namesContent = [](const std::string& keyword) {
        return keyword == "atlasTexture" || keyword == "font";
    };
    // Each file collects its own list, so the failure message can name the file that holds the
    // path.
    for (const std::string& file : sceneFiles()) {
        std::vector<std::string> named;
        forEachElement(archive.xml(file).root, [&](const XmlElement& element) {
            // A node built from another file names it in its File attribute.
            if (element.name == "SceneNode" && element.has("File")) {
                named.push_back(element.attribute("File"));
            } else if (namesContent(element.name)) {
                // A texture or font value keeps its path in the Value attribute.
                named.push_back(element.attribute("Value"));
            } else if (element.attribute("Type") == "KeyFrame") {
                // Each key holds the value of the set's property i in its attribute "Value<i>".
                std::vector<std::string> keywords;
                // Relies on the Properties part coming before the keys. Each key's values are
                // matched to the listed types by position, so a key read before any Properties
                // part sees no types and adds nothing.
                for (const XmlElement& part : element.children) {
                    if (part.name == "Properties") {
                        for (const XmlElement& value : part.children) {
                            // Records each animated value's tag in order. Position i here matches
                            // attribute "Value<i>" on every key below.
                            keywords.push_back(value.name);
                        }
                    } else if (part.name == "KeyFrame") {
                        // With types {float, atlasTexture}, each key's Value1 is taken as a
                        // texture path and its Value0 is ignored.
                        for (size_t i = 0; i < keywords.size(); ++i) {
                            if (namesContent(keywords[i])) {
                                named.push_back(part.attribute("Value" + std::to_string(i)));
                            }
                        }
                    }
                }
            }
        });
        for (const std::string& name : named) {
            // resolve turns the name into an archive path relative to the scene file that names
            // it, before the existence check.
            EXPECT_TRUE(archive.exists(resolve(file, name))) << name << " in " << file;
        }
    }
}

// The nodes that each screen looks up by path must exist and be of the kind the screen expects.
TEST_F(SceneContentTest, ScreensHaveTheNodesTheyBind) {
    struct Case {
        const char* file;
        // A slash-separated path that findPath follows from the file's root, e.g.
        // "Scene/Menu/NewGameButton".
        const char* path;
        // Either an engine type checked with isKindOf, or a game class checked against
        // ClassOverride.
        const char* kind; // empty: any node
    };
    // Some rows point at the menus' collection instead of a screen, for template parts the menu
    // builds from, such as Balloon/Body.
    const Case cases[] = {
        {"scenes/LogosScene.qscn", "Scene", ""},
        {"scenes/LogosScene.qscn", "Scene/Logo1", "SpriteNode"},
        {"scenes/LogosScene.qscn", "Scene/Logo2", "SpriteNode"},
        {"scenes/IntroScene.qscn", "Scene/Progress", ""},
        {"scenes/IntroScene.qscn", "Scene/Progress/Fill", ""},
        {"scenes/MainMenuScene.qscn", "Scene/Menu", ""},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/WelcomeText", "TextNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/DifficultyIcon", ""},
        {"scenes/MainMenuScene.qscn", "Scene/CreditsTipText", "TextNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Nelia", ""},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/ClipNode", ""},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/BalloonLayer/Balloons", "SpawnerNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Bird1", ""},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Bird2", ""},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/NoteOrbit/Note", "SpriteNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Sparkles/Sparkle1/Spark", "SpriteNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Dancers/Dancer1/Body", "SpriteNode"},
        {kTemplates, "Balloon/Body", "SpriteNode"},
        {kTemplates, "MenuBird/Body", "SpriteNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/NewGameButton", "ButtonNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/ChangePlayerButton", "ButtonNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/OptionsButton", "ButtonNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/AwardsButton", "ButtonNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/CreditsButton", "ButtonNode"},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/QuitButton", "ButtonNode"},
        {"scenes/SelectPlayerScene.qscn", "Scene/PlayersList", "ListNode"},
        {"scenes/SelectPlayerScene.qscn", "Scene/OkButton", "ControlNode"},
        {"scenes/SelectPlayerScene.qscn", "Scene/NewPlayerButton", "ControlNode"},
        {"scenes/SelectPlayerScene.qscn", "Scene/DeletePlayerButton", "ControlNode"},
        {"scenes/SelectPlayerScene.qscn", "Scene/CancelButton", "ButtonNode"},
        {"scenes/SelectPlayerInputNameScene.qscn", "Scene/NameEdit", "EditNode"},
        {"scenes/SelectPlayerInputNameScene.qscn", "Scene/OkButton", "ControlNode"},
        {"scenes/SelectPlayerInputNameScene.qscn", "Scene/CancelButton", "ButtonNode"},
        {"scenes/SelectPlayerInputNameScene.qscn", "Scene/HardButton", "CheckBoxNode"},
        {"scenes/SelectPlayerInputNameScene.qscn", "Scene/EasyButton", "CheckBoxNode"},
        {"scenes/OptionsScene.qscn", "Scene/SoundSlider", "SliderNode"},
        {"scenes/OptionsScene.qscn", "Scene/MusicSlider", "SliderNode"},
        {"scenes/OptionsScene.qscn", "Scene/MuteButton", "ButtonNode"},
        {"scenes/OptionsScene.qscn", "Scene/FullscreenButton", "ButtonNode"},
        {"scenes/OptionsScene.qscn", "Scene/CursorButton", "ButtonNode"},
        {"scenes/OptionsScene.qscn", "Scene/DragViaClickButton", "ButtonNode"},
        {"scenes/OptionsScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/AwardsScene.qscn", "Scene/HintNode/HintText", "TextNode"},
        {"scenes/AwardsScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/NewAwardScene.qscn", "Scene/AwardDesc", "TextNode"},
        {"scenes/NewAwardScene.qscn", "Scene/AwardPlace", "SpriteNode"},
        {"scenes/NewAwardScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/CreditsScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/LoadingLevelScene.qscn", "Scene/Progress/Fill", ""},
        {"scenes/BriefingScene.qscn", "Scene/TitleText", "TextNode"},
        {"scenes/BriefingScene.qscn", "Scene/DescText", "TextNode"},
        {"scenes/BriefingScene.qscn", "Scene/BronzeGoal/Money", "TextNode"},
        {"scenes/BriefingScene.qscn", "Scene/SilverGoal/Money", "TextNode"},
        {"scenes/BriefingScene.qscn", "Scene/GoldGoal/Money", "TextNode"},
        {"scenes/BriefingScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/GameNewClientScene.qscn", "Scene/NameText", "TextNode"},
        {"scenes/GameNewClientScene.qscn", "Scene/DescText", "TextNode"},
        {"scenes/GameNewClientScene.qscn", "Scene/PatientText", "TextNode"},
        {"scenes/GameNewClientScene.qscn", "Scene/FeaturesText", "TextNode"},
        {"scenes/GameNewClientScene.qscn", "Scene/ClientNode", ""},
        {"scenes/GameNewClientScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/GamePlayScene.qscn", "Scene/DarkFg", ""},
        {"scenes/GamePlayScene.qscn", "Scene/PopupsLayer", ""},
        {"scenes/GamePlayScene.qscn", "Scene/MenuButton", "ButtonNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/Money/MoneyText", "TextNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/Money/GoalLabel", "TextNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/Money/GoalText", "TextNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/Money/LevelText", "TextNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/Time/Arrow", ""},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/Time/Ellipse", "GEllipseSectorNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/SkipTutorialButton", "ButtonNode"},
        {"scenes/GamePlayScene.qscn", "Scene/GameMenu/RankStarNode", "GTwoSpritesProgressBarNode"},
        {"scenes/GameShopScene.qscn", "Scene/Menu/Money/MoneyText", "TextNode"},
        {"scenes/GameShopScene.qscn", "Scene/Menu/Money/LevelText", "TextNode"},
        {"scenes/GameShopScene.qscn", "Scene/Menu/ContinueButton", "ButtonNode"},
        {"scenes/GameShopScene.qscn", "Scene/Menu/SkipTutorialButton", "ButtonNode"},
        {"scenes/GameShopScene.qscn", "Scene/Menu/ItemsList", "GShopListNode"},
        {"scenes/GameShopScene.qscn", "Scene/HintNode", "GHintNode"},
        {"scenes/GameShopScene.qscn", "Scene/HintNode/Title", "TextNode"},
        {"scenes/GameShopScene.qscn", "Scene/HintNode/Text", "TextNode"},
        {"scenes/GameShopScene.qscn", "Scene/BoughtText", ""},
        {"scenes/GameShopScene.qscn", "Scene/MenuButton", "ButtonNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/GreatingText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/SolveTimeText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MoneyText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/HeartsText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/ServedText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/LostText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MoneyClientsText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MoneyColorsText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MoneyChainText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MoneySwapText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MoneyLostText", "TextNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/Star", "SpriteNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/NextButton", "ButtonNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/MapButton", "ButtonNode"},
        {"scenes/LevelCompletedScene.qscn", "Scene/RestartButton", "ButtonNode"},
        {"scenes/InGameMenuScene.qscn", "Scene/ResumeButton", "ButtonNode"},
        {"scenes/InGameMenuScene.qscn", "Scene/RestartButton", "ButtonNode"},
        {"scenes/InGameMenuScene.qscn", "Scene/OptionsButton", "ButtonNode"},
        {"scenes/InGameMenuScene.qscn", "Scene/HelpButton", "ButtonNode"},
        {"scenes/InGameMenuScene.qscn", "Scene/MapButton", "ButtonNode"},
        {"scenes/InGameMenuScene.qscn", "Scene/ExitGameButton", "ButtonNode"},
        {"scenes/HelpScene.qscn", "Scene/TabScene", "TabSceneNode"},
        {"scenes/HelpScene.qscn", "Scene/TabScene/Tab1", ""},
        {"scenes/HelpScene.qscn", "Scene/TabScene/Tab2", ""},
        {"scenes/HelpScene.qscn", "Scene/TabScene/Tab3", ""},
        {"scenes/HelpScene.qscn", "Scene/ButtonPrev", "ButtonNode"},
        {"scenes/HelpScene.qscn", "Scene/ButtonNext", "ButtonNode"},
        {"scenes/HelpScene.qscn", "Scene/BackButton", "ButtonNode"},
        {"scenes/MapScene.qscn", "Scene/LevelButtons", ""},
        {"scenes/MapScene.qscn", "Scene/LevelButtons/Level1", "GMapLocationButton"},
        {"scenes/MapScene.qscn", "Scene/LevelButtons/Level11", "GMapLocationButton"},
        {"scenes/MapScene.qscn", "Scene/ActButtons/Act1", "ButtonNode"},
        {"scenes/MapScene.qscn", "Scene/ActButtons/Act4", "ButtonNode"},
        {"scenes/MapScene.qscn", "Scene/Hint/ActText", "TextNode"},
        {"scenes/MapScene.qscn", "Scene/Hint/LevelText", "TextNode"},
        {"scenes/MapScene.qscn", "Scene/Hint/MoneyLabelText", "TextNode"},
        {"scenes/MapScene.qscn", "Scene/Hint/GoalMoney", "TextNode"},
        {"scenes/MapScene.qscn", "Scene/Hint/ExpertMoney", "TextNode"},
        {"scenes/MapScene.qscn", "Scene/Hint/MasterMoney", "TextNode"},
        {"scenes/MapScene.qscn", "Scene/Effects", ""},
        {"scenes/MapScene.qscn", "Scene/Bg/Sea", ""},
        {"scenes/MapScene.qscn", "Scene/Bg/Birds", ""},
        {"scenes/MapScene.qscn", "Scene/Bg/Human", ""},
        {"scenes/MapScene.qscn", "Scene/Bg/Cars", ""},
        {"scenes/MapScene.qscn", "Scene/PlayButton", "ButtonNode"},
        {"scenes/MapScene.qscn", "Scene/BackButton", "ButtonNode"},
    };
    // Rows are checked in order.
    for (const Case& c : cases) {
        const XmlElement root = archive.xml(c.file).root;
        // A null result means the path is missing.
        const XmlElement* node = findPath(root, c.path);
        // A missing path ends the whole test here, so rows after the first missing node are not
        // reported in the same run.
        ASSERT_TRUE(node) << c.file << ": " << c.path;
        // A game class stands in "ClassOverride".
        EXPECT_TRUE(isKindOf(node->attribute("Type"), c.kind) ||
                    node->attribute("ClassOverride") == c.kind)
            << c.file << ": " << c.path << " is a " << node->attribute("Type");
    }
}

// The names, then prefix followed by 1 to the award count: one for each award.
std::vector<std::string> numbered(const std::string& prefix, std::vector<std::string> names) {
    // Counts from 1 up to kAwardCount inclusive, so the numbers match the gallery's Achievement_1
    // onwards.
    for (int award = 1; award <= kAwardCount; ++award) {
        // numbered("Award_", {}) yields Award_1 to Award_N. numbered("Achievement_", {"OnAppear",
        // "OnDisappear"}) keeps those two first and appends the numbered names. The list comes in
        // by value, so extending it leaves the caller's list untouched.
        names.push_back(prefix + std::to_string(award));
    }
    return names;
}

// Each node the game sets states on must have states of those names, either on the node itself or
// spread over its children.
TEST_F(SceneContentTest, NodesHaveTheStatesTheGameSetsOnThem) {
    struct Case {
        const char* file;
        const char* path;
        // When true, the listed states may be found on any of the node's child nodes rather than
        // on the node.
        bool onChildren; // the game sets the states on the node's children
        // States that must be present. Extra states on the node do no harm.
        std::vector<std::string> states;
    };
    // A node that needs states both on itself and on its children, such as Nelia, Sparkles or
    // Confetti, appears in two rows with different onChildren values.
    const Case cases[] = {
        {"scenes/LogosScene.qscn", "Scene/Logo1", false, {"Swap"}},
        {"scenes/LogosScene.qscn", "Scene/Logo2", false, {"Swap0", "Swap"}},
        {"scenes/MainMenuScene.qscn", "Scene/Menu/DifficultyIcon", false, {"Easy", "Hard"}},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Nelia", false, {"FirstHello1"}},
        {"scenes/MainMenuScene.qscn",
         "Scene/Bg/Nelia",
         true,
         {"Blink", "Blink1", "Boring1", "Boring2", "Smile"}},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/ClipNode", true, {"Scrolling"}},
        {kTemplates, "PlayersList/Element", true, {"Easy", "Hard"}},
        {"scenes/MainMenuScene.qscn", "Scene", false, {"NavBackToSlide"}},
        {"scenes/AwardsScene.qscn", "Scene/HintNode", false,
         numbered("Achievement_", {"OnAppear", "OnDisappear"})},
        {"scenes/NewAwardScene.qscn", "Scene/AwardPlace", false, numbered("Award_", {})},
        {"scenes/GameNewClientScene.qscn",
         "Scene/PatientText",
         false,
         {"Impatient", "Moderate", "Patient"}},
        {kTemplates,
         "MenuBird/Body",
         false,
         {"Right", "RightUp", "Up", "LeftUp", "Left", "LeftDown", "Down", "RightDown", "Right_Flap",
          "RightUp_Flap", "Up_Flap", "LeftUp_Flap", "Left_Flap", "LeftDown_Flap", "Down_Flap",
          "RightDown_Flap"}},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Dancers/Dancer1", true, {"Action"}},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Dancers/Dancer7", true, {"Action"}},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Sparkles", false, {"Twinkle"}},
        {"scenes/MainMenuScene.qscn", "Scene/Bg/Sparkles", true, {"Show"}},
        {"scenes/GamePlayScene.qscn", "Scene/DarkFg", false, {"RestartBefore", "RestartAfter"}},
        {"scenes/GamePlayScene.qscn",
         "Scene/GameMenu/Time/TimeClosedNode",
         false,
         {"Opened", "Closed"}},
        {"scenes/GamePlayScene.qscn",
         "Scene/GameMenu",
         true,
         {"Bronze", "Silver", "Gold", "Shine"}},
        {"scenes/LevelCompletedScene.qscn",
         "Scene/Star",
         false,
         {"Looser", "Goal", "Expert", "Master", "MapEffect"}},
        {"scenes/LevelCompletedScene.qscn", "Scene/Confetti", false, {"Master"}},
        {"scenes/LevelCompletedScene.qscn", "Scene/Confetti", true, {"Show"}},
        {"scenes/LevelCompletedScene.qscn", "Scene", true, {"Looser", "Goal", "Expert", "Master"}},
        {"scenes/OptionsScene.qscn", "Scene", false, {"NavTo2", "NavBackFrom2"}},
        {"scenes/InGameMenuScene.qscn", "Scene", false, {"NavBackToSlide"}},
        {"scenes/MapScene.qscn", "Scene", true, {"FirstTimeAnim"}},
        {"scenes/MapScene.qscn", "Scene/LevelButtons", false, {"ChangeActBefore"}},
        {"scenes/MapScene.qscn",
         "Scene/ActButtons/Act1",
         true,
         {"Select", "Deselect", "HLOn", "HLOff"}},
        {"scenes/MapScene.qscn",
         "Scene/ActButtons/Act4",
         true,
         {"Select", "Deselect", "HLOn", "HLOff"}},
        {"scenes/MapScene.qscn", "Scene/Hint", false, {"OnAppear", "OnDisappear"}},
        // The hint stands by the object that an offer previews.
        {"scenes/GameShopScene.qscn",
         "Scene/HintNode",
         false,
         {"OnAppear", "OnDisappear", "DancePad1", "DancePad2", "Hero"}},
    };
    // Same row-by-row lookup as the binding test.
    for (const Case& c : cases) {
        const XmlElement root = archive.xml(c.file).root;
        const XmlElement* node = findPath(root, c.path);
        // As in the binding test, a missing path ends the test at this row.
        ASSERT_TRUE(node) << c.file << ": " << c.path;
        // The node's own states are always gathered first.
        std::set<std::string> found = stateNames(*node);
        if (c.onChildren) {
            // For a children row, the node's own states are thrown away. A row checks one side or
            // the other, never both.
            found.clear();
            // Merges the states of every child node. A state found on several children counts
            // once.
            for (const XmlElement* child : childNodes(*node)) {
                const std::set<std::string> own = stateNames(*child);
                found.insert(own.begin(), own.end());
            }
        }
        // A set holds each name once, so a count of 1 means the state is present.
        for (const std::string& state : c.states) {
            EXPECT_EQ(found.count(state), 1u) << c.file << ": " << c.path << " " << state;
        }
    }
}

// Every template a node asks for by TemplateName must exist in its file's collection and have the
// children its control type binds. The templates the game's code names, and the message boxes,
// must exist in the menus' collection.
TEST_F(SceneContentTest, TemplatesHaveTheChildrenTheirControlsBind) {
    const XmlElement templates = archive.xml(kTemplates).root;
    // The direct children of a template that each control type binds by name and kind.
    struct Part {
        const char* name;
        const char* kind;
    };
    // A control type with no row here, or a node whose Type differs from every row, is only
    // checked for its template's existence, not for the template's children.
    const std::vector<std::pair<std::string, std::vector<Part>>> parts = {
        {"ButtonNode", {{"Text", "TextNode"}}},
        {"CheckBoxNode", {{"Text", "TextNode"}}},
        {"SliderNode", {{"SlidingArea", ""}, {"Knob", ""}}},
        {"EditNode", {{"Text", "TextNode"}}},
        {"ListNode", {{"Element", ""}}},
        {"ProgressBarNode", {{"SlidingArea", ""}, {"Knob", ""}}},
    };
    // A gtest ASSERT inside this void lambda returns from the lambda alone. A missing template is
    // reported, and the walk goes on with the next node.
    auto checkTemplateIn = [&](const XmlElement& collection, const std::string& user,
                               const std::string& type, const std::string& name) {
        // Only direct children of the collection's root count as templates.
        const XmlElement* model = findChild(collection, name);
        ASSERT_TRUE(model) << user << " names the missing template " << name;
        // Matches the node's Type string exactly, not with isKindOf. A type derived from
        // ButtonNode therefore gets no required children from this table.
        for (const auto& [controlType, required] : parts) {
            if (controlType != type) {
                continue;
            }
            for (const Part& part : required) {
                const XmlElement* child = findChild(*model, part.name);
                EXPECT_TRUE(child && isKindOf(child->attribute("Type"), part.kind))
                    << "template " << name << " of " << user << " needs " << part.name;
            }
        }
    };
    // Always searches the menus' collection, for templates that the game's code names instead of a
    // scene file.
    auto checkTemplate = [&](const std::string& user, const std::string& type,
                             const std::string& name) {
        checkTemplateIn(templates, user, type, name);
    };
    for (const std::string& file : sceneFiles()) {
        // Picked per file, so a level setting's scene looks in its own setting's collection.
        const XmlElement collection = archive.xml(templatesOf(file)).root;
        forEachElement(archive.xml(file).root, [&](const XmlElement& node) {
            // Only SceneNode elements can ask for a template. Others get an empty name and are
            // skipped.
            const std::string name = node.name == "SceneNode" ? property(node, "TemplateName") : "";
            if (!name.empty()) {
                // The message names the file and the node, so a missing template can be traced to
                // the node that asked for it.
                checkTemplateIn(collection, file + " " + nodeName(node), node.attribute("Type"),
                                name);
            }
        });
    }
    // Named by the game's code: the options toggles' two looks and the message boxes.
    checkTemplate("the options screen", "ButtonNode", "Options_OnButton");
    // Both looks of the options toggles are needed; one missing is reported under its own name.
    checkTemplate("the options screen", "ButtonNode", "Options_OffButton");
    // Each message box template and the number of buttons it must carry.
    const std::pair<const char*, size_t> boxes[] = {{"MessageBox1Button", 1},
                                                    {"MessageBox2Buttons", 2}};
    for (const auto& [name, buttons] : boxes) {
        const XmlElement* box = findChild(templates, name);
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(findChild(*box, "TitleText")) << name;
        EXPECT_TRUE(findChild(*box, "BodyText")) << name;
        // Counts children named exactly "Button" that are of the ButtonNode kind. Both buttons of
        // the two-button box must carry that same name.
        size_t found = 0;
        for (const XmlElement* child : childNodes(*box)) {
            // The bool adds 0 or 1 to the count.
            found +=
                nodeName(*child) == "Button" && isKindOf(child->attribute("Type"), "ButtonNode");
        }
        // The count must match exactly, so a third button in the two-button box also fails.
        EXPECT_EQ(found, buttons) << name;
    }
    // The name entry template's text needs a Cursor child.
    EXPECT_TRUE(findPath(templates, "NameEdit/Text/Cursor"));
}

// The states of the node's children, together.
std::set<std::string> childStateNames(const XmlElement& node) {
    // The node's own states are left out.
    std::set<std::string> names;
    // States shared by several children merge into one entry. A node without child nodes gives an
    // empty set.
    for (const XmlElement* child : childNodes(node)) {
        const std::set<std::string> own = stateNames(*child);
        names.insert(own.begin(), own.end());
    }
    return names;
}

// A node that the game looks up in a template: its kind, its game class, the states the game
// sets on it and those it sets on its children.
struct TemplatePart {
    // A path from the collection's root, e.g. "DancePad1/Indicators/ColorMatch".
    const char* path;
    // Checked with isKindOf; an empty kind is meant to pass any Type.
    const char* kind;
    // States that must be on the node itself.
    std::vector<std::string> states;
    // States that must be found, merged, among the node's children.
    std::vector<std::string> childStates;
    // The check compares this exactly with ClassOverride. Leaving it out demands that
    // ClassOverride read as empty, so every part with a game class must list it.
    const char* gameClass = "";
};

// Taking the array by reference with its size deduced lets callers pass a braced table of any
// length.
template <size_t Count>
void expectTemplateParts(const XmlElement& templates, const TemplatePart (&parts)[Count]) {
    for (const TemplatePart& part : parts) {
        const XmlElement* node = findPath(templates, part.path);
        // The ASSERT returns from this helper alone. A missing path skips the remaining parts of
        // the table, but the calling test goes on after the call.
        ASSERT_TRUE(node) << part.path;
        // The engine kind is checked even when a game class is also given, e.g. "BaseNode" with
        // GScooterNode.
        EXPECT_TRUE(isKindOf(node->attribute("Type"), part.kind)) << part.path;
        EXPECT_EQ(node->attribute("ClassOverride"), part.gameClass) << part.path;
        const std::set<std::string> own = stateNames(*node);
        const std::set<std::string> children = childStateNames(*node);
        // Every listed state must be present on the node itself.
        for (const std::string& state : part.states) {
            EXPECT_EQ(own.count(state), 1u) << part.path << " " << state;
        }
        // Every listed state must be present among the children. Extra states are allowed on both
        // sides.
        for (const std::string& state : part.childStates) {
            EXPECT_EQ(children.count(state), 1u) << part.path << " children " << state;
        }
    }
}

// The windows and arrows of the tutorial controller, with the states it sets on them.
TEST_F(SceneContentTest, TheTutorialTemplatesHaveThePartsTheControllerBinds) {
    // Both windows need their NavTo and NavFrom states on themselves. The arrow needs OnAppear and
    // OnDisappear.
    const TemplatePart parts[] = {
        {"TutorialWindow", "", {"NavTo", "NavFrom"}, {}},
        {"TutorialWindow/Text", "TextNode", {}, {}},
        {"TutorialWindow/Nelia", "", {}, {}},
        {"TutorialIconWindow", "", {"NavTo", "NavFrom"}, {}},
        {"TutorialIconWindow/Text", "TextNode", {}, {}},
        {"TutorialIconWindow/Icon", "SpriteNode", {}, {}},
        {"TutorialArrow", "", {"OnAppear", "OnDisappear"}, {}},
    };
    // The tutorial templates live in the menus' collection.
    expectTemplateParts(archive.xml(kTemplates).root, parts);
}

// The shop's strip: its element with the states the shop plays on it, the scrolling buttons,
// and the four looks an element takes by its offer's kind.
TEST_F(SceneContentTest, TheShopStripTemplatesHaveThePartsTheStripAndTheShopUse) {
    // The three looks that each of the four offer-button templates must carry among its children.
    const std::vector<std::string> looks = {"Normal", "NormalHover", "NormalDisable"};
    // The strip's element needs its shop states on itself. The scrolling buttons need their Normal
    // and NormalHover looks among their children.
    const TemplatePart parts[] = {
        {"ShopItemsList/Element", "ControlNode", {"Grow", "SlideL", "SelfDestruct"}, {}},
        {"ShopItemsList/Element/Text", "TextNode", {}, {}},
        {"ShopItemsList/Element/Image", "SpriteNode", {}, {}},
        {"ShopItemsList/PrevButton", "ControlNode", {}, {"Normal", "NormalHover"}},
        {"ShopItemsList/NextButton", "ControlNode", {}, {"Normal", "NormalHover"}},
        {"Shop_Item1Button", "", {}, looks},
        {"Shop_Item1RButton", "", {}, looks},
        {"Shop_Item2Button", "", {}, looks},
        {"Shop_Item2RButton", "", {}, looks},
    };
    const XmlElement templates = archive.xml(kTemplates).root;
    // The parts and looks are checked before the layout checks below.
    expectTemplateParts(templates, parts);
    // Each look has the caption and picture places of a button's look.
    for (const std::string look :
         {"Shop_Item1Button", "Shop_Item1RButton", "Shop_Item2Button", "Shop_Item2RButton"}) {
        // The caption must be a TextNode and the picture a SpriteNode, under every one of the four
        // looks.
        for (const auto& [part, kind] : {std::pair{"Text", "TextNode"}, {"Image", "SpriteNode"}}) {
            const XmlElement* child = findPath(templates, look + "/" + part);
            EXPECT_TRUE(child && isKindOf(child->attribute("Type"), kind)) << look << " " << part;
        }
    }
    // The shop slides elements by the key values of "SlideL"'s first action, offsets from
    // each element's place: a key-frame action of positions.
    const XmlElement* element = findPath(templates, "ShopItemsList/Element");
    // Stays null if no SlideL state is found; the ASSERT below then stops the test.
    const XmlElement* slide = nullptr;
    // When several states named SlideL are reached, the last one reached wins.
    forEachElement(*element, [&](const XmlElement& node) {
        if (node.name == "State" && node.attribute("Name") == "SlideL")
            slide = &node;
    });
    // The state must hold at least one action.
    ASSERT_TRUE(slide && !slide->children.empty());
    // Only the first action counts; further actions in the state are not looked at.
    const XmlElement& action = slide->children.front();
    EXPECT_EQ(action.attribute("Type"), "KeyFrame");
    ASSERT_FALSE(action.children.empty());
    // The action's first part must begin with a vector3d value, the value type the shop reads as a
    // position offset.
    EXPECT_EQ(action.children.front().children.front().name, "vector3d");
}

// The two looks of a map level button, with the star the button binds and the map lets appear.
TEST_F(SceneContentTest, TheMapButtonTemplatesHaveTheirCaptionAndStar) {
    // Both button looks need a TextNode caption and a SpriteNode star, and each star needs an
    // Appear state.
    const TemplatePart parts[] = {
        {"MapButton/Text", "TextNode", {}, {}},
        {"MapButton/Star", "SpriteNode", {"Appear"}, {}},
        {"MapButtonCurrent/Text", "TextNode", {}, {}},
        {"MapButtonCurrent/Star", "SpriteNode", {"Appear"}, {}},
    };
    expectTemplateParts(archive.xml(kTemplates).root, parts);
}

// The map's movers: classes that leave the map at the end of their path, with the states their
// classes set on their children.
TEST_F(SceneContentTest, TheMapTrafficTemplatesAreMoversWithTheirStates) {
    // The scooter's children carry three colour states and five numbered states from -2 to 2.
    const std::vector<std::string> scooter = {"Color1", "Color2", "Color3", "-2",
                                              "-1",     "0",      "1",      "2"};
    // The plane's children carry eight numbered states.
    const std::vector<std::string> plane = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Eight headings; the loop below adds a standing variant of each.
    std::vector<std::string> human = {"Right", "RightUp",  "Up",   "LeftUp",
                                      "Left",  "LeftDown", "Down", "RightDown"};
    // Only the first eight entries are read. "Right" gives "RightStand", and so on, so the list
    // ends with 16 states.
    for (size_t i = 0; i < 8; ++i) {
        // The new string is built before push_back runs, so a vector that grows in push_back still
        // reads a valid entry.
        human.push_back(human[i] + "Stand");
    }
    // The movers carry only their class. Each walker's states sit on its Body, and each car's
    // Rotation state sits on its Body.
    const TemplatePart parts[] = {
        {"MapScooter1", "BaseNode", {}, scooter, "GScooterNode"},
        {"MapScooter2", "BaseNode", {}, scooter, "GScooterNode"},
        {"MapAirplane", "BaseNode", {}, plane, "GPlaneNode"},
        {"Human1", "BaseNode", {}, {}, "GPedestrianNode"},
        {"Human2", "BaseNode", {}, {}, "GPedestrianNode"},
        {"Human3", "BaseNode", {}, {}, "GPedestrianNode"},
        {"Human4", "BaseNode", {}, {}, "GPedestrianNode"},
        {"Human5", "BaseNode", {}, {}, "GPedestrianNode"},
        {"Human6", "BaseNode", {}, {}, "GPedestrianNode"},
        {"Human1/Body", "SpriteNode", human, {}},
        {"Human2/Body", "SpriteNode", human, {}},
        {"Human3/Body", "SpriteNode", human, {}},
        {"Human4/Body", "SpriteNode", human, {}},
        {"Human5/Body", "SpriteNode", human, {}},
        {"Human6/Body", "SpriteNode", human, {}},
        {"MapCar1", "BaseNode", {}, {}, "GCarNode"},
        {"MapCar2", "BaseNode", {}, {}, "GCarNode"},
        {"MapCar3", "BaseNode", {}, {}, "GCarNode"},
        {"MapCar1/Body", "SpriteNode", {"Rotation"}, {}},
        {"MapCar2/Body", "SpriteNode", {"Rotation"}, {}},
        {"MapCar3/Body", "SpriteNode", {"Rotation"}, {}},
    };
    const XmlElement templates = archive.xml(kTemplates).root;
    // If any part is missing, the helper stops there and the key-frame loop below still runs.
    expectTemplateParts(templates, parts);
    // A car's heading shows as the key of its frame: 36 keys, 10 ms apart.
    for (const char* car : {"MapCar1/Body", "MapCar2/Body", "MapCar3/Body"}) {
        // The t attribute of every KeyFrame under the car's body, in the order forEachElement
        // reaches them.
        std::vector<std::string> times;
        forEachElement(*findPath(templates, car), [&](const XmlElement& element) {
            if (element.name == "KeyFrame") {
                times.push_back(element.attribute("t"));
            }
        });
        // Exactly 36 keys per car.
        ASSERT_EQ(times.size(), 36u) << car;
        // The first key starts at 0 and each of the other 35 comes 10 later. If t counts from the
        // key before, as the durations below assume, the last key falls at 350.
        EXPECT_EQ(times[0], "0") << car;
        EXPECT_EQ(std::count(times.begin(), times.end(), "10"), 35) << car;
    }
}

// The level scene must be a game level scene with the layers and locations its class and its
// locations bind. The setting's collection must have the dance pad parts.
TEST_F(SceneContentTest, TheLevelSceneHasThePartsItAndItsLocationsBind) {
    const XmlElement level = archive.xml("levels/setting1/Level.qscn").root;
    EXPECT_EQ(level.attribute("ClassOverride"), "GGameLevelScene");
    EXPECT_EQ(level.attribute("Type"), "SceneNode");
    // Only existence is checked for these four nodes.
    for (const char* path : {"Bg", "CharactersNode", "EffectsHolder", "AppearLocations"}) {
        EXPECT_TRUE(findPath(level, path)) << path;
    }
    // Read once from Bg's child nodes.
    const std::set<std::string> closing = childStateNames(*findPath(level, "Bg"));
    // The sum of the two counts is 2 only when both Opened and Closed are present.
    EXPECT_EQ(closing.count("Opened") + closing.count("Closed"), 2u);
    // Each location must carry the location class, and its Type must be a control type.
    for (const char* path :
         {"AppearLocations/Hero", "AppearLocations/Queue1", "AppearLocations/Queue2",
          "AppearLocations/Queue3", "LocationsNode/DancePad1", "LocationsNode/DancePad2"}) {
        // A missing location ends the test here.
        const XmlElement* location = findPath(level, path);
        ASSERT_TRUE(location) << path;
        EXPECT_EQ(location->attribute("ClassOverride"), "GLocationNode") << path;
        // A location that is not a control would, by the rule checked in
        // ControlsSitBelowControlsOnly, cut input off from the controls inside it.
        EXPECT_TRUE(isControlType(location->attribute("Type"))) << path;
    }
    // Two pads take the middle two of four places.
    ASSERT_TRUE(findPath(level, "DancePadsLayout4"));
    // A missing layout ends the test through the ASSERT above, before this dereference.
    EXPECT_EQ(childNodes(*findPath(level, "DancePadsLayout4")).size(), 4u);

    // The first setting's collection, checked here for the dance pad and the shared capacity
    // icons.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // ColorMatch needs Appear and Disappear on itself and four animations among its children.
    // CapacityIcons needs one state per capacity, from 0 to 3.
    const TemplatePart parts[] = {
        {"DancePad1/Color", "", {"Blink"}, {"Neutral", "Colored"}},
        {"DancePad1/Indicators/ColorMatch",
         "",
         {"Appear", "Disappear"},
         {"Anim2", "Anim3", "Anim4", "Anim"}},
        {"DancePad1/Indicators/ColorMatch/Text", "TextNode", {}, {}},
        {"DancePad1/Indicators/ColorMatch/Color", "", {}, {}},
        {"DancePad1/QueueIndex/Img", "", {}, {}},
        {"DancePad1/RechargeProgress", "ProgressBarNode", {}, {}},
        {"DancePad1/CapacityIcons", "", {}, {}},
        {"CapacityIcons", "", {}, {"Capacity0", "Capacity1", "Capacity2", "Capacity3"}},
    };
    expectTemplateParts(templates, parts);
}

// The super pad's template: the panel of four pad buttons, lit by the states of their parts, with
// its time pie; the answer slots with a state for each letter; the lights and pads; the panels
// coming and going with the challenge.
TEST_F(SceneContentTest, TheSuperPadTemplateHasItsButtonsAnswersLightsAndPads) {
    // The super pad parts come from the first setting's collection.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // The states that bring the panels in and out with a challenge, needed on both Buttons and
    // Answers.
    const std::vector<std::string> challenge = {"MiniAppear", "MiniDisappear"};
    // Each arrow button needs MakeActive and MakeNormal among its children. The answer slots need
    // a state for each letter among their children.
    const TemplatePart parts[] = {
        {"SuperPad1/Buttons", "ControlNode", challenge, {}},
        {"SuperPad1/Buttons/Up", "ControlNode", {}, {"MakeActive", "MakeNormal"}},
        {"SuperPad1/Buttons/Right", "ControlNode", {}, {"MakeActive", "MakeNormal"}},
        {"SuperPad1/Buttons/Down", "ControlNode", {}, {"MakeActive", "MakeNormal"}},
        {"SuperPad1/Buttons/Left", "ControlNode", {}, {"MakeActive", "MakeNormal"}},
        {"SuperPad1/Buttons/Progress", "", {}, {}, "GEllipseSectorNode"},
        {"SuperPad1/Answers", "", challenge, {"Q", "U", "R", "D", "L", "W", "Appear"}},
        {"SuperPad1/Lights", "", {}, {"Idle", "Action"}},
        {"SuperPad1/Pads", "", {}, {"Off", "Action"}},
        {"SuperPad1/QueueIndex/Img", "", {}, {}},
    };
    expectTemplateParts(templates, parts);
    // The arrow numbers are the buttons' order: up, right, down, left.
    std::vector<std::string> order;
    // Collects the buttons' child names in their order in the file.
    for (const XmlElement* child : childNodes(*findPath(templates, "SuperPad1/Buttons")))
        order.push_back(nodeName(*child));
    // Compares the whole sequence, so reordering the arrows or adding any child, even after
    // Progress, fails.
    EXPECT_EQ(order, (std::vector<std::string>{"Up", "Right", "Down", "Left", "Progress"}));
    // A challenge runs up to one arrow a button, and each answer shows in a slot of its own.
    EXPECT_EQ(childNodes(*findPath(templates, "SuperPad1/Answers")).size(), 4u);
}

// The milliseconds the longest key-frame animator of the children's state takes to its last key.
int32_t childStateDuration(const XmlElement& node, const std::string& name) {
    // Stays 0 when no child has a state of that name, or when its animators have no keys.
    int32_t longest = 0;
    // Only states under the node's child nodes count. A state of that name on the node itself is
    // ignored.
    for (const XmlElement* child : childNodes(node)) {
        forEachElement(*child, [&](const XmlElement& state) {
            // Every element forEachElement reaches that is not a State of the given name is
            // skipped.
            if (state.name != "State" || state.attribute("Name") != name) {
                return;
            }
            // Each child of the state is treated as one animator.
            for (const XmlElement& animator : state.children) {
                // Adds up the t of each key, so t=0, 200, 300 gives 500. Non-key children such as
                // a Properties part add 0.
                int32_t total = 0;
                for (const XmlElement& key : animator.children) {
                    // std::stoi throws on a t that is not a number, and gtest reports the
                    // exception as a test failure.
                    total += key.name == "KeyFrame" ? std::stoi(key.attribute("t")) : 0;
                }
                // The longest animator sets the state's duration.
                longest = std::max(longest, total);
            }
        });
    }
    return longest;
}

// What a client finds in the level's templates: its own template by the name its type gives,
// with the animations it plays on its children, and the hearts, wish icons, action panels, heart
// flash and name label it clones.
TEST_F(SceneContentTest, TheClientTemplatesHaveThePartsTheClientsBind) {
    // The client parts come from the first setting's collection.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // The start and eight walking directions, added to the client's other animations below.
    const std::vector<std::string> moves = {"Start",        "MoveRight",  "MoveRightUp",
                                            "MoveUp",       "MoveLeftUp", "MoveLeft",
                                            "MoveLeftDown", "MoveDown",   "MoveRightDown"};
    std::vector<std::string> animations = {
        "Stand",      "Less2Hearts", "Stand1",     "Less2Hearts1", "Less2HeartsTo", "Happy",
        "Upset",      "WantItem",    "HappyMusic", "MouseOver",    "MouseOverKill", "GoodBye",
        "GoodByeSad", "Dance1",      "Dance2",     "Dance3"};
    // 16 named animations plus the 9 moves: 25 states that must all be found among the Dancer's
    // children.
    animations.insert(animations.end(), moves.begin(), moves.end());
    // The three fill levels each heart must carry on itself.
    const std::vector<std::string> hearts = {"Full", "Medium", "Empty"};
    // Only the first and sixth hearts are listed; the hearts between them are not checked.
    const TemplatePart parts[] = {
        {"Dancer", "ControlNode", {}, animations, "GClientNode"},
        {"Dancer/Body", "SpriteNode", {}, {}},
        {"Dancer/Color", "SpriteNode", {}, {}},
        {"ClientHearts/Heart1", "SpriteNode", hearts, {}},
        {"ClientHearts/Heart6", "SpriteNode", hearts, {}},
        {"Heart051Effect",
         "",
         {},
         {"Full", "Medium", "Empty", "SelfDestruct"},
         "GSelfDestructNode"},
        {"Icons", "ControlNode", {}, {"Appear"}},
        {"Icons/Icon/Icon", "SpriteNode", {}, {}},
        {"Icons/Icon/ActionProgress2", "", {}, {}, "GSectorSpriteNode"},
        {"Icons/Item", "", {"Appear"}, {"HLOn", "HLOff", "HLChange"}},
        {"Icons/Item/Icon", "SpriteNode", {}, {}},
        {"Icons/Busy", "", {}, {}},
        {"Icons/WantBusy", "", {}, {}},
        {"Icons/WantClick", "", {}, {}},
        {"Icons/Progress", "ProgressBarNode", {}, {}},
        {"ActionPanel2/Glow", "", {}, {}},
        {"ActionPanel2/Button2/Action", "SpriteNode", {}, {}},
        {"ActionPanel3/Glow", "", {}, {}},
        {"ActionPanel3/Button3/Action", "SpriteNode", {}, {}},
        {"ClientName", "TextNode", {}, {}},
    };
    // If a part is missing, the helper stops there and the checks below still run.
    expectTemplateParts(templates, parts);

    // The client's own template, looked up directly under the collection's root.
    const XmlElement* client = findChild(templates, "Dancer");
    ASSERT_TRUE(client);
    for (const char* goodbye : {"GoodBye", "GoodByeSad"}) {
        // A leave animation of zero length would show the client vanishing at once. Both the plain
        // and the sad goodbye must run for some time.
        EXPECT_GT(childStateDuration(*client, goodbye), 0) << "the client is seen to leave";
    }
    // The body whose properties decide whether the client can be picked up.
    const XmlElement* body = findChild(*client, "Body");
    // The body must declare Bounds.
    EXPECT_NE(property(*body, "Bounds"), "");
    // Only an explicit "false" fails, so a body without CanBeHit passes.
    EXPECT_NE(property(*body, "CanBeHit"), "false") << "the player picks the client up by it";
    // The wish icons are the first children, in the order of the wishes they show.
    const std::vector<const XmlElement*> icons = childNodes(*findChild(templates, "Icons"));
    // At least three children are needed before the first three names are read.
    ASSERT_GE(icons.size(), 3u);
    // Only the first three must be Icon. Any children after them are free.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nodeName(*icons[i]), "Icon") << i;
    }
    // Each action panel with the number of buttons it must hold.
    for (const auto& [panel, buttons] : {std::pair{"ActionPanel2", 2}, {"ActionPanel3", 3}}) {
        int found = 0;
        for (const XmlElement* child : childNodes(*findChild(templates, panel))) {
            // Counts children whose names start with "Button" and that are of the ButtonNode kind.
            // In ActionPanel2, Button2 counts and Glow does not.
            found += nodeName(*child).rfind("Button", 0) == 0 &&
                     isKindOf(child->attribute("Type"), "ButtonNode");
        }
        // The count must be exact, so an extra button child also fails.
        EXPECT_EQ(found, buttons) << panel;
    }
}

// The hero's template: its moves and stands by what its two hands hold, two hands, and the pie
// of its service.
TEST_F(SceneContentTest, TheHeroTemplateHasItsAnimationsHandsAndProgress) {
    // The hero parts come from the first setting's collection.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    std::vector<std::string> animations = {"Start"};
    // The suffixes stand for what the hero holds, none, L, R or both, giving e.g. "StandLR" and
    // "MoveLeftUpLR".
    for (const char* suffix : {"", "L", "R", "LR"}) {
        animations.push_back(std::string("Stand") + suffix);
        for (const char* direction :
             {"Right", "RightUp", "Up", "LeftUp", "Left", "LeftDown", "Down", "RightDown"})
            animations.push_back(std::string("Move") + direction + suffix);
    }
    // Start plus 4 suffixes times one stand and eight moves: 37 animations, all needed among
    // Hero1's children.
    const TemplatePart parts[] = {
        {"Hero1", "ControlNode", {}, animations, "GHeroNode"},
        {"Hero1/CarriedIcons/R", "SpriteNode", {}, {}},
        {"Hero1/CarriedIcons/L", "SpriteNode", {}, {}},
        {"Hero1/ProgressIcon/Icon", "SpriteNode", {}, {}},
        {"Hero1/ProgressIcon/ActionProgress1", "", {}, {}, "GSectorSpriteNode"},
    };
    expectTemplateParts(templates, parts);
    // Exactly two carried icons, R and L, checked by count after the part check.
    EXPECT_EQ(childNodes(*findPath(templates, "Hero1/CarriedIcons")).size(), 2u);
}

// The looks of the client types with abilities: the nodes their abilities switch, the cloud a
// talker sends, the orbiting hearts that fly to a neighbour, and the heart they are made of.
TEST_F(SceneContentTest, TheAbilityClientTemplatesHaveThePartsTheirAbilitiesUse) {
    // The ability client parts come from the first setting's collection.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // The two states each ability's switched node needs among its children.
    const std::vector<std::string> toggles = {"AbilityActive", "AbilityInactive"};
    // CloudEffect needs MoveTo on itself, SelfDestruct among its children, and the self-destruct
    // class.
    const TemplatePart parts[] = {
        {"Waver", "ControlNode", {}, {"Stand", "GoodBye"}, "GClientNode"},
        {"Waver/WaverAbility", "BaseNode", {}, toggles},
        {"Waver/WaverAbility/CloudEffect",
         "BaseNode",
         {"MoveTo"},
         {"SelfDestruct"},
         "GSelfDestructNode"},
        {"StreetDancer/Ability", "BaseNode", {}, toggles},
        {"HipHop/Ability/Hearts", "BaseNode", {}, {}, "GHipHopHeartsNode"},
        {"Tecktonik/Ability/Hearts", "BaseNode", {}, {}, "GHipHopHeartsNode"},
        {"Cwalk/CWalkAbility", "BaseNode", {}, toggles},
        {"UrbanDancer/AbilityBlocker", "BaseNode", {}, toggles},
        {"AbilityHeart", "SpriteNode", {"Delivering", "SelfDestruct"}, {}},
    };
    // If a part is missing, the helper stops there and the checks below still run.
    expectTemplateParts(templates, parts);
    // Both orbiting swarms must use the same AbilityHeart template.
    for (const char* type : {"HipHop", "Tecktonik"}) {
        const XmlElement* hearts = findPath(templates, std::string(type) + "/Ability/Hearts");
        ASSERT_TRUE(hearts);
        // AbilityHeart also appears as a part above, so the name used here refers to a template
        // that exists.
        EXPECT_EQ(property(*hearts, "ObjTemplateID"), "AbilityHeart") << type;
    }
    // The cloud flies along the two keys of its first animator.
    const XmlElement* cloud = findPath(templates, "Waver/WaverAbility/CloudEffect");
    // Counts keys anywhere under the cloud whose Value0 holds a ';', that is, a value of several
    // components such as "0;0;0".
    int32_t keys = 0;
    forEachElement(*cloud, [&keys](const XmlElement& element) {
        // Keys with single-component values are not counted, so other animators of the cloud do
        // not change the total.
        keys += element.name == "KeyFrame" &&
                element.attribute("Value0").find(';') != std::string::npos;
    });
    // Exactly two such keys, a start and an end. A third multi-component key anywhere under the
    // cloud fails this check.
    EXPECT_EQ(keys, 2);
}

// Whether the node's state holds a key-frame animator "Move" with a key, which the sandwich
// machine points at the pick.
bool hasMoveKey(const XmlElement& node, const std::string& name) {
    // Once true, it stays true for the rest of the walk.
    bool found = false;
    forEachElement(node, [&](const XmlElement& state) {
        // Looks at every State of the given name under the node, not only the first.
        if (state.name != "State" || state.attribute("Name") != name)
            return;
        for (const XmlElement& animator : state.children) {
            // Only animators whose Type is KeyFrame and whose Name is Move count.
            if (animator.attribute("Type") != "KeyFrame" || animator.attribute("Name") != "Move")
                continue;
            // One KeyFrame child is enough. For example, the Glass marker passes for "Sandwich2L"
            // when its Sandwich2L state holds a Move key-frame animator with a key.
            for (const XmlElement& key : animator.children)
                found = found || key.name == "KeyFrame";
        }
    });
    return found;
}

// The machines' templates: the looks a converter shows with its product, the trash can's lid,
// the drinks machine's three buttons in their order and its selector, and the sandwich
// machines' pick buttons, cursor markers and product icon. Only the first sandwich machine has
// a background, which makes it the main one of the linked pair.
TEST_F(SceneContentTest, TheMachineTemplatesHaveThePartsTheMachinesBind) {
    // The machine parts come from the first setting's collection.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // The converter's three looks and the trash can's four must be found among their children.
    const TemplatePart parts[] = {
        {"EnergyDrinkMachine1",
         "",
         {},
         {"WantRecharge", "RechargingEnergyDrink", "RechargeEndedEnergyDrink"}},
        {"EnergyDrinkMachine1/RechargeProgress", "ProgressBarNode", {}, {}},
        {"TrashCan1", "", {}, {"TrashOff", "Trash0", "Trash1", "Trash2"}},
        {"TrashCan1/QueueIndex/Img", "", {}, {}},
        {"DrinksMachine1/Buttons", "ControlNode", {}, {}},
        {"DrinksMachine1/Selector", "", {}, {}},
        {"DrinksMachine1/CapacityIcons", "", {}, {}},
        {"SandwichMachine1/Bg", "", {}, {}},
    };
    expectTemplateParts(templates, parts);
    // The drink buttons in file order. Each must be a control type.
    std::vector<std::string> drinks;
    for (const XmlElement* button : childNodes(*findPath(templates, "DrinksMachine1/Buttons"))) {
        drinks.push_back(nodeName(*button));
        EXPECT_TRUE(isControlType(button->attribute("Type"))) << drinks.back();
    }
    // Exactly Drink1, Drink2 and Drink3 in that order, with no other children.
    EXPECT_EQ(drinks, (std::vector<std::string>{"Drink1", "Drink2", "Drink3"}));

    // Both machines of the linked pair are checked the same way. Only the Bg check after the loop
    // tells them apart.
    for (const std::string machine : {"SandwichMachine1", "SandwichMachine2"}) {
        const XmlElement* root = findChild(templates, machine);
        ASSERT_TRUE(root) << machine;
        // Body, Selector and CursorArea need only exist.
        for (const char* part : {"Body", "Selector", "CursorArea"})
            EXPECT_TRUE(findChild(*root, part)) << machine << " " << part;
        const XmlElement* icon = findChild(*root, "Icon");
        // The product icon's Type must be exactly SpriteNode, not merely a kind of it.
        EXPECT_TRUE(icon && icon->attribute("Type") == "SpriteNode") << machine;
        const XmlElement* buttons = findChild(*root, "Buttons");
        // The pick buttons sit under a control, so they can receive input.
        ASSERT_TRUE(buttons && isControlType(buttons->attribute("Type"))) << machine;
        // The make button needs no particular states, only a control type.
        const XmlElement* make = findChild(*buttons, "SandwichMake");
        EXPECT_TRUE(make && isControlType(make->attribute("Type"))) << machine;
        // The cursor needs both OnAppear and OnDisappear.
        const XmlElement* cursor = findChild(*root, "Cursor");
        ASSERT_TRUE(cursor) << machine;
        const std::set<std::string> showing = stateNames(*cursor);
        EXPECT_EQ(showing.count("OnAppear") + showing.count("OnDisappear"), 2u) << machine;
        // The L buttons move the Glass marker and the R buttons move the Fruit marker.
        for (const auto& [side, markerName] : {std::pair{'L', "Glass"}, std::pair{'R', "Fruit"}}) {
            const XmlElement* marker = findChild(*cursor, markerName);
            ASSERT_TRUE(marker) << machine << " " << markerName;
            // Each marker needs a state named "0".
            EXPECT_EQ(stateNames(*marker).count("0"), 1u) << machine << " " << markerName;
            // Picks 1 to 3 on each side give Sandwich1L to Sandwich3R, six buttons per machine.
            for (int pick = 1; pick <= 3; ++pick) {
                const std::string name = "Sandwich" + std::to_string(pick) + side;
                const XmlElement* button = findChild(*buttons, name);
                ASSERT_TRUE(button && isControlType(button->attribute("Type")))
                    << machine << " " << name;
                // Each button's Select and UnSelect looks must be found among its children.
                const std::set<std::string> looks = childStateNames(*button);
                EXPECT_EQ(looks.count("Select") + looks.count("UnSelect"), 2u)
                    << machine << " " << name;
                // The marker must have a Move key for the state named after the button.
                EXPECT_TRUE(hasMoveKey(*marker, name)) << machine << " " << name;
            }
        }
    }
    // Only the first machine may have a background.
    EXPECT_FALSE(findPath(templates, "SandwichMachine2/Bg"));
}

// The later kinds' templates: the parts their locations bind, the staff's progress pie, the
// client types' parts, and the effects each kind plays, of their classes: the queue box's
// notes shown by its action, the boombox's hearts gone while it recharges and each flying on
// a magnet, and the speed-up arrows spawned from the pads, table and fitness place between
// the client's speed-up and the end of its service.
TEST_F(SceneContentTest, TheLaterKindsTemplatesHaveTheirPartsAndEffects) {
    // The later locations, staff, clients and effects all come from the first setting's
    // collection.
    const XmlElement templates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // The states every speed-up spawner needs on itself.
    const std::vector<std::string> speedUp = {"SpeedUpBegin", "SpeedUpEnd"};
    // The two colour states of the massage table and fitness place colour nodes, needed among
    // their children.
    const std::vector<std::string> colors = {"Neutral", "Colored"};
    // Only Note1 and Note5 are listed; other notes face only the visibility check below.
    const TemplatePart parts[] = {
        {"MassageTable1", "", {}, {"Action", "StopAction"}},
        {"MassageTable1/Color", "", {}, colors},
        {"FitnessPlace1/Color", "", {}, colors},
        {"WaterCooler1/CapacityIcons", "", {}, {}},
        {"TowelShelf1/CapacityIcons", "", {}, {}},
        {"ServeSpeedUp1/RechargeProgress", "ProgressBarNode", {}, {}},
        {"QueueBox1/QueueIndex/Img", "SpriteNode", {}, {}},
        {"Boombox1/QueueIndex/Img", "SpriteNode", {}, {}},
        {"Masseur/ProgressIcon/ActionProgress1", "", {}, {}, "GSectorSpriteNode"},
        {"FitnessTrainer/ProgressIcon/Icon", "SpriteNode", {}, {}},
        {"Masseur", "ControlNode", {}, {"Stand", "Stand1", "Start", "MoveLeft"}, "GStaffNode"},
        {"FitnessTrainer", "ControlNode", {}, {"Stand", "Stand1", "MoveUp"}, "GStaffNode"},
        {"Athlete", "ControlNode", {}, {"Stand", "GoodBye", "Happy", "Upset"}, "GClientNode"},
        {"Relaxer", "ControlNode", {}, {"Stand", "GoodBye", "Happy", "Upset"}, "GClientNode"},
        {"QueueBox1/Note1", "BaseNode", {"Action"}, {}, "GQueueBoxEffectNode"},
        {"QueueBox1/Note5/Note", "SpriteNode", {}, {}},
        {"Boombox1/Hearts",
         "BaseNode",
         {"Recharging", "RechargeEnded"},
         {},
         "GBoomboxHeartsEffectNode"},
        {"BoomboxHeart", "SpriteNode", {"Delivering", "SelfDestruct"}, {}},
        {"DancePad1/SpeedUpIcons", "SpawnerNode", speedUp, {}},
        {"MassageTable1/SpeedUpIcons", "SpawnerNode", speedUp, {}},
        {"FitnessPlace1/SpeedUpIcons", "SpawnerNode", speedUp, {}},
        {"SpeedUpIcon", "BaseNode", {}, {}, "GSpeedUpNode"},
        {"SpeedUpIcon/Icon", "SpriteNode", {}, {}},
    };
    // If a part is missing, the helper stops there and the property checks below still run.
    expectTemplateParts(templates, parts);
    // Resting notes start only when shown, and the boombox's swarm and the spawners name the
    // templates above.
    for (const XmlElement* note : childNodes(*findChild(templates, "QueueBox1"))) {
        // Only children with the queue box effect class are checked. Other children of QueueBox1
        // may be visible.
        if (note->attribute("ClassOverride") == "GQueueBoxEffectNode") {
            // Reads the property as text; "false" is the only value that passes.
            EXPECT_EQ(property(*note, "Visible"), "false") << nodeName(*note);
        }
    }
    // The boombox hearts must clone BoomboxHeart, which is checked as a part above.
    EXPECT_EQ(property(*findPath(templates, "Boombox1/Hearts"), "ObjTemplateID"), "BoomboxHeart");
    // Every spawner must name SpeedUpIcon and start disabled.
    for (const char* location : {"DancePad1", "MassageTable1", "FitnessPlace1"}) {
        const XmlElement* spawner = findPath(templates, std::string(location) + "/SpeedUpIcons");
        EXPECT_EQ(property(*spawner, "ObjTemplate"), "SpeedUpIcon") << location;
        EXPECT_EQ(property(*spawner, "Enabled"), "false") << location;
    }
}

// Mouse and keyboard events travel only through controls, so a control below a plain node
// would never see them. A template's own node is replaced by its control's template root.
TEST_F(SceneContentTest, ControlsSitBelowControlsOnly) {
    // Each scene file and collection is walked on its own.
    for (const std::string& file : sceneFiles()) {
        const XmlElement root = archive.xml(file).root;
        // Collections are walked from each template's children, scene files from their root.
        const bool collection = root.attribute("Type") == "TemplateCollectionNode";
        // Held in a std::function so the lambda can call itself. reachable is true only while
        // every node above on the path is a control.
        std::function<void(const XmlElement&, bool, const std::string&)> walk =
            [&](const XmlElement& node, bool reachable, const std::string& path) {
                // Only controls are checked. A plain node below a plain node is never reported.
                const bool control = isControlType(node.attribute("Type"));
                if (control) {
                    // The message gives the full path from where the walk started.
                    EXPECT_TRUE(reachable) << file << ": " << path << " gets no input";
                }
                for (const XmlElement* child : childNodes(node)) {
                    // A plain node turns reachable off for everything below it. In Scene, then a
                    // plain Bg, then a ButtonNode, the button is reported.
                    walk(*child, reachable && control, path + "/" + nodeName(*child));
                }
            };
        // The template's own root is skipped and its children start as reachable, since a using
        // control's node takes its place.
        if (collection) {
            for (const XmlElement* model : childNodes(root)) {
                for (const XmlElement* child : childNodes(*model)) {
                    walk(*child, true, nodeName(*model) + "/" + nodeName(*child));
                }
            }
        } else {
            // The root starts as reachable, so it is never reported itself; only its type decides
            // what lies below it.
            walk(root, true, nodeName(root));
        }
    }
}

// The gallery tells an award's text by the node's place among its siblings and its look by
// the node's name, so the two must agree.
TEST_F(SceneContentTest, TheAwardNodesStandInTheirOrderWithTheirThreeLooks) {
    // The gallery's nodes must sit in number order and each must have all three looks.
    const XmlElement root = archive.xml("scenes/AwardsScene.qscn").root;
    // A missing node ends the test before the count is read.
    const XmlElement* awards = findPath(root, "Scene/AchievementsNode");
    ASSERT_TRUE(awards);
    const std::vector<const XmlElement*> nodes = childNodes(*awards);
    // The gallery must hold exactly 17 award nodes.
    ASSERT_EQ(nodes.size(), 17u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Place 0 must be Achievement_1, place 16 Achievement_17.
        EXPECT_EQ(nodeName(*nodes[i]), "Achievement_" + std::to_string(i + 1));
        const std::set<std::string> looks = stateNames(*nodes[i]);
        // Each node needs Off, FirstOn and On. Other states are allowed.
        for (const char* look : {"Off", "FirstOn", "On"}) {
            EXPECT_EQ(looks.count(look), 1u) << nodeName(*nodes[i]) << " " << look;
        }
    }
}

// Every comic has its buttons, its dark background and two to four parts whose children take
// the parts' states; the text boxes take theirs, and every kind of box is used.
TEST_F(SceneContentTest, ComicsHaveTheirPartsBoxesAndStates) {
    // The four kinds of text box. Each must appear in some comic.
    const std::set<std::string> kinds = {"TextBg", "TextBgShowAtStart", "TextBgNoWait",
                                         "TextBgNoDisappear"};
    // Gathered across all four comics, so one kind may appear in only one of them.
    std::set<std::string> used;
    // Set once any part of any comic lacks a Bg child.
    bool partWithoutBg = false;
    // Comic files 1 to 4, built by number.
    for (int comic = 1; comic <= 4; ++comic) {
        const std::string file = "scenes/ComicsScene" + std::to_string(comic) + ".qscn";
        const XmlElement root = archive.xml(file).root;
        const XmlElement* dark = findPath(root, "Scene/DarkBg");
        ASSERT_TRUE(dark) << file;
        // Compared as whole sets, so DarkBg must have exactly these two states and no others.
        EXPECT_EQ(stateNames(*dark), (std::set<std::string>{"OnAppear", "OnDisappear"})) << file;
        const XmlElement* replay = findPath(root, "Scene/ReplayButton");
        ASSERT_TRUE(replay && isKindOf(replay->attribute("Type"), "ButtonNode")) << file;
        // The replay button needs OnAppear. Other states are allowed.
        EXPECT_EQ(stateNames(*replay).count("OnAppear"), 1u) << file;
        const XmlElement* next = findPath(root, "Scene/NextButton");
        EXPECT_TRUE(next && isKindOf(next->attribute("Type"), "ButtonNode")) << file;
        const XmlElement* parts = findPath(root, "Scene/Parts");
        ASSERT_TRUE(parts) << file;
        const std::vector<const XmlElement*> partNodes = childNodes(*parts);
        // Between two and four parts, inclusive.
        EXPECT_GE(partNodes.size(), 2u) << file;
        EXPECT_LE(partNodes.size(), 4u) << file;
        for (const XmlElement* part : partNodes) {
            for (const XmlElement* child : childNodes(*part)) {
                // Each child of each part needs all three states.
                for (const char* state : {"OnAppear", "OnDisappear", "Unhide"}) {
                    EXPECT_EQ(stateNames(*child).count(state), 1u)
                        << file << ": " << nodeName(*part) << "/" << nodeName(*child) << " "
                        << state;
                }
            }
            // A part may lack Bg; its text boxes are then not looked for.
            const XmlElement* bg = findChild(*part, "Bg");
            partWithoutBg = partWithoutBg || bg == nullptr;
            // An empty vector stands in when there is no Bg, so the loop body is skipped.
            for (const XmlElement* box : bg ? childNodes(*bg) : std::vector<const XmlElement*>()) {
                // Bg children with other names are ignored here.
                if (kinds.count(nodeName(*box)) == 0) {
                    continue;
                }
                used.insert(nodeName(*box));
                // Each text box must have exactly the two states, no more.
                EXPECT_EQ(stateNames(*box), (std::set<std::string>{"OnAppear", "OnDisappear"}))
                    << file << ": " << nodeName(*part) << "/" << nodeName(*box);
            }
        }
    }
    // Every kind must be used somewhere, and the set cannot hold names outside the four.
    EXPECT_EQ(used, kinds);
    // At least one part somewhere must go without a background.
    EXPECT_TRUE(partWithoutBg);
}

// The effect nodes' names: a spawner's templates, an orbiting swarm's and a bird's template in
// the collection of the file's setting or of the menus (the bird's with its "Body"), and a
// circular mover's child among its own children.
TEST_F(SceneContentTest, EffectNodesNameTemplatesAndChildrenThatExist) {
    // Counts every name checked, so the test can tell it found any.
    int named = 0;
    for (const std::string& file : sceneFiles()) {
        const XmlElement templates = archive.xml(templatesOf(file)).root;
        // Every file is checked against its own setting's collection or the menus' collection.
        forEachElement(archive.xml(file).root, [&](const XmlElement& node) {
            // Only SceneNode elements carry these properties.
            if (node.name != "SceneNode") {
                return;
            }
            const std::string where = file + " " + nodeName(node);
            // Joins both properties and ends each with ';'. With ObjTemplate "A;B" and an empty
            // ObjTemplateID, this gives "A;B;;".
            std::string pieces =
                property(node, "ObjTemplate") + ";" + property(node, "ObjTemplateID") + ";";
            // Takes the text before the first ';' each round and drops it with its separator.
            // "A;B;;" yields A, B and an empty piece, then nothing is left.
            for (size_t end = pieces.find(';'); end != std::string::npos; end = pieces.find(';')) {
                const std::string name = pieces.substr(0, end);
                pieces.erase(0, end + 1);
                // Empty pieces come from unset properties or doubled separators and are skipped.
                if (!name.empty()) {
                    EXPECT_TRUE(findChild(templates, name)) << where << " spawns " << name;
                    ++named;
                }
            }
            // A bird's template must have a Body child.
            const std::string bird = property(node, "BirdTemplateID");
            if (!bird.empty()) {
                EXPECT_TRUE(findPath(templates, bird + "/Body")) << where << " flies " << bird;
                ++named;
            }
            // The moved child is looked up among the node's own direct children, not in a
            // collection.
            const std::string movable = property(node, "MovableName");
            if (!movable.empty()) {
                EXPECT_TRUE(findChild(node, movable)) << where << " moves " << movable;
                ++named;
            }
        });
    }
    // At least four names must have been found across all files, so the test cannot pass having
    // found none.
    EXPECT_GE(named, 4);
}

namespace {

// The last key frame's value of the state's animators that the filter takes; empty when none.
std::string lastKeyOf(const XmlElement& node, const std::string& state,
                      const std::function<bool(const XmlElement&)>& takes) {
    // Empty when no matching state, animator or key is reached.
    std::string last;
    forEachElement(node, [&](const XmlElement& element) {
        // Every State of that name reached under the node is looked at, not only the first.
        if (element.name != "State" || element.attribute("Name") != state) {
            return;
        }
        for (const XmlElement& animator : element.children) {
            // Only children with the tag Animator count, and only those the filter accepts.
            if (animator.name != "Animator" || !takes(animator)) {
                continue;
            }
            for (const XmlElement& key : animator.children) {
                if (key.name == "KeyFrame") {
                    // Each later key overwrites the earlier one. With several matching animators,
                    // the last one reached gives the result.
                    last = key.attribute("Value0");
                }
            }
        }
    });
    return last;
}

// Accepts an animator that findProperty finds a property of that name on, e.g. TintColor.
std::function<bool(const XmlElement&)> animating(const std::string& name) {
    return [name](const XmlElement& animator) { return findProperty(animator, name) != nullptr; };
}

// Accepts an animator by its Name attribute, e.g. "Left".
std::function<bool(const XmlElement&)> named(const std::string& name) {
    return [name](const XmlElement& animator) { return animator.attribute("Name") == name; };
}

} // namespace

// The in-level screen's fade ends at opaque black, which starts the level again; its pop-ups
// and money effects go by themselves and have the parts the screen fills and slides.
TEST_F(SceneContentTest, TheInLevelScreenFadesAndItsEffectsHaveTheirParts) {
    // The restart fade's end values, the pop-ups' self-destruct setup and the effects' parts are
    // all checked from this screen and the two collections.
    const XmlElement screen = archive.xml("scenes/GamePlayScene.qscn").root;
    const XmlElement* dark = findPath(screen, "Scene/DarkFg");
    ASSERT_TRUE(dark);
    // By the test's own comment, the fade before a restart ends at opaque black; the one after
    // ends at the second value.
    EXPECT_EQ(lastKeyOf(*dark, "RestartBefore", animating("TintColor")), "ff000000");
    EXPECT_EQ(lastKeyOf(*dark, "RestartAfter", animating("TintColor")), "00000000");

    const XmlElement templates = archive.xml(kTemplates).root;
    // The money and chain effects come from the first setting's collection. The pop-ups and
    // SwapText come from the menus'.
    const XmlElement levelTemplates = archive.xml("levels/setting1/TemplateCollection.qscn").root;
    // Each goal pop-up must remove itself and start in a named state.
    for (const char* popup : {"GoalText", "ExpertText", "MasterText"}) {
        const XmlElement* node = findChild(templates, popup);
        ASSERT_TRUE(node) << popup;
        EXPECT_EQ(node->attribute("ClassOverride"), "GSelfDestructNode") << popup;
        // An empty DefaultState fails.
        EXPECT_FALSE(property(*node, "DefaultState").empty()) << popup;
    }
    // Pairs an effect's name with the collection that holds it, since they come from two
    // collections.
    struct Effect {
        const XmlElement* collection;
        const char* name;
    };
    // Each of the four effects must remove itself and hold a Holder with Text and Money children.
    for (const Effect& effect :
         {Effect{&templates, "SwapText"}, Effect{&levelTemplates, "MoneyEffect"},
          Effect{&levelTemplates, "CMEffect"}, Effect{&levelTemplates, "ChainEffect"}}) {
        const XmlElement* node = findChild(*effect.collection, effect.name);
        // A missing effect ends the test here.
        ASSERT_TRUE(node) << effect.name;
        EXPECT_EQ(node->attribute("ClassOverride"), "GSelfDestructNode") << effect.name;
        const XmlElement* holder = findChild(*node, "Holder");
        ASSERT_TRUE(holder) << effect.name;
        EXPECT_TRUE(findChild(*holder, "Text")) << effect.name;
        EXPECT_TRUE(findChild(*holder, "Money")) << effect.name;
        // A slide ends back in place once the effect has faded, so a slide stopped at once
        // (which jumps to its end) moves nothing.
        for (const char* slide : {"Left", "Right"}) {
            // Both slides must end at "0;0;0", the zero offset that puts the holder back in its
            // place.
            EXPECT_EQ(lastKeyOf(*holder, "SelfDestruct", named(slide)), "0;0;0")
                << effect.name << " " << slide;
        }
    }
    // Every coin in the spawner must carry the coin class and a SelfDestruct state.
    const XmlElement* spawner = findChild(templates, "MoneySpawnerEffect");
    ASSERT_TRUE(spawner);
    const std::vector<const XmlElement*> coins = childNodes(*spawner);
    // An empty spawner fails here; otherwise the loop below would check nothing.
    ASSERT_FALSE(coins.empty());
    for (const XmlElement* coin : coins) {
        EXPECT_EQ(coin->attribute("ClassOverride"), "GClientMoneyEffectNode");
        EXPECT_EQ(stateNames(*coin).count("SelfDestruct"), 1u);
    }
}
