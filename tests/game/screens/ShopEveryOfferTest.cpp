#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TextNode.h"
#include "game/config/LevelNumbering.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/ShopOffer.h"
#include "game/widgets/ShopListNode.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/app/DrawnRects.h"

// Every shop of an act on the shipped content, for a player of either difficulty, as the
// loading screen opens it level after level: the money is the act's earnings less what was
// bought; the club stands as the level will have it; every offer, pointed at, shows its object
// and a hint that fits its box; and bought in turn, each takes exactly its shown price, moves its
// slot to what was offered, changes what is drawn at its place (a staff member serves with the
// bought kind, which looks the same), and leaves the strip or shows its next step.
namespace {

struct ShopCase {
    int32_t act; // from 0
    int32_t difficulty;
};

void PrintTo(const ShopCase& c, std::ostream* out) {
    *out << "act " << c.act + 1 << (c.difficulty != 0 ? " easy" : " hard");
}

std::string caseName(const ::testing::TestParamInfo<ShopCase>& info) {
    return info.param.difficulty != 0 ? "Easy" : "Hard";
}

std::string textOf(CNameId name) {
    return name != CNameId() ? name.toString().c_str() : "none";
}

std::string narrow(const CStringW& wide) {
    std::string text;
    for (uint32_t i = 0; i < wide.length(); ++i)
        text += char(wide.c_str()[i]);
    return text;
}

// The figure of a money text, "$3,500" 3500.
int32_t dollarsIn(const std::string& text) {
    int32_t value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
    }
    return value;
}

// What the node draws: each picture, its image and where it covers, in drawing order.
using Drawing =
    std::vector<std::tuple<const BaseNode*, const void*, int64_t, int64_t, int64_t, int64_t>>;

Drawing drawingOf(BaseNode& node) {
    Drawing drawing;
    for (const DrawnRect& drawn : drawnRects(node)) {
        const void* image = drawn.node->isKindOf(SpriteNode::kTypeId)
                                ? static_cast<const SpriteNode*>(drawn.node)->getImage()
                                : nullptr;
        drawing.emplace_back(drawn.node, image, std::lround(drawn.rect.left),
                             std::lround(drawn.rect.top), std::lround(drawn.rect.right),
                             std::lround(drawn.rect.bottom));
    }
    return drawing;
}

