#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ContentManager.h"
#include "engine/io/MemoryBlockFile.h"
#include "engine/io/XmlTextReader.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IRenderDriver.h"
#include "game/config/LevelNumbering.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/ShopOffer.h"
#include "game/tutorial/TutorialController.h"
#include "game/widgets/ShopListNode.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/app/ScreenChecks.h"
#include "tests/game/app/ScreenInput.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/LevelHarness.h"

// Every level of both difficulties in its setting, with every purchase of the shop up to it,
// as a player sees it on the 1024 x 768 screen with the in-level screen's panel and menu button
// over it: its queue full, a client at work on every place that takes one, the staff at work,
// the hero at home and then at each of his standing spots. Each object's picture (the seen
// part of its sprites, its texts) stays on the screen and clear of every other object's, but
// where they meet by design (see exempt()).
namespace level_layout {

constexpr float kScreenWidth = 1024;
constexpr float kScreenHeight = 768;
// Pictures that meet by less than this in either direction only touch.
constexpr float kTouch = 4;
// Long enough for the staff to walk to their first client and set to work.
constexpr uint32_t kSettleFrames = 150;

CNameId named(const char* name) {
    return CNameId(CString(name));
}

std::string nameOf(const BaseNode& node) {
    return node.getName().toString().c_str();
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The nearest ancestor of the node (itself included) below the object's root with that name.
bool underPart(const BaseNode* node, const BaseNode& object, const char* part) {
    for (; node != nullptr && node != &object; node = node->getParent()) {
        if (node->getName() == named(part))
            return true;
    }
    return false;
}

// One seen part of an object: a location, a character (a queued group is one), a piece of
// the room, or the panel or menu button of the in-level screen; "order" is its place in the
// drawing, so that a later piece covers an earlier one.
struct Piece {
    const BaseNode* object;
    std::string name;
    const BaseNode* node;
    CRect rect;
    size_t order;
};

class LevelLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->armClientQueue = false;
        ASSERT_TRUE(harness->start());
        // The level's pictures keep their pixels, so that their seen parts can be told.
        harness->game.engine().getVideoDriver()->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE,
                                                                  false);
        SceneManager& menus = *harness->game.application().getSceneManager();
        const CRefPointer<CContent> templates =
            harness->content().load(contentType("snod"), u"scenes/TemplateCollection.qscn", true);
        menus.setTemplateCollection(
            static_cast<TemplateCollectionNode*>(static_cast<BaseNode*>(templates.get())));
        const CRefPointer<CContent> screen =
            harness->content().load(contentType("snod"), u"scenes/GamePlayScene.qscn", true);
        playScreen = CRefPointer<BaseNode>::share(static_cast<BaseNode*>(screen.get()));
        ASSERT_TRUE(playScreen);
        // Its buttons take their looks from the menus' templates, as when it opens.
        playScreen->setScene(&menus, static_cast<SceneNode*>(playScreen.get()));
        playScreen->sendToChildren(
            CEventReceiver::RouteSelfThenChildren,
            *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(menus.getTemplateCollection())));
    }
    static void TearDownTestSuite() {
        playScreen = nullptr;
        harness.reset();
    }

    // The object a drawn node belongs to: the piece of the room, location or character it is
    // part of (a follower in the queue belongs to its group's head), or the screen's part.
    static const BaseNode* objectOf(const BaseNode* node, const GGameLevelScene& level) {
        static const char* const kHolders[] = {"Bg", "LocationsNode", "CharactersNode", "Scene"};
        for (; node != nullptr && node != &level; node = node->getParent()) {
            const BaseNode* parent = node->getParent();
            if (parent == nullptr)
                return nullptr;
            for (const char* holder : kHolders) {
                if (parent->getName() != named(holder))
                    continue;
                if (const GClientNode* client = asGClientNode(const_cast<BaseNode*>(node)))
                    return headOf(*client, level);
                return node;
            }
        }
        return nullptr;
    }

    static const BaseNode* headOf(const GClientNode& client, const GGameLevelScene& level) {
        const BaseNode* characters = level.findChild(named("CharactersNode"), 1);
        for (uint32_t i = 0; characters != nullptr && i < characters->getChildCount(); ++i) {
            const GClientNode* head = asGClientNode(characters->getChild(i));
            for (const GClientNode* member = head; member != nullptr;
                 member = member->getFollower()) {
                if (member == &client && member != head)
                    return head;
            }
        }
        return &client;
    }

    // What the level and the in-level screen's panel and menu button draw now.
    static std::vector<Piece> piecesOf(GGameLevelScene& level) {
        std::vector<Piece> pieces;
        const auto add = [&](const std::vector<DrawnRect>& drawn) {
            for (const DrawnRect& entry : drawn) {
                const BaseNode* object = objectOf(entry.node, level);
                if (object == nullptr || object->getName() == named("Floor") ||
                    object->getName() == named("DarkFg") ||
                    object->getName() == named("PopupsLayer"))
                    continue;
                pieces.push_back({object, nameOf(*object), entry.node, entry.rect, pieces.size()});
            }
        };
        add(drawnRects(level));
        add(drawnRects(*playScreen));
        return pieces;
    }

    static std::unique_ptr<LevelHarness> harness;
    static CRefPointer<BaseNode> playScreen;
};

