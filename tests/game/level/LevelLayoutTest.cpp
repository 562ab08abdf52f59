#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/scene/TextNode.h"
#include "game/config/LevelNumbering.h"
#include "game/level/ClientNode.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/LevelLayoutFixture.h"

// Every level of both difficulties in its setting, with every purchase of the shop up to it,
// as a player sees it on the 1024 x 768 screen with the in-level screen's panel and menu button
// over it: its queue full, a client at work on every place that takes one, the staff at work,
// the hero at home and then at each of his standing spots. Each object's picture (the seen
// part of its sprites, its texts) stays on the screen and clear of every other object's, but
// where they meet by design (see exempt()); the clients' signs and the notices keep their
// places too. Each level is loaded and settled once for all the checks, and each difficulty's
// acts 1 and 2, act 3 and act 4 (about as long) are suites of their own, which CTest runs side
// by side.
namespace level_layout {

// Long enough for the staff to walk from where they rest to their first client and set to work.
constexpr uint32_t kSettleFrames = 120;

struct LayoutCase {
    int32_t level;
    int32_t difficulty;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << "level " << c.level << (c.difficulty != 0 ? " easy" : " hard");
}

std::vector<LayoutCase> levelsOf(int32_t difficulty, int32_t firstAct, int32_t lastAct) {
    std::vector<LayoutCase> cases;
    for (int32_t level = 1; level <= GLevelNumbering::kLastLevel; ++level) {
        const int32_t act = GLevelNumbering::actOf(level) + 1;
        if (firstAct <= act && act <= lastAct)
            cases.push_back({level, difficulty});
    }
    return cases;
}

std::string layoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return "Level" + std::to_string(GLevelNumbering::actOf(info.param.level) + 1) + "_" +
           std::to_string(GLevelNumbering::placeOf(info.param.level));
}

struct HeroSpot;

class LevelLayoutTest : public LevelLayoutFixture,
                        public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The checks of one busy room. The first four leave it as they found it: the last two
    // move the staff and clients of the places and carry a queued client.
    static void expectObjectsOnTheScreenAndClear(GGameLevelScene* level, const std::string& where);
    static void expectFloorDrawnInOrderOfWhereItStands(GGameLevelScene* level,
                                                       const std::string& where);
    static void expectTalkAndBusySignsBesideWishes(GGameLevelScene* level,
                                                   const std::string& where);
    static void expectSignsOffThePlacesButtons(GGameLevelScene* level, const std::string& where);
    static void expectClientsInSightOfTheirStaff(GGameLevelScene* level, const std::string& where);
    static void expectNoticesAboveCharactersAndSigns(GGameLevelScene* level,
                                                     const std::string& where);

private:
    static void
    atEachHeroSpot(GGameLevelScene& level, bool alsoServing,
                   const std::function<void(const std::vector<Piece>&, const HeroSpot&)>& check);
};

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
        const bool infoCovered = (partA == Part::QueueInfo && b.depth > a.depth) ||
                                 (partB == Part::QueueInfo && a.depth > b.depth);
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

// What stands on the floor, as the drawing order sees it: a character's figure, or a
// location's picture but its buttons; a pad lies flat.
struct Standing {
    const BaseNode* owner = nullptr;
    bool flat = false;
};

Standing standingOf(const Piece& piece) {
    const BaseNode* parent = piece.node->getParent();
    if (isCharacter(piece.object)) {
        const bool figure = parent != nullptr && parent->isKindOf(GCharacterNode::kTypeId) &&
                            partOf(piece) == Part::Figure;
        return figure ? Standing{parent, false} : Standing{};
    }
    const Part part = partOf(piece);
    if (asGLocationNode(const_cast<BaseNode*>(piece.object)) == nullptr || part == Part::Button)
        return {};
    return {piece.object, part == Part::PadFloor};
}

// Where each owner stands on the screen: a character's feet, the point a location is placed at.
std::map<const BaseNode*, float> basesOf(const std::vector<Piece>& pieces) {
    std::map<const BaseNode*, float> bases;
    for (const Piece& piece : pieces) {
        const Standing standing = standingOf(piece);
        if (standing.owner != nullptr)
            bases[standing.owner] = standing.owner->getAbsoluteMatrix()[13];
    }
    return bases;
}

