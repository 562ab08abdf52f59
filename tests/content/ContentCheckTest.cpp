/*
 * Checks that the content archive holds what the game opens by name and that each file reads as
 * its reader expects. XML-like files must parse and carry the right root element, and atlas
 * entries must fit inside their pages and match their own PNG sizes. Fonts must name pages that
 * exist, the dictionary and sound pack must define every key and cue looked up, and every Ogg file
 * must decode to its stated length. Tests that scan the archive's names also require at least one
 * match, so an empty or misread archive fails instead of passing vacuously.
 */
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentFiles.h"
#include "engine/audio/OggSoundDecoder.h"
#include "engine/video/image/PngImageDecoder.h"
#include "game/config/Award.h"

using namespace content_files;

// What the game reads by name is in the archive and reads as its reader expects. The scene
// files are checked here as XML trees; they will also be loaded through the node factory once
// the classes they name are registered.
namespace {

// Scene (.qscn) and font (.qfnt) files are XML too, so the well-formedness test parses them
// alongside plain .xml files.
bool isXml(const std::string& name) {
    return endsWith(name, ".xml") || endsWith(name, ".qscn") || endsWith(name, ".qfnt");
}

// Zero width and height stand for an image that could not be opened or decoded; the tests detect
// this by requiring width > 0 or an exact expected size.
struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Opens the named file and decodes it as PNG with a default CContentKey. A missing file or a
// failed decode returns the zeroed ImageSize rather than raising an error.
ImageSize pngSize(const ContentArchive& archive, const std::string& name) {
    CRefPointer<IInputFile> file = archive.open(name);
    CRefPointer<CSoftwareImage> image = file ? decodePng(file.get(), CContentKey()) : nullptr;
    return image ? ImageSize{image->getWidth(), image->getHeight()} : ImageSize{};
}

// gtest constructs the fixture anew for each test, so every test reads through its own
// ContentArchive.
class ContentCheckTest : public testing::Test {
protected:
    ContentArchive archive;
};

} // namespace

// An empty fault string means the file parsed; a nonempty one is printed together with the file
// name.
TEST_F(ContentCheckTest, EveryXmlFileIsWellFormed) {
    int checked = 0;
    for (const std::string& name : archive.names()) {
        if (isXml(name)) {
            EXPECT_EQ(archive.xml(name).fault, "") << name;
            ++checked;
        }
    }
    // Without this guard, an archive with no XML-like names would pass the loop above without
    // checking anything.
    EXPECT_GT(checked, 0);
}

