#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "engine/io/XmlTextReader.h"
#include "game/level/CharacterNode.h"
#include "game/level/LocationNode.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "game/tutorial/TutorialScript.h"
#include "game/widgets/ShopListNode.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/app/ScreenChecks.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/screens/GamePlaySceneFixture.h"

// Every hint of every shipped tutorial points at what its text names: the first thing ahead of
// each arrow's tip is that object as its screen shows it, and the arrow's shaft lies on no other
// text field or control a player could take for what is meant. A hint whose text names nothing
// to point at has no arrow.
namespace tutorial_arrows {

// The arrow's picture is this long, its tip at its pivot; unturned, it points down.
constexpr float kArrowLength = 64;
// The tip may stop this far short of its object.
constexpr float kReachAhead = 48;

// What a hint's text names, as the screen it runs on draws it: the drawn nodes of the object,
// and the screen whose texts and controls the shaft must keep clear of.
struct Target {
    std::string name;
    std::vector<const BaseNode*> nodes;
    BaseNode* screen = nullptr;
    // The level the screen shows, drawn in the screen's space; none on the map.
    BaseNode* level = nullptr;
};

class TutorialArrowsTest : public GamePlaySceneTest {
protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        harness.game.player().setBool("ShowTutorialOn", false);
    }

    // The level in the in-level screen, without tutorials or pop-ups, its queue full and a
    // dancer on its first pad.
    void playBusy(int32_t levelIndex) {
        load(levelIndex);
        level->reset(false);
        show();
        busy_room::fillQueue(*level);
        busy_room::seat(harness, *findLocation("DancePad1"), "Dancer", "Dance", "Seated");
        harness.advance(2);
    }
    GLocationNode* findLocation(const char* name) const {
        for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
            if (location->getName() == CNameId(CString(name)))
                return location.get();
        }
        return nullptr;
    }
    static const BaseNode* clientAt(const GLocationNode& location) {
        return location.getClients().size() != 0 ? location.getClients()[0].get() : nullptr;
    }
    Target inLevel(const std::string& name, const BaseNode* node) {
        return {name, {node}, screen.get(), level};
    }
    // Level 3's shop on the player's first visit, for a player of the difficulty.
    Target inShop(int32_t difficulty, const std::string& name,
                  const std::function<std::vector<const BaseNode*>(GGameShopScene&)>& nodes) {
        harness.loadLevel(3, difficulty);
        level = &harness.level();
        const CRefPointer<CContent> loaded =
            harness.content().load(contentType("snod"), u"scenes/GameShopScene.qscn", true);
        shop = CRefPointer<GGameShopScene>::share(
            static_cast<GGameShopScene*>(static_cast<BaseNode*>(loaded.get())));
        EXPECT_TRUE(shop->setLevel(level, harness.catalog()));
        manager().getCurrentScene()->openScene(shop.get(), false, CNameId(), CNameId());
        harness.advance(30);
        return {name, nodes(*shop), shop.get(), level};
    }
    // The map of a player who has passed the levels before the one to play.
    Target onMap(int32_t levelIndex, const std::string& name,
                 const std::function<const BaseNode*(GMapScene&)>& node) {
        CProfileParameters& player = harness.game.player();
        player.setInt("LevelIndex", levelIndex);
        player.setInt("MaxUnlockedLevelIndex", levelIndex - 1);
        player.setInt("LastCompletedLevelIndex", levelIndex - 1);
        SceneNode* opened = manager().getCurrentScene()->openSceneFile(u"scenes/MapScene.qscn",
                                                                       false, CNameId(), CNameId());
        EXPECT_TRUE(opened != nullptr && opened->isKindOf(GMapScene::kTypeId));
        map = CRefPointer<GMapScene>::share(static_cast<GMapScene*>(opened));
        harness.advance(60);
        return {name, {node(*map)}, map.get()};
    }
    // Every offer the strip shows.
    static std::vector<const BaseNode*> offersOf(GGameShopScene& shown) {
        const GShopListNode& strip = *shown.getItemsList();
        std::vector<const BaseNode*> offers;
        for (uint32_t i = 0; i < strip.getElementCount(); ++i)
            offers.push_back(strip.getElement(int32_t(i)));
        return offers;
    }

    CRefPointer<GGameShopScene> shop;
    CRefPointer<GMapScene> map;
};