// Which of two overlapping pieces that stand on the floor is drawn in front: what stands on a
// pad over it, a client over the place it is on, else the one that stands lower on the
// screen; none when they stand too close to tell.
const Piece* expectedInFront(const Piece& a, const Standing& sa, const Piece& b, const Standing& sb,
                             const std::map<const BaseNode*, float>& bases) {
    if (sa.flat != sb.flat)
        return sa.flat ? &b : &a;
    if (sa.flat)
        return nullptr;
    for (const auto& [one, owner, place] :
         {std::tuple{&a, sa.owner, sb.owner}, std::tuple{&b, sb.owner, sa.owner}}) {
        const auto* client = asGClientNode(const_cast<BaseNode*>(owner));
        if (client != nullptr && client->getLocation() == place)
            return one;
    }
    const float lowA = bases.at(sa.owner);
    const float lowB = bases.at(sb.owner);
    if (std::abs(lowA - lowB) <= kTouch)
        return nullptr;
    return lowA > lowB ? &a : &b;
}

// Only the pairs with a piece of "only" are compared when it is given.
void expectDrawnInOrderOfBase(const std::vector<Piece>& pieces, const std::string& where,
                              const BaseNode* only = nullptr) {
    const std::map<const BaseNode*, float> bases = basesOf(pieces);
    std::vector<Standing> standings;
    standings.reserve(pieces.size());
    for (const Piece& piece : pieces)
        standings.push_back(standingOf(piece));
    std::set<std::pair<const BaseNode*, const BaseNode*>> reported;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Standing& sa = standings[i];
        for (size_t j = i + 1; sa.owner != nullptr && j < pieces.size(); ++j) {
            const Standing& sb = standings[j];
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            if (sb.owner == nullptr || sb.owner == sa.owner ||
                (only != nullptr && a.object != only && b.object != only) ||
                overlapWidth(a.rect, b.rect) <= kTouch || overlapHeight(a.rect, b.rect) <= kTouch)
                continue;
            const Piece* front = expectedInFront(a, sa, b, sb, bases);
            if (front == nullptr)
                continue;
            const Piece& back = front == &a ? b : a;
            const BaseNode* frontOwner = front == &a ? sa.owner : sb.owner;
            const BaseNode* backOwner = front == &a ? sb.owner : sa.owner;
            if (front->depth > back.depth || !reported.insert({frontOwner, backOwner}).second)
                continue;
            ADD_FAILURE() << where << ": " << pathOf(*back.node, nullptr) << " (standing at "
                          << bases.at(backOwner) << ") is drawn over "
                          << pathOf(*front->node, nullptr) << " (standing at "
                          << bases.at(frontOwner) << ") at " << describe(back.rect) << " and "
                          << describe(front->rect);
        }
    }
}

// Puts the hero at each of his spots in turn (where he waits at each place and, with
// `alsoServing`, where he serves the clients of a place without staff) and checks the room's
// pieces with him there; he goes home after.
void LevelLayoutTest::atEachHeroSpot(
    GGameLevelScene& level, bool alsoServing,
    const std::function<void(const std::vector<Piece>&, const HeroSpot&)>& check) {
    GHeroNode* hero = level.getHero();
    ASSERT_NE(hero, nullptr);
    const CVector3d home = hero->getPosition();
    std::vector<Piece> others = piecesOf(level);
    std::erase_if(others, [hero](const Piece& piece) { return piece.object == hero; });
    for (const CRefPointer<GLocationNode>& location : level.getLocations()) {
        if (!location->isVisible())
            continue;
        const bool takesClients = location->getClients().size() != 0;
        for (bool serves : {false, true}) {
            if (serves && (!alsoServing || !takesClients || location->getStaff() != nullptr))
                continue;
            const CVector2d mount =
                serves ? location->getStaffMountPoint() : location->getHeroMountPoint();
            const CVector3d& at = location->getPosition();
            hero->placeAt({at.x + mount.x, at.y + mount.y});
            std::vector<Piece> pieces = piecesOf(level, hero);
            pieces.insert(pieces.end(), others.begin(), others.end());
            check(pieces, {location.get(), serves});
        }
    }
    hero->placeAt({home.x, home.y});
}

void LevelLayoutTest::expectObjectsOnTheScreenAndClear(GGameLevelScene* level,
                                                       const std::string& where) {
    expectLaidOut(piecesOf(*level), HeroSpot(), where);
    atEachHeroSpot(*level, true, [&](const std::vector<Piece>& pieces, const HeroSpot& spot) {
        expectLaidOut(pieces, spot,
                      where + ", the hero " + (spot.serves ? "serving" : "waiting") + " at " +
                          nameOf(*spot.at),
                      level->getHero());
    });
}

