/*
 * Checks how overlays sit over levels, using the fixture's harness and playScreen. Tutorial hints
 * are cut from their XML files one by one, each run in a fresh GTutorialController and made fully
 * opaque; then the rectangles of the hint's window, heroine, arrows and skip button are tested
 * against the screen edges, against what the hint talks about and against each other. Shop hints
 * are tested against the level pieces their offer previews, and mini-games for readable texts and
 * for being drawn in front of every level piece. Each test undoes what it opens (the skip button,
 * the shop, the mini-game) before the next level or service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/io/MemoryBlockFile.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/LevelNumbering.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ClientNode.h"
#include "game/level/LocationNode.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/ShopOffer.h"
#include "game/tutorial/TutorialController.h"
#include "game/widgets/ShopListNode.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/app/ScreenChecks.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/LevelLayoutFixture.h"

// What the game shows over its levels: the hints of the tutorials of act 1, the hints of the
// shop's offers and the mini-games, each clear of what it talks about and readable.
namespace level_layout {

// An empty subclass, so these tests form their own suite over LevelLayoutFixture's setup.
class LevelOverlayLayoutTest : public LevelLayoutFixture {};

// The hints of a tutorial file, each alone in a script of its own, so that each is shown.
std::vector<std::string> hintsOf(const std::string& file) {
    // If the file cannot be opened the text stays empty, no "<Hint>" is found and the result is an
    // empty vector.
    std::ifstream in(std::filesystem::path(VANTOR_SOURCE_DIR) / "content/assets" / file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> scripts;
    // The search resumes one character past the last match, so each "<Hint>" is visited once, in
    // file order.
    for (size_t start = text.find("<Hint>"); start != std::string::npos;
         start = text.find("<Hint>", start + 1)) {
        // end points just past the closing tag, so the substring keeps it: a "<Hint>" at 10 and a
        // "</Hint>" at 40 give end 47 and a 37-character substring.
        const size_t end = text.find("</Hint>", start) + std::string("</Hint>").size();
        // Each hint gets a "<Tutorial>" root of its own, so every script holds exactly one hint
        // and shows it on start.
        scripts.push_back("<Tutorial>" + text.substr(start, end - start) + "</Tutorial>");
    }
    return scripts;
}

// The tutorial hint (its window, the heroine, its arrows) shown on the in-level screen as it
// stands once faded in, with the screen's skip button; the controller keeps them shown.
std::vector<DrawnRect> drawnHint(BaseNode& screen, const std::string& script,
                                 GGameLevelScene& level, CContentManager& content,
                                 TemplateCollectionNode& templates,
                                 CRefPointer<GTutorialController>& controller) {
    BaseNode* scene = screen.findChild(named("Scene"), 1);
    controller =
        CRefPointer<GTutorialController>(new GTutorialController(scene, &templates, &content));
    // The script is copied into a heap buffer for CMemoryBlockFile, and its length is passed
    // explicitly, with no terminating zero.
    auto* bytes = new uint8_t[script.size()];
    std::memcpy(bytes, script.data(), script.size());
    const CRefPointer<IInputFile> file(
        new CMemoryBlockFile(bytes, int32_t(script.size()), u"hint.xml", true));
    const CRefPointer<CXmlTextReader> reader(new CXmlTextReader(file.get()));
    // The script must be loaded before start(), which shows its first (and only) hint.
    controller->loadScript(*reader, &level);
    controller->start();
    BaseNode* skip = scene->findChild(named("SkipTutorialButton"), 0);
    // The skip button is made visible so its rectangle is drawn and checked; the test hides it
    // again after each hint.
    skip->setVisible(true);
    for (BaseNode* shown : {controller->getTextWindow(), controller->getIconWindow(),
                            controller->getArrowContainer()}) {
        // Opaque white on each window and on its direct children stands for the end of the
        // fade-in, so the rectangles are drawn as a player would see them.
        shown->setTintColor(CColor(0xFFFFFFFFu));
        for (uint32_t i = 0; i < shown->getChildCount(); ++i)
            shown->getChild(i)->setTintColor(CColor(0xFFFFFFFFu));
    }
    std::vector<DrawnRect> drawn;
    // Only rectangles whose node is one of the four parts, or lies under one (found by walking up
    // the parents), are kept.
    for (const DrawnRect& entry : drawnRects(screen)) {
        for (const BaseNode* part :
             {controller->getTextWindow(), controller->getIconWindow(),
              controller->getArrowContainer(), static_cast<BaseNode*>(skip)}) {
            for (const BaseNode* node = entry.node; node != nullptr; node = node->getParent()) {
                if (node == part) {
                    drawn.push_back(entry);
                    break;
                }
            }
        }
    }
    return drawn;
}

// A tutorial of act 1 shows where its level brings what it talks about: a hint's window, the
// heroine and the skip button stay on the screen and clear of that (the new places, or the
// queue and the pads for level 1's tutorial), of the hint's arrows and of the screen's panel
// and menu button.
TEST_F(LevelOverlayLayoutTest, EveryTutorialHintLeavesWhatItTalksAboutInSight) {
    TemplateCollectionNode& templates =
        *harness->game.application().getSceneManager()->getTemplateCollection();
    // Holds the visible locations of the previous level, so only a location that first appears in
    // this level makes its template's tutorial file a subject.
    std::set<std::string> before;
    for (int32_t index = 1; index <= GLevelNumbering::kActLength; ++index) {
        GGameLevelScene* level = harness->loadLevel(index, 1);
        ASSERT_NE(level, nullptr) << index;
        busy_room::fillQueue(*level);
        harness->advance(2);
        std::map<std::string, std::set<std::string>> subjects;
        std::set<std::string> built;
        for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
            if (!location->isVisible())
                continue;
            const std::string place = nameOf(*location);
            std::string kind = location->getTemplateName().toString().c_str();
            // A location with template MassageTable1 is taught by the Masseur1 tutorial file.
            kind = kind == "MassageTable1" ? "Masseur1" : kind;
            built.insert(place);
            if (!before.count(place))
                subjects["levels/tutorials/" + kind + ".xml"].insert(place);
        }
        before = built;
        // Level 1's own tutorial is about both pads and the queue; "Queue" is a marker that the
        // check below turns into the clients standing in queue slots.
        if (index == 1)
            subjects["levels/tutorials/Level1.xml"] = {"DancePad1", "DancePad2", "Queue"};
        // The room's pieces are gathered once per level and reused for every hint of every file.
        const std::vector<Piece> room = piecesOf(*level);
        for (const auto& [file, names] : subjects) {
            const std::vector<std::string> hints = hintsOf(file);
            for (size_t h = 0; h < hints.size(); ++h) {
                const std::string where = "level " + std::to_string(index) + ", " + file +
                                          " hint " + std::to_string(h + 1);
                // The controller lives to the end of this hint's iteration, which keeps the hint
                // shown while it is checked.
                CRefPointer<GTutorialController> controller;
                const std::vector<DrawnRect> hint = drawnHint(
                    *playScreen, hints[h], *level, harness->content(), templates, controller);
                ASSERT_FALSE(hint.empty()) << where;
                for (const DrawnRect& shown : hint) {
                    const std::string part = pathOf(*shown.node, playScreen.get());
                    EXPECT_LE(pastScreen(shown.rect, kScreenWidth, kScreenHeight), 1)
                        << where << ": " << part << " at " << describe(shown.rect);
                    // Arrows may lie over their subjects, since they point at them; the other
                    // parts of the hint must keep clear of the arrows.
                    const bool arrow = part.find("TutorialArrow") != std::string::npos;
                    for (const Piece& seen : room) {
                        const auto* client = asGClientNode(const_cast<BaseNode*>(seen.object));
                        // A piece counts as a subject when it is a named location, a client in a
                        // slot whose name starts with "Queue" (if the queue is listed), or the
                        // game menu and its button, which every hint must leave in sight.
                        const bool subject =
                            names.count(seen.name) ||
                            (names.count("Queue") && client != nullptr &&
                             client->getLocation() != nullptr &&
                             startsWith(nameOf(*client->getLocation()), "Queue")) ||
                            seen.name == "GameMenu" || seen.name == "MenuButton";
                        // Overlaps no wider or no taller than kTouch count as touching, not
                        // covering.
                        if (!subject || arrow || overlapWidth(shown.rect, seen.rect) <= kTouch ||
                            overlapHeight(shown.rect, seen.rect) <= kTouch)
                            continue;
                        ADD_FAILURE()
                            << where << ": " << part << " at " << describe(shown.rect) << " covers "
                            << seen.name << " (" << pathOf(*seen.node, seen.object) << " at "
                            << describe(seen.rect) << ")";
                    }
                    for (const DrawnRect& other : hint) {
                        const bool otherArrow =
                            pathOf(*other.node, playScreen.get()).find("TutorialArrow") !=
                            std::string::npos;
                        if (!arrow && otherArrow && overlapWidth(shown.rect, other.rect) > kTouch &&
                            overlapHeight(shown.rect, other.rect) > kTouch)
                            ADD_FAILURE() << where << ": " << part << " covers an arrow at "
                                          << describe(other.rect);
                    }
                }
                // Looked up again on the play screen and hidden, so each hint starts with the skip
                // button as the level left it.
                playScreen->findChild(named("SkipTutorialButton"), 0)->setVisible(false);
            }
        }
    }
}

// The pieces of the level an offer of the shop previews: its location or staff member, or the
// environment's piece named after its type ("Plants" for "Plants1", "Sandwich2" for the
// second sandwich machine's counter).
std::vector<DrawnRect> previewedBy(const GShopOffer& offer, GGameLevelScene& level,
                                   const BaseNode& shop) {
    // Trailing digits are stripped from the offer's type: "Plants1" gives "Plants", and
    // "SandwichMachine2" gives "SandwichMachine", which is then mapped to the "Sandwich2" counter.
    std::string piece = offer.next->type.toString().c_str();
    while (!piece.empty() && piece.back() >= '0' && piece.back() <= '9')
        piece.pop_back();
    piece = piece == "SandwichMachine" ? "Sandwich2" : piece;
    // Either the offer's own object or the background piece may be what is drawn; a drawn node
    // matches if it lies under either.
    const BaseNode* objects[] = {offer.object.get(),
                                 level.getBackground()->findChild(named(piece.c_str()), 1)};
    std::vector<DrawnRect> found;
    for (const DrawnRect& drawn : drawnRects(level, shop)) {
        for (const BaseNode* node = drawn.node; node != nullptr; node = node->getParent()) {
            if (node != nullptr && (node == objects[0] || node == objects[1])) {
                found.push_back(drawn);
                break;
            }
        }
    }
    return found;
}

// Each act's last shop, which offers all that the act sells: pointed at, an offer's hint
// stays on the screen and clear of the piece of the level it previews.
TEST_F(LevelOverlayLayoutTest, EveryShopHintLeavesWhatItOffersInSight) {
    SceneManager& screens = *harness->game.application().getSceneManager();
    for (int32_t act = 0; act < GLevelNumbering::kActCount; ++act) {
        // The last level of each act: the level at the act's place count.
        const int32_t index = GLevelNumbering::levelAt(act, GLevelNumbering::placesIn(act));
        GGameLevelScene* level = harness->loadLevel(index, 1);
        ASSERT_NE(level, nullptr) << index;
        // A fresh shop scene is loaded for each act and opened over the current scene; the 30
        // ticks let it open before items are pointed at.
        const CRefPointer<CContent> loaded =
            harness->content().load(contentType("snod"), u"scenes/GameShopScene.qscn", true);
        const auto shop = CRefPointer<GGameShopScene>::share(
            static_cast<GGameShopScene*>(static_cast<BaseNode*>(loaded.get())));
        ASSERT_TRUE(shop->setLevel(level, harness->catalog())) << index;
        screens.getCurrentScene()->openScene(shop.get(), false, CNameId(), CNameId());
        harness->advance(30);
        GShopListNode& strip = *shop->getItemsList();
        BaseNode* hint = shop->findChild(named("HintNode"), 0);
        ASSERT_NE(hint, nullptr);
        for (int32_t item = 0; item < strip.getItemCount(); ++item) {
            // The pointer is moved elsewhere before scrolling and then onto the item's element, so
            // the item is pointed at anew after setTopItem.
            screen_input::moveTo(harness->game, CVector3d(500, 60, 0));
            strip.setTopItem(item);
            harness->advance(2);
            const BaseNode* element = strip.getElement(strip.elementIndexOfItem(item));
            ASSERT_NE(element, nullptr);
            screen_input::moveTo(harness->game, screen_input::centreOf(*element));
            harness->advance(20);
            const GShopOffer& offer = *shop->getOffers()[uint32_t(item)];
            const std::string where = "shop of level " + std::to_string(index) + ", " +
                                      offer.next->type.toString().c_str();
            // This ensures the hint shown belongs to this item's offer before its rectangles are
            // compared.
            ASSERT_EQ(shop->getPreviewedOffer(), item) << where;
            screen_checks::expectReadable(*shop, where);
            const std::vector<DrawnRect> previewed = previewedBy(offer, *level, *shop);
            EXPECT_FALSE(previewed.empty()) << where;
            for (const DrawnRect& shown : drawnRects(*shop)) {
                // Only nodes under the shop's HintNode are checked; the rest of the shop may cover
                // the level.
                if (!underPart(shown.node, *shop, "HintNode"))
                    continue;
                EXPECT_LE(pastScreen(shown.rect, kScreenWidth, kScreenHeight), 1)
                    << where << ": " << pathOf(*shown.node, shop.get());
                for (const DrawnRect& piece : previewed) {
                    if (overlapWidth(shown.rect, piece.rect) > kTouch &&
                        overlapHeight(shown.rect, piece.rect) > kTouch)
                        ADD_FAILURE()
                            << where << ": " << pathOf(*shown.node, shop.get()) << " at "
                            << describe(shown.rect) << " covers " << pathOf(*piece.node, level)
                            << " at " << describe(piece.rect);
                }
            }
        }
        // The shop is closed before the next act's level is loaded.
        shop->navigateBack(0, CNameId(), CNameId());
        harness->advance(30);
    }
}

// Each mini-game, opened over a level of act 2 for its first client, keeps its texts in sight
// and is drawn over the whole level.
TEST_F(LevelOverlayLayoutTest, EveryMiniGameKeepsItsTextsInSight) {
    for (const char* service : {"Fitness", "Dance", "Water", "Massage"}) {
        // Level 12 is loaded afresh for each service, so every mini-game is offered over the same
        // room and the same first client.
        GGameLevelScene* level = harness->loadLevel(12, 0);
        ASSERT_NE(level, nullptr);
        busy_room::fillQueue(*level);
        harness->advance(2);
        GClientNode* client = level->findClient(named("1"));
        ASSERT_NE(client, nullptr);
        GResourceConfig* resource =
            level->getObjectConfigurations()->getResourceConfig(named(service));
        ASSERT_NE(resource, nullptr);
        const float probability = resource->miniGameProbability;
        // The probability is forced to 1 so the offer opens a game; it is restored after 40 ticks,
        // before any assert can end the test, so later tests see the configured value.
        resource->miniGameProbability = 1;
        level->getMiniGames().offer(*client, resource);
        harness->advance(40);
        resource->miniGameProbability = probability;
        ASSERT_NE(level->getMiniGames().getGame(), nullptr) << service;
        screen_checks::expectReadable(*level->getMiniGames().getGame(),
                                      std::string("mini-game of ") + service);
        // Nothing of the level, its clients included, shows through the mini-game.
        float lowest = std::numeric_limits<float>::max();
        for (const DrawnRect& drawn : drawnRects(*level->getMiniGames().getGame()))
            lowest = std::min(lowest, drawn.node->getAbsoluteMatrix()[14]);
        for (const Piece& piece : piecesOf(*level, level))
            EXPECT_LT(piece.depth, lowest) << service << ": " << pathOf(*piece.node, level);
        // The mini-game is closed before the next service reloads the level.
        level->getMiniGames().getGame()->navigateBack(0, CNameId(), CNameId());
        harness->advance(20);
    }
}

} // namespace level_layout