std::unique_ptr<LevelHarness> LevelLayoutTest::harness;
CRefPointer<BaseNode> LevelLayoutTest::playScreen;

// What a part of an object is to the check.
enum class Part {
    Solid,
    // A dance pad or the super pad's floor, but its pad buttons and answers.
    PadFloor,
    // A location's buttons.
    Button,
    // A character's figure: its body, shadow and colour ring.
    Figure,
    // The hearts and wish bubbles of a queued client: what the player reads the queue by.
    QueueInfo,
    // What hangs over a character for moments: the hearts and bubbles of a client at work
    // (shown on arrival and under the pointer), its abilities' marks and effects, the staff's
    // progress pie and carried items.
    Floating,
};

Part partOf(const Piece& piece) {
    const BaseNode& object = *piece.object;
    if (object.isKindOf(GCharacterNode::kTypeId)) {
        for (const char* figure : {"Body", "Shadow", "Color"}) {
            if (piece.node->getName() == named(figure) && piece.node->getParent() == &object)
                return Part::Figure;
        }
        const GClientNode* client = asGClientNode(const_cast<BaseNode*>(&object));
        const GLocationNode* at = client != nullptr ? client->getLocation() : nullptr;
        const bool queued =
            client != nullptr && (at == nullptr || startsWith(nameOf(*at), "Queue"));
        if (queued && (underPart(piece.node, object, "ClientHearts") ||
                       underPart(piece.node, object, "Icons")))
            return Part::QueueInfo;
        // A follower's figure in the queue belongs to its group.
        if (piece.node->getParent() != nullptr && piece.node->getParent() != &object &&
            piece.node->getParent()->isKindOf(GClientNode::kTypeId) &&
            piece.node->getParent()->getParent() == object.getParent())
            return Part::Figure;
        return Part::Floating;
    }
    const GLocationNode* location = asGLocationNode(const_cast<BaseNode*>(&object));
    if (location == nullptr)
        return Part::Solid;
    if (underPart(piece.node, object, "Buttons"))
        return Part::Button;
    const std::string kind = location->getTemplateName().toString().c_str();
    const bool pad = startsWith(kind, "DancePad") ||
                     (startsWith(kind, "SuperPad") && !underPart(piece.node, object, "Answers"));
    return pad ? Part::PadFloor : Part::Solid;
}

bool isCharacter(const BaseNode* object) {
    return object->isKindOf(GCharacterNode::kTypeId);
}

// Where the hero stands for the check: waiting at a place's hero point or serving at its staff
// point; at home without a place.
struct HeroSpot {
    const GLocationNode* at = nullptr;
    bool serves = false;
};