// Whatever stands on the floor (characters, pads, machines) is drawn in order of where it
// stands on the screen, the lower in front, in the busy room of every level of both
// difficulties and with the hero at each of his spots.
void LevelLayoutTest::expectFloorDrawnInOrderOfWhereItStands(GGameLevelScene* level,
                                                             const std::string& where) {
    expectDrawnInOrderOfBase(piecesOf(*level), where);
    // Only the hero moves: the others' order was checked above.
    atEachHeroSpot(*level, false, [&](const std::vector<Piece>& pieces, const HeroSpot& spot) {
        expectDrawnInOrderOfBase(pieces, where + ", the hero at " + nameOf(*spot.at),
                                 level->getHero());
    });
}

// A client's talk and busy signs stand beside her wishes, never over one, and on the screen:
// each client of the busy room of every level of both difficulties shows all of her wish
// bubbles and both signs at once, the most any of her states shows.
void LevelLayoutTest::expectTalkAndBusySignsBesideWishes(GGameLevelScene* level,
                                                         const std::string& where) {
    BaseNode* characters = level->findChild(named("CharactersNode"), 1);
    for (uint32_t i = 0; i < characters->getChildCount(); ++i) {
        GClientNode* client = asGClientNode(characters->getChild(i));
        BaseNode* icons = client != nullptr ? client->getLook().getIconsNode() : nullptr;
        if (icons == nullptr)
            continue;
        std::vector<std::pair<BaseNode*, bool>> shown{{icons, icons->isVisible()}};
        for (uint32_t k = 0; k < icons->getChildCount(); ++k)
            shown.push_back({icons->getChild(k), icons->getChild(k)->isVisible()});
        for (const auto& [node, visible] : shown)
            node->setVisible(true);
        std::vector<DrawnRect> signs;
        std::vector<DrawnRect> wishes;
        for (const DrawnRect& drawn : drawnRects(*icons, *level)) {
            const bool sign =
                underPart(drawn.node, *icons, "Busy") || underPart(drawn.node, *icons, "WantBusy");
            const bool wish =
                underPart(drawn.node, *icons, "Icon") || underPart(drawn.node, *icons, "Item");
            if (sign)
                signs.push_back(drawn);
            else if (wish)
                wishes.push_back(drawn);
        }
        EXPECT_EQ(signs.size(), 2u) << where << ", " << nameOf(*client);
        for (const DrawnRect& sign : signs) {
            const std::string what =
                where + ", " + nameOf(*client) + "'s " + pathOf(*sign.node, icons);
            EXPECT_LE(pastScreen(sign.rect, kScreenWidth, kScreenHeight), 1)
                << what << " at " << describe(sign.rect);
            for (const DrawnRect& wish : wishes) {
                EXPECT_FALSE(overlapWidth(sign.rect, wish.rect) > kTouch &&
                             overlapHeight(sign.rect, wish.rect) > kTouch)
                    << what << " at " << describe(sign.rect) << " covers "
                    << pathOf(*wish.node, icons) << " at " << describe(wish.rect);
            }
        }
        for (const auto& [node, visible] : shown)
            node->setVisible(visible);
    }
}