class ShopEveryOfferTest : public ::testing::TestWithParam<ShopCase> {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
    }
    static void TearDownTestSuite() {
        harness->stop();
        harness.reset();
    }

    static GameHarness& game() { return harness->game; }
    static SceneNode* front() { return game().application().getSceneManager()->getCurrentScene(); }
    static void wait(uint32_t frames) { harness->advance(frames); }
    static void pointTo(const CVector3d& at) {
        screen_input::pointTo(game(), at);
        wait(1);
    }
    static void pointAway() {
        pointTo(CVector3d(500, 60, 0));
        wait(60);
    }
    // The money the act's levels before this one earned, as their results booked it.
    static int32_t earnedBefore(int32_t levelIndex) {
        const int32_t first = GLevelNumbering::levelAt(GLevelNumbering::actOf(levelIndex), 1);
        int32_t earned = 0;
        for (int32_t level = first; level < levelIndex; ++level)
            earned += earnedOn(level);
        return earned;
    }
    // Enough on the act's first day for all it sells, a little more on each later one.
    static int32_t earnedOn(int32_t levelIndex) {
        return GLevelNumbering::isFirstOfAct(levelIndex)
                   ? 40000
                   : 1000 + 10 * GLevelNumbering::placeOf(levelIndex);
    }

    // The shop before the level, opened by the loading screen as the map opens it.
    GGameShopScene* openShop(int32_t levelIndex) {
        CProfileParameters& player = game().player();
        const int32_t first = GLevelNumbering::levelAt(GLevelNumbering::actOf(levelIndex), 1);
        for (int32_t level = first; level < levelIndex; ++level)
            player.setString(CString("Level").append(level).append("Stats"),
                             CString().append(earnedOn(level)).append(";60000;10"));
        if (!harness->openLoadingScreen(levelIndex, GetParam().difficulty))
            return nullptr;
        for (int32_t frame = 0; frame < 1500 && !front()->isKindOf(GGameShopScene::kTypeId);
             ++frame)
            wait(1);
        if (!front()->isKindOf(GGameShopScene::kTypeId))
            return nullptr;
        pointAway();
        return static_cast<GGameShopScene*>(front());
    }

    // Every location and staff member whose slot holds something built stands in the club.
    void expectBuiltObjectsDrawn(GGameShopScene& shop, const std::string& where) {
        GGameLevelScene& level = *shop.getLevel();
        std::vector<GObjectNode*> objects;
        for (const CRefPointer<GLocationNode>& location : level.getLocations())
            objects.push_back(location.get());
        for (const GObjectRef<GStaffNode>& member : level.getStaff()) {
            if (member)
                objects.push_back(member.get());
        }
        for (GObjectNode* object : objects) {
            const GUpgradeItem* current = nullptr;
            const GUpgradeItem* next = nullptr;
            if (!shop.getCatalog()->getCurrentAndNext(object->getName(), current, next) ||
                current->type == CNameId())
                continue;
            EXPECT_FALSE(drawingOf(*object).empty())
                << where << ": " << textOf(object->getName()) << " holds " << textOf(current->type)
                << " but the shop draws nothing there";
        }
    }

    // Each line of the hint's text lies within the text's field.
    static void expectFits(BaseNode& hint, const char* part, const std::string& where) {
        BaseNode* found = hint.findChild(CNameId(CString(part)), 1);
        ASSERT_TRUE(found != nullptr && found->isKindOf(TextNode::kTypeId)) << part;
        const auto& text = static_cast<const TextNode&>(*found);
        drawnRects(hint);
        const CRect field = boundsRect(text, hint);
        for (const CRect& line : lineRects(text, hint)) {
            EXPECT_TRUE(line.left >= field.left - 1 && line.right <= field.right + 1 &&
                        line.top >= field.top - 1 && line.bottom <= field.bottom + 1)
                << where << ": the hint's " << part << " \"" << narrow(text.getShownText())
                << "\" has a line at " << describe(line) << " out of its box " << describe(field);
        }
    }

    // The element that shows the item, the strip scrolled on to it as a player does; none
    // when it does not come.
    static BaseNode* showItem(GShopListNode& strip, int32_t item) {
        ControlNode* root = strip.getTemplateRoot();
        BaseNode* next =
            root != nullptr ? root->findChild(CNameId(CString("NextButton")), 0) : nullptr;
        for (int32_t press = 0; press <= strip.getItemCount(); ++press) {
            BaseNode* element = strip.getElement(strip.elementIndexOfItem(item));
            if (element != nullptr && element->isVisible())
                return element;
            if (next == nullptr)
                return nullptr;
            screen_input::press(game(), *next);
            wait(20);
        }
        return nullptr;
    }

    // Each offer of the strip pointed at in turn.
    void pointAtEveryOffer(GGameShopScene& shop, const std::string& where) {
        GShopListNode& strip = *shop.getItemsList();
        BaseNode& hint = *shop.findChild(CNameId(CString("HintNode")), 0);
        for (int32_t item = 0; item < strip.getItemCount(); ++item) {
            BaseNode* element = showItem(strip, item);
            ASSERT_NE(element, nullptr) << where << " item " << item;
            pointTo(screen_input::centreOf(*element));
            wait(20);
            const GShopOffer& offer = *shop.getOffers()[uint32_t(item)];
            const std::string what = where + ", " + textOf(offer.next->type) + " pointed at";
            EXPECT_EQ(shop.getPreviewedOffer(), item) << what;
            EXPECT_TRUE(hint.isVisible()) << what;
            expectFits(hint, "Title", what);
            expectFits(hint, "Text", what);
            if (offer.object) {
                EXPECT_FALSE(drawingOf(*offer.object).empty())
                    << what << ": nothing is drawn at " << textOf(offer.object->getName());
            }
            pointAway();
        }
    }

    // The strip's first offer not tried before, bought with a click, and what it brought
    // checked. False when none is left.
    bool buyAnOffer(GGameShopScene& shop, const std::string& where,
                    std::vector<const GUpgradeItem*>& tried, int32_t& spent) {
        GShopListNode& strip = *shop.getItemsList();
        int32_t item = 0;
        while (item < strip.getItemCount() &&
               std::find(tried.begin(), tried.end(), shop.getOffers()[uint32_t(item)]->next) !=
                   tried.end())
            ++item;
        if (item == strip.getItemCount())
            return false;
        const CRefPointer<GShopOffer> offer =
            CRefPointer<GShopOffer>::share(shop.getOffers()[uint32_t(item)].get());
        const GUpgradeItem& bought = *offer->next;
        tried.push_back(&bought);
        const CNameId slot = bought.name;
        const std::string what = where + ", " + textOf(slot) + " to " + textOf(bought.type);
        BaseNode* element = showItem(strip, item);
        EXPECT_NE(element, nullptr) << what;
        if (element == nullptr)
            return false;
        pointAway();
        BaseNode* text = element->findChild(CNameId(CString("Text")), 1);
        const int32_t shownPrice =
            text != nullptr && text->isKindOf(TextNode::kTypeId)
                ? dollarsIn(narrow(static_cast<const TextNode*>(text)->getShownText()))
                : -1;
        BaseNode* place = offer->object ? offer->object.get() : shop.getLevel()->getBackground();
        const Drawing before = drawingOf(*place);
        const int32_t money = shop.getMoney();

        screen_input::press(game(), *element);
        wait(10);
        pointAway();

        EXPECT_EQ(shownPrice, bought.price) << what;
        EXPECT_EQ(money - shop.getMoney(), shownPrice) << what << ": the money taken";
        const GUpgradeItem* current = nullptr;
        const GUpgradeItem* next = nullptr;
        shop.getCatalog()->getCurrentAndNext(slot, current, next);
        EXPECT_EQ(current, &bought)
            << what << ": the slot holds "
            << (current != nullptr ? textOf(current->type) : "nothing") << " of $"
            << (current != nullptr ? current->price : 0) << " after buying";
        if (GStaffNode* member = asGStaffNode(offer->object.get())) {
            EXPECT_EQ(member->getConfig() != nullptr ? member->getConfig()->name : CNameId(),
                      bought.type)
                << what;
        } else {
            EXPECT_TRUE(drawingOf(*place) != before) << what << ": nothing changed at its place";
        }
        for (const CRefPointer<GShopOffer>& left : shop.getOffers())
            EXPECT_FALSE(left->next->name == slot && left->current != &bought)
                << what << ": the strip still offers " << textOf(left->next->type) << " for $"
                << left->next->price;
        spent += money - shop.getMoney();
        return true;
    }

    static inline std::unique_ptr<LevelHarness> harness;
};