TEST_F(ContentCheckTest, FilesTheGameOpensByNameHaveTheirRootElements) {
    struct Case {
        const char* name;
        const char* root;
    };
    // Each path here is opened by a fixed name. The check compares only the root element's name,
    // so a file whose root is renamed fails even if it still parses.
    const Case cases[] = {
        {"logos/Logos.xml", "Logos"},
        {"strings/Dictionary.xml", "Dictionary"},
        {"sounds/SoundPack.xml", "SoundPack"},
        {"atlases/Characters.xml", "AtlasTextureCollection"},
        {"atlases/CharactersS.xml", "AtlasTextureCollection"},
        {"atlases/Locations.xml", "AtlasTextureCollection"},
        {"atlases/Map.xml", "AtlasTextureCollection"},
        {"atlases/MainMenu.xml", "AtlasTextureCollection"},
        {"levels/common/ParticleCollection.xml", "ParticleCollection"},
        {"scenes/ParticleCollection.xml", "ParticleCollection"},
        {"levels/common/TemplateCollection.qscn", "SceneNode"},
        {"levels/common/ResourceConfigs.xml", "ObjectConfigurations"},
        {"levels/common/LocationConfigs.xml", "ObjectConfigurations"},
        {"levels/common/StaffConfigs.xml", "ObjectConfigurations"},
        {"levels/common/ClientConfigs.xml", "ObjectConfigurations"},
        {"levels/common/ClientWishListConfigs.xml", "ObjectConfigurations"},
        {"levels/common/LevelConfigs.xml", "LevelsConfiguration"},
        {"levels/common/LevelConfigsEasy.xml", "LevelsConfiguration"},
        {"scenes/fonts/arial18.qfnt", "Font"},
        {"levels/setting1/Level.qscn", "SceneNode"},
        {"levels/setting1/TemplateCollection.qscn", "SceneNode"},
        {"levels/setting1/Upgrades.xml", "Upgrades"},
        {"levels/setting1/UpgradesEasy.xml", "Upgrades"},
        {"levels/minigames/balls/MiniGameConfiguration.xml", "MiniGame"},
        {"levels/minigames/dance/MiniGameConfiguration.xml", "MiniGame"},
        {"levels/minigames/roul/MiniGameConfiguration.xml", "MiniGame"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(archive.xml(c.name).root.name, c.root) << c.name;
    }
    // Opened as an image, not through an atlas.
    EXPECT_GT(pngSize(archive, "scenes/images/Cursor.png").width, 0);
    // The dance mini-game's track, by its fixed name.
    EXPECT_GT(pngSize(archive, "levels/minigames/dance/block_c.png").width, 0);
    // The queue box's notes, picked by their fixed names.
    for (const char* colour : {"Blue", "Green"}) {
        // Builds twelve paths in all, from Blue/Particle01.png through Green/Particle06.png; the
        // literal "0" prefix fits only because i stays within one digit.
        for (int i = 1; i <= 6; ++i) {
            const std::string note =
                std::string("levels/common/Locations/QueueBox/MusicParticles/") + colour +
                "/Particle0" + std::to_string(i) + ".png";
            EXPECT_GT(pngSize(archive, note).width, 0) << note;
        }
    }
}

TEST_F(ContentCheckTest, DictionaryHoldsEveryKeyTheGameLooksUp) {
    // Missing keys are detected below by looking each one up and inspecting the returned text.
    const CRefPointer<CDictionary> dictionary = loadDictionary(archive);
    const char* keys[] = {"TitleName",
                          "ThousandsDelimiter",
                          "MoneyDollar",
                          "MainMenu_WelcomeTxt",
                          "SelectPlayer_WantDelete",
                          "Yes",
                          "No",
                          "OkBtn",
                          "Warning",
                          "Options_CantGoWindow",
                          "Options_On",
                          "Options_Off",
                          "Swap",
                          "Color",
                          "Map_Level",
                          "Map_Act",
                          "Map_Goal",
                          "Map_GoalEx",
                          "Map_GoalMaster",
                          "Game_Goal",
                          "Game_GoalExpert",
                          "Game_GoalMaster",
                          "Briefing1.1",
                          "NewClient_Impatient",
                          "NewClient_Moderate",
                          "NewClient_Patient"};
    // Copies the fixed keys into a vector so that the generated key names can be appended after
    // them.
    std::vector<std::string> all(std::begin(keys), std::end(keys));
    // The results' greetings, and its words of comfort for a missed goal.
    for (int greeting = 1; greeting <= 5; ++greeting) {
        // Produces LevelCompleted_Greeting1 through LevelCompleted_Greeting5.
        all.push_back("LevelCompleted_Greeting" + std::to_string(greeting));
    }
    all.insert(all.end(), {"LevelCompleted_FailFar", "LevelCompleted_FailHalfway",
                           "LevelCompleted_FailClose"});
    // The awards' texts, before and after each is earned.
    for (int award = 1; award <= kAwardCount; ++award) {
        // Award numbers start at 1, so N awards need AwardBefore_1 through AwardBefore_N and the
        // matching AwardAfter_ keys.
        all.push_back("AwardBefore_" + std::to_string(award));
        all.push_back("AwardAfter_" + std::to_string(award));
    }
    // Every client type the levels introduce: its name, description and features.
    for (const char* client : {"Dancer", "Waver", "StreetDancer", "Relaxer", "HipHop", "Tecktonik",
                               "Athlete", "Cwalk", "UrbanDancer"}) {
        // The empty suffix yields the bare client name, so "Dancer" gives "Dancer", "Dancer_D" and
        // "Dancer_F": twenty-seven keys for the nine clients.
        for (const char* suffix : {"", "_D", "_F"}) {
            all.push_back(std::string(client) + suffix);
        }
    }
    for (const std::string& key : all) {
        // A lookup miss is caught in two forms: an empty result, or the key wrapped in percent
        // signs, such as "%Yes%".
        const std::string text = narrow(dictionary->lookup(key.c_str()));
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(text, "%" + key + "%") << key;
    }
    // The welcome line names the player through its parameter marker.
    EXPECT_EQ(narrow(dictionary->substituteParams("MainMenu_WelcomeTxt", u"Ann", u"", u"", u"")),
              "Welcome, Ann!");
    // Only the first of the four parameters is filled; the empty ones must leave no trace in the
    // expected text.
    EXPECT_EQ(narrow(dictionary->substituteParams("Map_Level", u"2.1", u"", u"", u"")),
              "Level 2.1");
    EXPECT_EQ(narrow(dictionary->substituteParams("Map_Act", u"3", u"", u"", u"")), "Act 3");
    // The number arrives already grouped, so this check covers only the placement of the currency
    // sign.
    EXPECT_EQ(narrow(dictionary->substituteParams("MoneyDollar", u"1,500", u"", u"", u"")),
              "$1,500");
}

TEST_F(ContentCheckTest, SoundPackDefinesEveryCueTheGamePlaysOnce) {
    const char* cues[] = {"AchievementUnlocked",
                          "BonusChain",
                          "BonusColor1",
                          "BonusColor2",
                          "BonusColor3",
                          "BonusColor4",
                          "BonusSwap",
                          "BoomboxAction",
                          "BoomboxClicked",
                          "BoomboxEmpty",
                          "ButtonClick",
                          "ButtonMissed",
                          "ButtonOver",
                          "Checkout",
                          "ClientAngryM",
                          "ClientAngryW",
                          "ClientClick",
                          "ClientDance",
                          "ClientDrop",
                          "ClientFitness",
                          "ClientGoneAngryM",
                          "ClientGoneAngryW",
                          "ClientHappyM",
                          "ClientHappyW",
                          "ClientHeartMinus",
                          "ClientHeartPlus",
                          "ClientMassage",
                          "ClientOverM",
                          "ClientOverW",
                          "ClientSadM",
                          "ClientSadW",
                          "ClubAction",
                          "ClubBefore",
                          "ComicsCall",
                          "ComicsMusic",
                          "ComicsText",
                          "CwalkAction",
                          "DayOver",
                          "DayStarted",
                          "DrinkMachineRecharged",
                          "DrinkMachineRecharging",
                          "EnergyDrinkMachineRecharged",
                          "EnergyDrinkMachineRecharging",
                          "FitnessIdle",
                          "GameMusicSetting1",
                          "GameMusicSetting2",
                          "GameMusicSetting3",
                          "GameMusicSetting4",
                          "Goal1",
                          "Goal2",
                          "Goal3",
                          "Goal4",
                          "HeroLocationsQueueBroken",
                          "HeroServingStarted",
                          "HeroSteps",
                          "HipHopAction",
                          "ItemTaken",
                          "LevelLost",
                          "LevelWon",
                          "LocationClick",
                          "MapAmbient",
                          "MapCarLR",
                          "MapCarRL",
                          "MapMusic",
                          "MapPlain",
                          "MapSkuter",
                          "MassageIdle",
                          "MenuMusic",
                          "Money",
                          "Money2",
                          "NewClient",
                          "NewClientWindow",
                          "ObjectivesWindow",
                          "QueueBoxAction",
                          "QueueBoxRecharged",
                          "SandwichMachineMachineRecharged",
                          "SandwichMachineMachineRecharging",
                          "ServeSpeedUpAction",
                          "ServeSpeedUpRecharged",
                          "ShopBought",
                          "ShopCantBought",
                          "SoundVolumeChange",
                          "StreetDancerAction",
                          "SuperPadButtonClicked",
                          "SuperPadDance",
                          "SuperPadFail",
                          "TecktonikAction",
                          "TowelMachineRecharged",
                          "TowelMachineRecharging",
                          "Trash",
                          "TutorialWindow",
                          "UrbanDancerAction",
                          "WaverAction"};
    // A multiset keeps duplicates, and each cue must be counted exactly once, so a cue defined
    // twice fails just as a missing one does.
    std::multiset<std::string> defined;
    forEachElement(archive.xml("sounds/SoundPack.xml").root, [&](const XmlElement& element) {
        if (element.name == "SoundCue") {
            defined.insert(element.attribute("Name"));
        }
    });
    for (const char* cue : cues) {
        EXPECT_EQ(defined.count(cue), 1u) << cue;
    }
    // Music belongs to the music group and loops; the options screen plays its volume sample.
    forEachElement(archive.xml("sounds/SoundPack.xml").root, [&](const XmlElement& cue) {
        // This is a suffix match on Name across all visited elements. MenuMusic, MapMusic and
        // ComicsMusic are held to these rules, but GameMusicSetting1 to 4 do not end in "Music"
        // and are not.
        if (endsWith(cue.attribute("Name"), "Music")) {
            // GroupID and Loop are compared as exact strings, so "01" or "True" would fail.
            EXPECT_EQ(cue.attribute("GroupID"), "1") << cue.attribute("Name");
            EXPECT_EQ(cue.attribute("Loop"), "true") << cue.attribute("Name");
        }
    });
}

TEST_F(ContentCheckTest, EveryFileThatContentNamesIsThere) {
    // Each name is kept with the file that mentioned it, so a failure reports where the reference
    // came from.
    std::vector<std::pair<std::string, std::string>> references; // (from, name)
    forEachElement(archive.xml("logos/Logos.xml").root, [&](const XmlElement& logo) {
        if (logo.name == "Logo" || logo.name == "MMLogo") {
            // Logo image names are used as given, while sound file names are resolved relative to
            // SoundPack.xml.
            references.emplace_back("logos/Logos.xml", logo.attribute("Image"));
        }
    });
    forEachElement(archive.xml("sounds/SoundPack.xml").root, [&](const XmlElement& sound) {
        if (sound.name == "Sound") {
            references.emplace_back("sounds/SoundPack.xml",
                                    resolve("sounds/SoundPack.xml", sound.attribute("Filename")));
        }
    });
    for (const std::string& name : archive.names()) {
        // rfind with position 0 searches only at the start, which makes it a starts-with test for
        // the atlases/ prefix.
        if (name.rfind("atlases/", 0) == 0 && endsWith(name, ".xml")) {
            forEachElement(archive.xml(name).root, [&](const XmlElement& element) {
                if (element.name == "a") {
                    // Page files named by "a" elements are relative to the atlas file; entry names
                    // on "t" elements are archive paths as they stand.
                    references.emplace_back(name, resolve(name, element.attribute("f")));
                } else if (element.name == "t") {
                    // Found in the cache while the atlas is loaded, as a file afterwards.
                    references.emplace_back(name, element.attribute("n"));
                }
            });
        }
    }
    // ASSERT stops the test here, because checking an empty list would prove nothing.
    ASSERT_FALSE(references.empty());
    for (const auto& [from, name] : references) {
        EXPECT_TRUE(archive.exists(name)) << name << " named in " << from;
    }
}

// Page sizes are collected in document order, so a "t" element's index i refers to the i-th "a"
// element seen before it; an entry that appears before its page fails the ASSERT_LT below.
TEST_F(ContentCheckTest, AtlasEntriesLieOnTheirPagesAndMatchTheirImages) {
    int entries = 0;
    for (const std::string& name : archive.names()) {
        if (name.rfind("atlases/", 0) != 0 || !endsWith(name, ".xml")) {
            continue;
        }
        std::vector<ImageSize> pages;
        forEachElement(archive.xml(name).root, [&](const XmlElement& element) {
            if (element.name == "a") {
                pages.push_back(pngSize(archive, resolve(name, element.attribute("f"))));
                EXPECT_GT(pages.back().width, 0) << element.attribute("f");
            } else if (element.name == "t") {
                const std::string entry = element.attribute("n");
                // std::stoi throws on a non-numeric index, and gtest reports that throw as a
                // failure of this test.
                const size_t page = size_t(std::stoi(element.attribute("i")));
                int x1, y1, x2, y2;
                // r holds two corners, not a size: r="10,20,42,36" describes a 32 by 16 rectangle.
                // An ASSERT inside the lambda returns only from the lambda, so the walk goes on to
                // the next element.
                ASSERT_EQ(
                    std::sscanf(element.attribute("r").c_str(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2),
                    4)
                    << entry;
                ASSERT_LT(page, pages.size()) << entry;
                // x2 and y2 are exclusive edges, so they may equal the page's width or height.
                EXPECT_TRUE(0 <= x1 && x1 < x2 && x2 <= pages[page].width) << entry;
                EXPECT_TRUE(0 <= y1 && y1 < y2 && y2 <= pages[page].height) << entry;
                // Every entry must also exist as its own PNG, and its size must equal the
                // rectangle's size.
                const ImageSize image = pngSize(archive, entry);
                EXPECT_EQ(x2 - x1, image.width) << entry;
                EXPECT_EQ(y2 - y1, image.height) << entry;
                ++entries;
            }
        });
    }
    EXPECT_GT(entries, 0);
}

TEST_F(ContentCheckTest, FontsNameTheirPages) {
    int fonts = 0;
    for (const std::string& name : archive.names()) {
        if (!endsWith(name, ".qfnt")) {
            continue;
        }
        // The root is copied, and its name and Type must say this is a bitmap font.
        const XmlElement root = archive.xml(name).root;
        EXPECT_EQ(root.name, "Font") << name;
        EXPECT_EQ(root.attribute("Type"), "Bitmap") << name;
        int pages = 0;
        // Only direct children of the root are examined, so Texture elements nested deeper are not
        // counted.
        for (const XmlElement& element : root.children) {
            if (element.name == "Texture") {
                // Page file names are resolved relative to the font file's own path.
                EXPECT_TRUE(archive.exists(resolve(name, element.attribute("Filename"))))
                    << element.attribute("Filename") << " in " << name;
                ++pages;
            }
        }
        EXPECT_GT(pages, 0) << name;
        ++fonts;
    }
    EXPECT_GT(fonts, 0);
}

TEST_F(ContentCheckTest, EverySoundDecodesWhole) {
    int sounds = 0;
    for (const std::string& name : archive.names()) {
        if (!endsWith(name, ".ogg")) {
            continue;
        }
        CRefPointer<IInputFile> file = archive.open(name);
        ASSERT_TRUE(file && COggSoundDecoder::isOggVorbis(file.get())) << name;
        // Rewinds to offset 0 so the decoder starts at the beginning of the stream, whatever
        // position the signature check left behind.
        file->seekTo(0, false);
        CRefPointer<COggSoundDecoder> decoder(new COggSoundDecoder(file));
        // A stream that reports no samples stops the test here, since the comparison below would
        // be meaningless.
        ASSERT_GT(decoder->getTotalSamples(), 0u) << name;
        // The buffer holds 4096 frames; if a frame were 4 bytes, it would be 16384 bytes.
        std::vector<char> buffer(size_t(decoder->getFrameBytes()) * 4096);
        uint32_t frames = 0;
        // read returns the number of frames decoded and the loop ends on 0. A stream that stops
        // early therefore shows up as a frame total below getTotalSamples.
        for (uint32_t read; (read = decoder->read(buffer.data(), 4096)) > 0;) {
            frames += read;
        }
        // The total is compared with frames, so getTotalSamples is taken to count per-frame
        // samples rather than per-channel values.
        EXPECT_EQ(frames, decoder->getTotalSamples()) << name;
        ++sounds;
    }
    EXPECT_GT(sounds, 0);
}