// The money a place pays, rising from the floor, and the goals' notices of the in-level
// screen: drawn above everything of the busy room of every level of both difficulties, its
// characters, their signs, the places' buttons and a client in hand.
void LevelLayoutTest::expectNoticesAboveCharactersAndSigns(GGameLevelScene* level,
                                                           const std::string& where) {
    SceneManager& menus = *harness->game.application().getSceneManager();
    BaseNode* popups = playScreen->findChild(named("PopupsLayer"), 0);
    ASSERT_NE(popups, nullptr);
    // The queue's first client in hand, carried over the floor.
    const auto& waiting = level->getQueueSlots()[0]->getClients();
    ASSERT_NE(waiting.size(), 0u) << where;
    GCharacterNode* carried = waiting[0].get();
    harness->press(*carried);
    ASSERT_EQ(level->getCarrier().getHeldClient(), carried) << where;
    screen_input::moveTo(harness->game, {512, 700, 0});
    harness->advance(1);
    float top = std::numeric_limits<float>::lowest();
    for (const DrawnRect& drawn : drawnRects(*level))
        top = std::max(top, drawn.node->getAbsoluteMatrix()[14]);
    BaseNode* effects = level->getEffectsHolder();
    ASSERT_NE(effects, nullptr) << where;
    for (const char* name : {"MoneyEffect", "CMEffect", "ChainEffect"}) {
        const BaseNode* model =
            harness->levelManager().getTemplateCollection()->getTemplate(named(name));
        ASSERT_NE(model, nullptr) << name;
        const CRefPointer<BaseNode> effect = model->clone(effects, &harness->levelManager());
        effect->setVisible(true);
        effect->setPosition({512, 384, 0});
        for (const char* part : {"Text", "Money"}) {
            BaseNode* text = effect->findChild(named(part), 0);
            if (text != nullptr && text->isKindOf(TextNode::kTypeId))
                static_cast<TextNode*>(text)->setText(u"Colour match x2 + $100");
        }
        const std::vector<DrawnRect> drawn = drawnRects(*effect, *level);
        EXPECT_FALSE(drawn.empty()) << name;
        for (const DrawnRect& piece : drawn) {
            EXPECT_GT(piece.node->getAbsoluteMatrix()[14], top)
                << where << ": " << name << "'s " << pathOf(*piece.node, effect.get())
                << " is drawn under a character, a sign or a button";
        }
        effects->removeChild(effect.get());
    }
    // The level is one picture of the screen, drawn at its manager's depth there.
    const float levelDepth = harness->levelManager().getPosition().z;
    for (const char* name : {"GoalText", "ExpertText", "MasterText", "SwapText"}) {
        const BaseNode* model = menus.getTemplateCollection()->getTemplate(named(name));
        ASSERT_NE(model, nullptr) << name;
        const CRefPointer<BaseNode> notice = model->clone(popups, &menus);
        notice->setVisible(true);
        for (const DrawnRect& drawn : drawnRects(*notice, *playScreen)) {
            EXPECT_GT(drawn.node->getAbsoluteMatrix()[14], levelDepth)
                << where << ": " << name << " is drawn under the level";
        }
        popups->removeChild(notice.get());
    }
}

// A client's signs, her wishes, hearts and the marks of her abilities, never cover a place's
// buttons: each client of the busy room of every level of both difficulties shows all of them
// at once, the most any of her states shows.
void LevelLayoutTest::expectSignsOffThePlacesButtons(GGameLevelScene* level,
                                                     const std::string& where) {
    std::vector<Piece> buttons = piecesOf(*level);
    std::erase_if(buttons, [](const Piece& piece) { return partOf(piece) != Part::Button; });
    BaseNode* characters = level->findChild(named("CharactersNode"), 1);
    for (uint32_t i = 0; i < characters->getChildCount(); ++i) {
        GClientNode* client = asGClientNode(characters->getChild(i));
        if (client == nullptr)
            continue;
        std::vector<BaseNode*> signs{client->getLook().getIconsNode(),
                                     client->getLook().getHeartsNode()};
        for (const char* ability : {"Ability", "WaverAbility", "AbilityBlocker", "CWalkAbility"})
            signs.push_back(client->findChild(named(ability), 1));
        std::erase(signs, nullptr);
        std::vector<std::pair<BaseNode*, bool>> shown;
        for (BaseNode* sign : signs) {
            shown.push_back({sign, sign->isVisible()});
            for (uint32_t k = 0; k < sign->getChildCount(); ++k)
                shown.push_back({sign->getChild(k), sign->getChild(k)->isVisible()});
        }
        for (const auto& [node, visible] : shown)
            node->setVisible(true);
        for (BaseNode* sign : signs) {
            for (const DrawnRect& drawn : drawnRects(*sign, *level)) {
                if (underPart(drawn.node, *sign, "CloudEffect"))
                    continue;
                const float depth = drawn.node->getAbsoluteMatrix()[14];
                for (const Piece& button : buttons) {
                    EXPECT_FALSE(depth > button.depth &&
                                 overlapWidth(drawn.rect, button.rect) > kTouch &&
                                 overlapHeight(drawn.rect, button.rect) > kTouch)
                        << where << ", " << nameOf(*client) << "'s " << pathOf(*drawn.node, client)
                        << " at " << describe(drawn.rect) << " covers "
                        << pathOf(*button.node, nullptr) << " at " << describe(button.rect);
                }
            }
        }
        for (const auto& [node, visible] : shown)
            node->setVisible(visible);
    }
}

// The figure's body a character draws.
const Piece* bodyOf(const std::vector<Piece>& pieces, const BaseNode& character) {
    for (const Piece& piece : pieces) {
        if (piece.node->getParent() == &character && piece.node->getName() == named("Body"))
            return &piece;
    }
    return nullptr;
}