// The place a staff member (the hero too) stands at, and whether it serves there.
HeroSpot spotOf(const GStaffNode& staff, const HeroSpot& hero) {
    if (asGHeroNode(const_cast<GStaffNode*>(&staff)) != nullptr)
        return hero;
    return {staff.getLocation(), staff.getStaffState() == GStaffNode::kStateWorking};
}

// The hero waiting at a place hides none of its clients; at home, none at all.
bool heroWaitsBy(const Piece& one, const Piece& other, const HeroSpot& hero) {
    const auto* client = asGClientNode(const_cast<BaseNode*>(other.object));
    return asGHeroNode(const_cast<BaseNode*>(one.object)) != nullptr && !hero.serves &&
           client != nullptr && (hero.at == nullptr || client->getLocation() == hero.at);
}

// Where two objects may overlap by design:
// - anything and what hangs over a character for moments (see Part::Floating): those are only
//   kept on the screen;
// - a character and a dance pad's or the super pad's floor: the pads lie flat on the floor,
//   under the feet of whoever stands there or passes;
// - two characters: people stand close and pass each other in a busy club; but a queued
//   client's hearts and bubbles stay uncovered, the hero at home hides no client, and the hero
//   waiting at a place hides none of its clients (he waits there after serving them, while the
//   next ones come);
// - a client and the place it is on, which it stands, lies or works out on;
// - a staff member (the hero too) serving at a place's staff point and that place;
// - the hero waiting at a place's hero point and that place, but its buttons.
bool exempt(const Piece& a, Part partA, const Piece& b, Part partB, const HeroSpot& hero) {
    if (partA == Part::Floating || partB == Part::Floating)
        return true;
    if (isCharacter(a.object) && isCharacter(b.object)) {
        if (heroWaitsBy(a, b, hero) || heroWaitsBy(b, a, hero))
            return false;
        const bool infoCovered = (partA == Part::QueueInfo && b.order > a.order) ||
                                 (partB == Part::QueueInfo && a.order > b.order);
        return !infoCovered;
    }
    for (const auto& [one, other, otherPart] :
         {std::tuple{&a, &b, partB}, std::tuple{&b, &a, partA}}) {
        if (!isCharacter(one->object))
            continue;
        if (otherPart == Part::PadFloor)
            return true;
        const auto* location = asGLocationNode(const_cast<BaseNode*>(other->object));
        if (location == nullptr)
            return false;
        if (const auto* self = asGClientNode(const_cast<BaseNode*>(one->object)))
            return self->getLocation() == location;
        const auto* staff = asGStaffNode(const_cast<BaseNode*>(one->object));
        const HeroSpot spot = staff != nullptr ? spotOf(*staff, hero) : HeroSpot();
        return location == spot.at && (spot.serves || otherPart != Part::Button);
    }
    return false;
}

// Every object's picture on the screen and clear of the others'; only the pieces of "only"
// are compared with the rest when it is given.
void expectLaidOut(const std::vector<Piece>& pieces, const HeroSpot& hero, const std::string& where,
                   const BaseNode* only = nullptr) {
    std::set<std::string> reported;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& a = pieces[i];
        if (only != nullptr && a.object != only)
            continue;
        const float past = pastScreen(a.rect, kScreenWidth, kScreenHeight);
        if (past > 1 && reported.insert("off " + a.name).second)
            ADD_FAILURE() << where << ": " << a.name << " (" << pathOf(*a.node, a.object) << " at "
                          << describe(a.rect) << ") leaves the screen by " << past;
        for (size_t j = 0; j < pieces.size(); ++j) {
            const Piece& b = pieces[j];
            if (b.object == a.object || (only == nullptr && j < i))
                continue;
            if (overlapWidth(a.rect, b.rect) <= kTouch || overlapHeight(a.rect, b.rect) <= kTouch)
                continue;
            if (exempt(a, partOf(a), b, partOf(b), hero))
                continue;
            const std::string pair =
                a.name < b.name ? a.name + "|" + b.name : b.name + "|" + a.name;
            if (reported.insert(pair).second)
                ADD_FAILURE() << where << ": " << a.name << " (" << pathOf(*a.node, a.object)
                              << " at " << describe(a.rect) << ") overlaps " << b.name << " ("
                              << pathOf(*b.node, b.object) << " at " << describe(b.rect) << ")";
        }
    }
}