TEST_P(ShopEveryOfferTest, EveryOfferShowsFitsAndTakesEffectForItsPrice) {
    const ShopCase& c = GetParam();
    const int32_t first = GLevelNumbering::levelAt(c.act, 1);
    int32_t spent = 0;
    for (int32_t place = 2; place <= GLevelNumbering::placesIn(c.act); ++place) {
        const int32_t levelIndex = first + place - 1;
        if (levelIndex < 3)
            continue;
        const std::string where = std::to_string(c.act + 1) + "." + std::to_string(place) +
                                  (c.difficulty != 0 ? " Easy" : " Hard");
        GGameShopScene* shop = openShop(levelIndex);
        ASSERT_NE(shop, nullptr) << where;
        const CRefPointer<GGameShopScene> held = CRefPointer<GGameShopScene>::share(shop);
        EXPECT_EQ(shop->getMoney(), earnedBefore(levelIndex) - spent) << where;
        expectBuiltObjectsDrawn(*shop, where);
        pointAtEveryOffer(*shop, where);
        std::vector<const GUpgradeItem*> tried;
        while (buyAnOffer(*shop, where, tried, spent)) {
        }
        expectBuiltObjectsDrawn(*shop, where + " after buying");
        // Continue stores what was bought for the next level's shop.
        BaseNode* next = shop->findChild(CNameId(CString("ContinueButton")), 0);
        ASSERT_NE(next, nullptr);
        screen_input::press(game(), *next);
        for (int32_t frame = 0; frame < 500 && front() == shop; ++frame)
            wait(1);
        ASSERT_NE(front(), shop) << where << ": Continue leaves the shop";
    }
}

INSTANTIATE_TEST_SUITE_P(Act1, ShopEveryOfferTest,
                         ::testing::Values(ShopCase{0, 0}, ShopCase{0, 1}), caseName);
INSTANTIATE_TEST_SUITE_P(Act2, ShopEveryOfferTest,
                         ::testing::Values(ShopCase{1, 0}, ShopCase{1, 1}), caseName);
INSTANTIATE_TEST_SUITE_P(Act3, ShopEveryOfferTest,
                         ::testing::Values(ShopCase{2, 0}, ShopCase{2, 1}), caseName);
INSTANTIATE_TEST_SUITE_P(Act4, ShopEveryOfferTest,
                         ::testing::Values(ShopCase{3, 0}, ShopCase{3, 1}), caseName);

} // namespace