// Whether the picture over a standing figure hides her: it covers the middle of her, her head
// and trunk, and leaves at most her arms to the sides.
bool hidesMiddleOf(const CRect& over, const CRect& figure) {
    const float middle = (figure.left + figure.right) / 2;
    return over.left <= middle && middle <= over.right && over.top <= figure.top + kTouch &&
           over.bottom + kTouch >= figure.bottom;
}

// Staff at work never hide a client whole: at every place of the busy room of every level of
// both difficulties that staff serve, with a staff member of that place at its staff point,
// each client of the place standing at each of the place's spots for her, where she waits and
// where she is served, keeps her head and trunk in sight.
void LevelLayoutTest::expectClientsInSightOfTheirStaff(GGameLevelScene* level,
                                                       const std::string& where) {
    std::vector<GStaffNode*> workers;
    BaseNode* characters = level->findChild(named("CharactersNode"), 1);
    for (uint32_t i = 0; i < characters->getChildCount(); ++i) {
        GStaffNode* staff = asGStaffNode(characters->getChild(i));
        if (staff != nullptr && asGHeroNode(staff) == nullptr && staff->getLocation())
            workers.push_back(staff);
    }
    for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
        if (!location->isVisible())
            continue;
        const CVector3d& at = location->getPosition();
        for (GStaffNode* staff : workers) {
            if (staff->getLocation()->getTemplateName() != location->getTemplateName())
                continue;
            const CVector2d mount = location->getStaffMountPoint();
            staff->placeAt({at.x + mount.x, at.y + mount.y});
            for (const GObjectRef<GCharacterNode>& seated : location->getClients()) {
                GClientNode* client = asGClientNode(seated.get());
                for (const CVector2d& spot : {location->getClientMountPoint(*client),
                                              location->getActionClientMountPoint(*client)}) {
                    client->setChildrenState(named("Stand"), nullptr);
                    client->placeAt({at.x + spot.x, at.y + spot.y});
                    const std::vector<Piece> pieces = piecesOf(*level);
                    const Piece* hers = bodyOf(pieces, *client);
                    const Piece* his = bodyOf(pieces, *staff);
                    ASSERT_TRUE(hers != nullptr && his != nullptr) << where;
                    EXPECT_FALSE(his->depth > hers->depth && hidesMiddleOf(his->rect, hers->rect))
                        << where << ", " << nameOf(*client) << " standing at " << nameOf(*location)
                        << " (" << describe(hers->rect) << ") is hidden behind " << nameOf(*staff)
                        << " (" << describe(his->rect) << ")";
                }
            }
        }
    }
}

TEST_P(LevelLayoutTest, TheBusyRoomKeepsEveryPictureWhereThePlayerSeesIt) {
    const LayoutCase& c = GetParam();
    const std::string where =
        "level " + std::to_string(c.level) + (c.difficulty != 0 ? " easy" : " hard");
    GGameLevelScene* level = busy_room::loadBusy(*harness, c.level, c.difficulty, kSettleFrames);
    ASSERT_NE(level, nullptr) << where;
    expectObjectsOnTheScreenAndClear(level, where);
    expectFloorDrawnInOrderOfWhereItStands(level, where);
    expectTalkAndBusySignsBesideWishes(level, where);
    expectSignsOffThePlacesButtons(level, where);
    expectClientsInSightOfTheirStaff(level, where);
    expectNoticesAboveCharactersAndSigns(level, where);
}

INSTANTIATE_TEST_SUITE_P(HardActs1And2, LevelLayoutTest, ::testing::ValuesIn(levelsOf(0, 1, 2)),
                         layoutCaseName);
INSTANTIATE_TEST_SUITE_P(HardAct3, LevelLayoutTest, ::testing::ValuesIn(levelsOf(0, 3, 3)),
                         layoutCaseName);
INSTANTIATE_TEST_SUITE_P(HardAct4, LevelLayoutTest, ::testing::ValuesIn(levelsOf(0, 4, 4)),
                         layoutCaseName);
INSTANTIATE_TEST_SUITE_P(EasyActs1And2, LevelLayoutTest, ::testing::ValuesIn(levelsOf(1, 1, 2)),
                         layoutCaseName);
INSTANTIATE_TEST_SUITE_P(EasyAct3, LevelLayoutTest, ::testing::ValuesIn(levelsOf(1, 3, 3)),
                         layoutCaseName);
INSTANTIATE_TEST_SUITE_P(EasyAct4, LevelLayoutTest, ::testing::ValuesIn(levelsOf(1, 4, 4)),
                         layoutCaseName);

} // namespace level_layout