TEST_F(LevelLayoutTest, EveryLevelKeepsItsObjectsOnTheScreenAndClearOfEachOther) {
    for (int32_t difficulty : {0, 1}) {
        for (int32_t index = 1; index <= GLevelNumbering::kLastLevel; ++index) {
            const std::string where =
                "level " + std::to_string(index) + (difficulty != 0 ? " easy" : " hard");
            GGameLevelScene* level =
                busy_room::loadBusy(*harness, index, difficulty, kSettleFrames);
            ASSERT_NE(level, nullptr) << where;
            expectLaidOut(piecesOf(*level), HeroSpot(), where);

            // The hero at each of his spots: where he waits at a place and, at a place
            // without staff whose clients he serves, where he serves them.
            GHeroNode* hero = level->getHero();
            ASSERT_NE(hero, nullptr) << where;
            for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
                if (!location->isVisible())
                    continue;
                const bool takesClients = location->getClients().size() != 0;
                for (bool serves : {false, true}) {
                    if (serves && (!takesClients || location->getStaff() != nullptr))
                        continue;
                    const CVector2d mount =
                        serves ? location->getStaffMountPoint() : location->getHeroMountPoint();
                    const CVector3d& at = location->getPosition();
                    const float x = at.x + mount.x;
                    const float y = at.y + mount.y;
                    hero->setPosition({x, y, y + 1.0f});
                    expectLaidOut(piecesOf(*level), {location.get(), serves},
                                  where + ", the hero " + (serves ? "serving" : "waiting") +
                                      " at " + nameOf(*location),
                                  hero);
                }
            }
        }
    }
}

} // namespace level_layout