bool contains(const CRect& rect, float x, float y) {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

bool isUnder(const BaseNode* node, const std::vector<const BaseNode*>& objects) {
    for (; node != nullptr; node = node->getParent()) {
        for (const BaseNode* object : objects) {
            if (node == object)
                return true;
        }
    }
    return false;
}

// What a point of the screen shows that a player reads or presses: the topmost text field or
// control, or a drawn part of the target; none over mere background.
const DrawnRect* shownAt(const std::vector<DrawnRect>& drawn, const Target& target, float x,
                         float y) {
    const DrawnRect* found = nullptr;
    for (const DrawnRect& entry : drawn) {
        const bool meant = isUnder(entry.node, target.nodes);
        const bool control = screen_checks::partOf(entry.node, {}) != nullptr;
        if ((meant || entry.text || control) && contains(entry.rect, x, y))
            found = &entry;
    }
    return found;
}

// The arrow's faults on the screen that shows its target; none when it points right.
std::vector<std::string> faultsOf(const GTutorialArrow& arrow, const Target& target) {
    std::vector<DrawnRect> drawn = drawnRects(*target.screen);
    if (target.level != nullptr) {
        const std::vector<DrawnRect> room = drawnRects(*target.level, *target.screen);
        drawn.insert(drawn.begin(), room.begin(), room.end());
    }
    // A text's whole field: the money or a name shows longer for another player.
    for (DrawnRect& entry : drawn) {
        if (entry.text)
            entry.rect = boundsRect(*entry.node, *target.screen);
    }
    std::vector<std::string> faults;
    const float turn = arrow.rotation.z * 3.14159265f / 180;
    const float backX = std::sin(turn);
    const float backY = -std::cos(turn);
    const auto pathTo = [&](const DrawnRect& entry) {
        return pathOf(*entry.node, target.screen) + " at " + describe(entry.rect);
    };
    // Ahead of the tip, the first thing reached is the target.
    const DrawnRect* reached = nullptr;
    for (float ahead = 0; ahead <= kReachAhead && reached == nullptr; ahead += 2)
        reached = shownAt(drawn, target, arrow.position.x - ahead * backX,
                          arrow.position.y - ahead * backY);
    if (reached == nullptr)
        faults.push_back("it points at nothing near " + target.name);
    else if (!isUnder(reached->node, target.nodes))
        faults.push_back("it points at " + pathTo(*reached) + ", not at " + target.name);
    // The shaft, from a little behind the tip to the tail, lies on nothing else.
    for (float along = 12; along <= kArrowLength; along += 4) {
        const DrawnRect* under = shownAt(drawn, target, arrow.position.x + along * backX,
                                         arrow.position.y + along * backY);
        if (under != nullptr && !isUnder(under->node, target.nodes)) {
            faults.push_back("its shaft lies on " + pathTo(*under));
            break;
        }
    }
    return faults;
}

std::string narrow(const CStringW& text) {
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += char(text.c_str()[i]);
    return out;
}

TEST_F(TutorialArrowsTest, EveryArrowOfEveryShippedTutorialPointsAtWhatItsHintNames) {
    // What each hint that points names, one object for each of its arrows, on the screen the
    // tutorial runs on.
    struct Pointed {
        uint32_t arrow;
        std::function<Target()> show;
    };
    const std::map<std::string, std::vector<Pointed>> named = {
        {"%TutorialLevel1PickUp%",
         {{0,
           [&] {
               playBusy(1);
               return inLevel("the queue's first client", clientAt(*level->getQueueSlots()[0]));
           }}}},
        {"%TutorialLevel1Place%",
         {{0,
           [&] {
               playBusy(1);
               return inLevel("the first dance pad", findLocation("DancePad1"));
           }}}},
        {"%TutorialLevel1CheckOut%",
         {{0,
           [&] {
               playBusy(1);
               return inLevel("the client on the first pad", clientAt(*findLocation("DancePad1")));
           }}}},
        {"%TutorialTrashCan1%",
         {{0,
           [&] {
               playBusy(9);
               return inLevel("the trash can", findLocation("TrashCan"));
           }}}},
        // A Hard player's first shop offers one thing, an Easy player's several.
        {"%TutorialShopLevel3Offers%",
         {{0, [&] { return inShop(0, "an offer", offersOf); }},
          {0, [&] { return inShop(1, "an offer", offersOf); }}}},
        {"%TutorialShopLevel3Continue%",
         {{0,
           [&] {
               return inShop(1, "the Continue button", [](GGameShopScene& shown) {
                   return std::vector<const BaseNode*>{
                       nodeAtPath(&shown, "Scene/Menu/ContinueButton")};
               });
           }}}},
        {"%TutorialMapWelcome%",
         {{0,
           [&] {
               return onMap(1, "a day's button",
                            [](GMapScene& shown) { return shown.getLevelButtons()[0]; });
           }}}},
        {"%TutorialMapFirstStar%",
         {{0,
           [&] {
               return onMap(2, "the first day's button",
                            [](GMapScene& shown) { return shown.getLevelButtons()[0]; });
           }}}},
        {"%TutorialMapPlay%",
         {{0,
           [&] {
               return onMap(1, "the Play button", [](GMapScene& shown) {
                   return nodeAtPath(&shown, "Scene/PlayButton");
               });
           }}}},
        {"%TutorialMapNextDay%",
         {{0,
           [&] {
               return onMap(2, "the next day's button",
                            [](GMapScene& shown) { return shown.getLevelButtons()[1]; });
           }},
          {1,
           [&] {
               return onMap(2, "the Play button", [](GMapScene& shown) {
                   return nodeAtPath(&shown, "Scene/PlayButton");
               });
           }}}},
    };
    const std::filesystem::path folder =
        std::filesystem::path(VANTOR_SOURCE_DIR) / "content/assets/levels/tutorials";
    int32_t checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        const CRefPointer<CXmlTextReader> reader =
            harness.game.engine().getFileSystem()->openXmlReader(
                utf8ToUtf16(("levels/tutorials/" + name).c_str()));
        ASSERT_TRUE(reader) << name;
        const CRefPointer<GTutorialScript> script(new GTutorialScript());
        script->load(*reader, nullptr);
        for (uint32_t h = 0; h < script->getHintCount(); ++h) {
            const GTutorialHint& hint = *script->getHints()[h];
            const std::string text = narrow(hint.text);
            const std::string where = name + " hint " + std::to_string(h + 1) + " " + text;
            const auto found = named.find(text);
            if (found == named.end()) {
                EXPECT_EQ(hint.arrows.size(), 0u) << where << " names nothing to point at";
                continue;
            }
            std::vector<bool> pointed(hint.arrows.size(), false);
            for (const Pointed& each : found->second) {
                ASSERT_LT(each.arrow, hint.arrows.size()) << where;
                pointed[each.arrow] = true;
                const GTutorialArrow& arrow = hint.arrows[each.arrow];
                const Target target = each.show();
                ASSERT_FALSE(target.nodes.empty() || target.nodes[0] == nullptr)
                    << where << ": " << target.name << " is not there";
                for (const std::string& fault : faultsOf(arrow, target))
                    ADD_FAILURE() << where << ", arrow " << each.arrow + 1 << " at "
                                  << arrow.position.x << ";" << arrow.position.y << ": " << fault;
                ++checked;
            }
            for (uint32_t a = 0; a < pointed.size(); ++a)
                EXPECT_TRUE(pointed[a]) << where << ": arrow " << a + 1 << " names nothing";
        }
    }
    EXPECT_GE(checked, 10);
}

} // namespace tutorial_arrows