namespace level_layout {

// The hints of a tutorial file, each alone in a script of its own, so that each is shown.
std::vector<std::string> hintsOf(const std::string& file) {
    std::ifstream in(std::filesystem::path(VANTOR_SOURCE_DIR) / "content/assets" / file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> scripts;
    for (size_t start = text.find("<Hint>"); start != std::string::npos;
         start = text.find("<Hint>", start + 1)) {
        const size_t end = text.find("</Hint>", start) + std::string("</Hint>").size();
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
    auto* bytes = new uint8_t[script.size()];
    std::memcpy(bytes, script.data(), script.size());
    const CRefPointer<IInputFile> file(
        new CMemoryBlockFile(bytes, int32_t(script.size()), u"hint.xml", true));
    const CRefPointer<CXmlTextReader> reader(new CXmlTextReader(file.get()));
    controller->loadScript(*reader, &level);
    controller->start();
    BaseNode* skip = scene->findChild(named("SkipTutorialButton"), 0);
    skip->setVisible(true);
    for (BaseNode* shown : {controller->getTextWindow(), controller->getIconWindow(),
                            controller->getArrowContainer()}) {
        shown->setTintColor(CColor(0xFFFFFFFFu));
        for (uint32_t i = 0; i < shown->getChildCount(); ++i)
            shown->getChild(i)->setTintColor(CColor(0xFFFFFFFFu));
    }
    std::vector<DrawnRect> drawn;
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
TEST_F(LevelLayoutTest, EveryTutorialHintLeavesWhatItTalksAboutInSight) {
    TemplateCollectionNode& templates =
        *harness->game.application().getSceneManager()->getTemplateCollection();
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
            kind = kind == "MassageTable1" ? "Masseur1" : kind;
            built.insert(place);
            if (!before.count(place))
                subjects["levels/tutorials/" + kind + ".xml"].insert(place);
        }
        before = built;
        if (index == 1)
            subjects["levels/tutorials/Level1.xml"] = {"DancePad1", "DancePad2", "Queue"};
        const std::vector<Piece> room = piecesOf(*level);
        for (const auto& [file, names] : subjects) {
            const std::vector<std::string> hints = hintsOf(file);
            for (size_t h = 0; h < hints.size(); ++h) {
                const std::string where = "level " + std::to_string(index) + ", " + file +
                                          " hint " + std::to_string(h + 1);
                CRefPointer<GTutorialController> controller;
                const std::vector<DrawnRect> hint = drawnHint(
                    *playScreen, hints[h], *level, harness->content(), templates, controller);
                ASSERT_FALSE(hint.empty()) << where;
                for (const DrawnRect& shown : hint) {
                    const std::string part = pathOf(*shown.node, playScreen.get());
                    EXPECT_LE(pastScreen(shown.rect, kScreenWidth, kScreenHeight), 1)
                        << where << ": " << part << " at " << describe(shown.rect);
                    const bool arrow = part.find("TutorialArrow") != std::string::npos;
                    for (const Piece& seen : room) {
                        const auto* client = asGClientNode(const_cast<BaseNode*>(seen.object));
                        const bool subject =
                            names.count(seen.name) ||
                            (names.count("Queue") && client != nullptr &&
                             client->getLocation() != nullptr &&
                             startsWith(nameOf(*client->getLocation()), "Queue")) ||
                            seen.name == "GameMenu" || seen.name == "MenuButton";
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
                playScreen->findChild(named("SkipTutorialButton"), 0)->setVisible(false);
            }
        }
    }
}

} // namespace level_layout

namespace level_layout {

// The pieces of the level an offer of the shop previews: its location or staff member, or the
// environment's piece named after its type ("Plants" for "Plants1", "Sandwich2" for the
// second sandwich machine's counter).
std::vector<DrawnRect> previewedBy(const GShopOffer& offer, GGameLevelScene& level,
                                   const BaseNode& shop) {
    std::string piece = offer.next->type.toString().c_str();
    while (!piece.empty() && piece.back() >= '0' && piece.back() <= '9')
        piece.pop_back();
    piece = piece == "SandwichMachine" ? "Sandwich2" : piece;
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
TEST_F(LevelLayoutTest, EveryShopHintLeavesWhatItOffersInSight) {
    SceneManager& screens = *harness->game.application().getSceneManager();
    for (int32_t act = 0; act < GLevelNumbering::kActCount; ++act) {
        const int32_t index = GLevelNumbering::levelAt(act, GLevelNumbering::placesIn(act));
        GGameLevelScene* level = harness->loadLevel(index, 1);
        ASSERT_NE(level, nullptr) << index;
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
            ASSERT_EQ(shop->getPreviewedOffer(), item) << where;
            screen_checks::expectReadable(*shop, where);
            const std::vector<DrawnRect> previewed = previewedBy(offer, *level, *shop);
            EXPECT_FALSE(previewed.empty()) << where;
            for (const DrawnRect& shown : drawnRects(*shop)) {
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
        shop->navigateBack(0, CNameId(), CNameId());
        harness->advance(30);
    }
}

} // namespace level_layout

namespace level_layout {

// Each mini-game, opened over a level of act 2 for its first client, keeps its texts in sight.
TEST_F(LevelLayoutTest, EveryMiniGameKeepsItsTextsInSight) {
    for (const char* service : {"Fitness", "Dance", "Water", "Massage"}) {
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
        resource->miniGameProbability = 1;
        level->offerMiniGame(*client, resource);
        harness->advance(40);
        resource->miniGameProbability = probability;
        ASSERT_NE(level->getMiniGame(), nullptr) << service;
        screen_checks::expectReadable(*level->getMiniGame(),
                                      std::string("mini-game of ") + service);
        level->getMiniGame()->navigateBack(0, CNameId(), CNameId());
        harness->advance(20);
    }
}

} // namespace level_layout
