/*
 * Works out how much money the player may spend in the shop and builds the sorted strip of upgrade
 * offers, one offer per object, hero, staff member or environment slot with a next upgrade.
 * computeMoney derives m_money from the saved stats of the act's earlier levels minus what the
 * catalog's current upgrades cost. refreshShopState dims the level's objects, puts them into shop
 * mode and then calls rebuildOffers. rebuildOffers runs collectOffers, which builds and sorts
 * m_builtOffers, and then findNewOffers, which swaps that list into m_previousOffers. The strip's
 * items are then filled from m_previousOffers in order, so an item index is also an index into
 * that array.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/ICursorControl.h"
#include "engine/io/ContentManager.h"
#include "engine/io/ProfileParameters.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/MoneyText.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "game/screens/GameShopScene.h"
#include "game/widgets/FigureText.h"
#include "game/widgets/SceneChildren.h"
#include "game/widgets/ShopListNode.h"

namespace {

// Offers a window of the strip shows.
constexpr int32_t kShownItems = 6;
// Tint for objects and background pieces that are not being previewed; preview code elsewhere
// relights them with full white.
constexpr uint32_t kDimmed = 0xFF888888;

// The first number of a stats line ("money;time;hearts"): a '-' or a digit starts it, anything
// else before it is passed over; a value past 32 bits stops at the nearest bound.
int64_t firstNumber(const CString& text) {
    // For "120;45;3" the scan stops at '1' at once and the result is 120; with no digit or '-' at
    // all it reaches the terminator and returns 0.
    const char* c = text.c_str();
    while (*c != 0 && *c != '-' && (*c < '0' || *c > '9'))
        ++c;
    const bool negative = *c == '-';
    if (negative)
        ++c;
    // Capping at 2^31 on every step stops the product from overflowing however many digits follow;
    // "-9999999999" ends at -2^31, which the clamp keeps.
    int64_t value = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
        value = std::min<int64_t>(value * 10 + (*c - '0'), int64_t(1) << 31);
    value = negative ? -value : value;
    return std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
}

} // namespace

// Recomputed from saved data rather than kept running, so the shop's money is always earnings
// minus the catalog's current upgrades.
void GGameShopScene::computeMoney() {
    const int32_t level = levelIndex();
    // Sums the levels from the one levelAt gives for position 1 of this level's act up to, but not
    // including, the current level; on that first level the loop does not run and nothing is
    // earned.
    const int32_t first = GLevelNumbering::levelAt(GLevelNumbering::actOf(level), 1);
    int64_t earned = 0;
    if (CProfileParameters* active = currentPlayer()) {
        for (int32_t i = first; i < level; ++i)
            earned += firstNumber(active->getString(CString("Level").append(i).append("Stats")));
    }
    // Spending comes from the catalog's current upgrades: earnings of 120 and 80 with 150 in
    // current upgrades leave 50 to spend.
    const int64_t spent = m_catalog ? m_catalog->sumOfCurrent() : 0;
    // Never negative: free upgrades or missing stats that give earnings below spending show 0
    // money.
    m_money = int32_t(std::clamp<int64_t>(earned - spent, 0, std::numeric_limits<int32_t>::max()));
}

// Keeps the money figure and the all-bought label in step after each purchase.
void GGameShopScene::updateMoneyText() {
    showFigure(m_moneyText, formatMoneyText(m_money));
    updateBoughtText();
}

// Shown once nothing is left to buy at this level.
void GGameShopScene::updateBoughtText() {
    if (m_boughtText != nullptr)
        m_boughtText->setVisible(!m_catalog || !m_catalog->hasNextUpToLevel(levelIndex()));
}

// Hands the object its current upgrade and, only when it is on sale, the next one; a slot the
// catalog does not know leaves the object's shop mode as it was.
void GGameShopScene::updateObjectShopMode(GObjectNode& object) {
    const GUpgradeItem* current = nullptr;
    const GUpgradeItem* next = nullptr;
    if (!m_catalog || !m_catalog->getCurrentAndNext(object.getName(), current, next))
        return;
    // An object that is not there yet is sold only as a strip offer.
    const bool onSale =
        current->type != CNameId() && next != nullptr && next->level <= levelIndex();
    object.setShopMode(true, m_money, current, onSale ? next : nullptr);
}

// withObjects is false after a required purchase, which skips the re-tinting, the object setup and
// the free-location queue but still refreshes the labels, the continue button and the strip.
void GGameShopScene::refreshShopState(bool withObjects) {
    BaseNode* background = m_level ? m_level->getBackground() : nullptr;
    if (withObjects && m_level) {
        if (background != nullptr) {
            // Dims every background child; pieces already owned or being previewed are relit when
            // a preview shows them.
            for (uint32_t i = 0; i < background->getChildCount(); ++i)
                background->getChild(i)->setTintColor(CColor(kDimmed));
        }
        for (const CRefPointer<GLocationNode>& location : m_level->getLocations()) {
            location->setTintColor(CColor(kDimmed));
            updateObjectShopMode(*location);
        }
        for (const GObjectRef<GStaffNode>& member : m_level->getStaff()) {
            if (member) {
                member->setTintColor(CColor(kDimmed));
                updateObjectShopMode(*member.get());
            }
        }
        if (GHeroNode* hero = m_level->getHero()) {
            hero->setTintColor(CColor(kDimmed));
            updateObjectShopMode(*hero);
        }
        // Sandwich2 is cached for the preview code, which shows it while a second or third
        // sandwich machine is previewed.
        m_sandwich2 = findChildOf(background, "Sandwich2");
        if (m_sandwich2 != nullptr)
            m_sandwich2->setVisible(ownsTypedUpgrade(nameOf("SandwichMachine")));
    }
    // Dance pads are laid out after locations have their shop upgrades set, since the location
    // upgrades can change what is placed.
    if (m_level)
        m_level->layoutDancePads();
    updateBoughtText();
    if (m_continueButton != nullptr)
        m_continueButton->setEnabled(true);
    if (withObjects && m_level)
        queueFreeLocations();
    // Must come last so the strip is built from the catalog state set up above.
    rebuildOffers();
}

// A location given for free at this level opens with its tutorial when the level starts.
void GGameShopScene::queueFreeLocations() {
    // Relies on the caller having checked m_level; only refreshShopState calls this, and only with
    // a level.
    for (const CRefPointer<GLocationNode>& location : m_level->getLocations()) {
        const GUpgradeItem* current = nullptr;
        const GUpgradeItem* next = nullptr;
        if (m_catalog && m_catalog->getCurrentAndNext(location->getName(), current, next) &&
            current->level == levelIndex() && current->price == 0)
            m_level->queueNewlyOpened(current->type);
    }
}

// True once the slot's current upgrade has a type, which means the thing the slot stands for is
// there.
bool GGameShopScene::ownsTypedUpgrade(CNameId slot) const {
    const GUpgradeItem* current = nullptr;
    const GUpgradeItem* next = nullptr;
    return m_catalog && m_catalog->getCurrentAndNext(slot, current, next) &&
           current->type != CNameId();
}

// Gives no offer when the slot has no next upgrade or that upgrade belongs to a later level.
CRefPointer<GShopOffer> GGameShopScene::makeOffer(CNameId slot, GObjectNode* object) const {
    const GUpgradeItem* current = nullptr;
    const GUpgradeItem* next = nullptr;
    if (!m_catalog || !m_catalog->getCurrentAndNext(slot, current, next) || next == nullptr ||
        next->level > levelIndex())
        return nullptr;
    // The masseur and the trainer come only with their table and their fitness place.
    static const CNameId kMasseur = nameOf("Masseur");
    static const CNameId kTable = nameOf("MassageTable1");
    static const CNameId kFitness = nameOf("Fitness");
    static const CNameId kFitnessPlace = nameOf("FitnessPlace1");
    // The gate applies only to a first purchase: current is untyped and next is typed.
    if (current->type == CNameId() && next->type != CNameId()) {
        if (slot == kMasseur && !ownsTypedUpgrade(kTable))
            return nullptr;
        if (slot == kFitness && !ownsTypedUpgrade(kFitnessPlace))
            return nullptr;
    }
    // An offer the strip shows already stands for itself again.
    for (const CRefPointer<GShopOffer>& shown : m_previousOffers) {
        // Returning the very same offer lets fillItem see its data pointer unchanged and skip
        // rebuilding the item's look and icon.
        if (shown->current == current && shown->next == next && shown->object.get() == object)
            return shown;
    }
    return CRefPointer<GShopOffer>(new GShopOffer(current, next, object));
}

// Recommended once the current level reaches the upgrade's recommendedLevel; for example level 4
// with recommendedLevel 3 is recommended.
bool GGameShopScene::isRecommended(const GShopOffer& offer) const {
    return levelIndex() >= offer.next->recommendedLevel;
}

// Recommended first, then those with an object, then the dearest; equal offers keep the order
// in which they were built.
bool GGameShopScene::goesBefore(const GShopOffer& left, const GShopOffer& right) const {
    // A recommended 50 comes before a not recommended 300; with both recommended, an object offer
    // at 50 comes before an environment offer at 300; with both kind and recommendation equal, 300
    // comes before 50.
    const bool leftRecommended = isRecommended(left);
    if (leftRecommended != isRecommended(right))
        return leftRecommended;
    if (bool(left.object) != bool(right.object))
        return bool(left.object);
    return left.next->price > right.next->price;
}

void GGameShopScene::collectOffers() {
    // Offers left over from the previous build were swapped here by findNewOffers and are dropped
    // now.
    m_builtOffers.truncate(0);
    auto add = [this](CNameId slot, GObjectNode* object) {
        if (CRefPointer<GShopOffer> offer = makeOffer(slot, object))
            m_builtOffers.append(std::move(offer));
    };
    // Build order staff, hero, locations, environment slots is the order that equal offers keep
    // after sorting.
    for (const GObjectRef<GStaffNode>& member : m_level->getStaff()) {
        if (member)
            add(member->getName(), member.get());
    }
    if (GHeroNode* hero = m_level->getHero())
        add(hero->getName(), hero);
    for (const CRefPointer<GLocationNode>& location : m_level->getLocations())
        add(location->getName(), location.get());
    // Environment offers carry no object, which later selects their icon path, item look and
    // purchase path.
    for (CNameId slot : environmentSlots())
        add(slot, nullptr);
    // Insertion keeps equal offers in place and needs no buffer.
    for (uint32_t i = 1; i < m_builtOffers.size(); ++i) {
        // goesBefore is strict, so an item only moves past ones it must precede and ties never
        // swap; with [a 100, b 300] and price ordering, b moves to index 0.
        CRefPointer<GShopOffer> moving = std::move(m_builtOffers[i]);
        uint32_t j = i;
        for (; j > 0 && goesBefore(*moving, *m_builtOffers[j - 1]); --j)
            m_builtOffers[j] = std::move(m_builtOffers[j - 1]);
        m_builtOffers[j] = std::move(moving);
    }
}

// An offer is new unless a previous offer was for the same object (offers without one are all
// alike); each previous offer answers for one new offer at most.
void GGameShopScene::findNewOffers() {
    // Raw pointers stay valid because m_previousOffers still owns those offers until the swap at
    // the end.
    m_unmatchedOffers.truncate(0);
    for (const CRefPointer<GShopOffer>& previous : m_previousOffers)
        m_unmatchedOffers.append(previous.get());
    m_newOffers.truncate(0);
    for (uint32_t i = 0; i < m_builtOffers.size(); ++i) {
        const GObjectNode* object = m_builtOffers[i]->object.get();
        // Linear search for a previous offer with the same object pointer; for environment offers
        // the pointer is null, so any unmatched environment offer matches.
        uint32_t match = 0;
        while (match < m_unmatchedOffers.size() && m_unmatchedOffers[match]->object.get() != object)
            ++match;
        // No match: the index into the new list is kept so rebuildOffers can play Grow on that
        // item.
        if (match == m_unmatchedOffers.size()) {
            m_newOffers.append(i);
            continue;
        }
        // Swap-and-pop removal; order of unmatched offers does not matter.
        m_unmatchedOffers[match] = m_unmatchedOffers[m_unmatchedOffers.size() - 1];
        m_unmatchedOffers.eraseAt(m_unmatchedOffers.size() - 1);
    }
    // After the swap m_previousOffers is the list now shown, and makeOffer and offerAt read it.
    std::swap(m_previousOffers, m_builtOffers);
}

CStringW GGameShopScene::iconPath(const GShopOffer& offer) const {
    // For example an environment offer whose next type is X, with setting index 2, gives
    // ".../ShopIcons/S2X.png"; DancePad1 gives ".../ShopIcons/DancePad1_s2.png".
    CStringW path(u"scenes/images/GameMenu/ShopIcons/");
    const CString& type = offer.next->type.toString();
    if (!offer.object)
        path.append(u"S").append(settingIndex()).append(type.c_str());
    else if (type == "DancePad1")
        path.append(type.c_str()).append(u"_s").append(settingIndex());
    else
        path.append(type.c_str());
    return path.append(u".png");
}

void GGameShopScene::fillItem(int32_t index, GShopOffer& offer) {
    // Indexed by [has object][recommended], so an environment offer that is recommended takes
    // Shop_Item1RButton.
    static const CNameId kLooks[2][2] = {
        {nameOf("Shop_Item1Button"), nameOf("Shop_Item1RButton")},
        {nameOf("Shop_Item2Button"), nameOf("Shop_Item2RButton")},
    };
    GShopListNode& list = *m_itemsList;
    // Affordability is updated every time, because the money may have changed even when the offer
    // is the same.
    list.setItemEnabled(index, m_money >= offer.next->price);
    // The item still holds this offer, so its look, price and icon are already right.
    if (list.getItemData(index) == &offer)
        return;
    list.setItemTemplate(index, kLooks[bool(offer.object)][isRecommended(offer)]);
    list.setItemText(index, 0, formatMoneyText(offer.next->price));
    const CRefPointer<CContent> icon =
        theGame->getContentManager()->loadAtlasTexture(iconPath(offer), true);
    list.setItemImage(index, 0, static_cast<CAtlasTexture*>(icon.get()));
    // The offer's address is what offerAt later reads back.
    list.setItemData(index, &offer);
}

void GGameShopScene::rebuildOffers() {
    if (m_itemsList == nullptr || !m_level)
        return;
    GShopListNode& list = *m_itemsList;
    // The strip's scroll position is kept across the rebuild.
    int32_t top = list.getTopItem();
    const int32_t oldCount = list.getItemCount();
    collectOffers();
    findNewOffers();
    // Strip items map one to one onto m_previousOffers.
    const int32_t count = int32_t(m_previousOffers.size());
    // The top item's refresh below shows the items; a count that stays needs no refresh of its
    // own.
    if (count != oldCount)
        list.setItemsCount(count);
    // Filled after the count is set, so each index names an existing item.
    for (int32_t i = 0; i < count; ++i)
        fillItem(i, *m_previousOffers[uint32_t(i)]);
    // A strip that shortened near its end keeps showing a full window.
    if (top + kShownItems >= count && m_offerBeingBought < top)
        top -= oldCount - count;
    // For example with 10 items before, 9 after and top 4, the window 4..9 would pass the end: top
    // becomes 3 and shows items 3..8.
    list.setTopItem(top);
    static const CNameId kGrow = nameOf("Grow");
    // Indices from findNewOffers are positions in the rebuilt list.
    for (uint32_t index : m_newOffers) {
        if (BaseNode* element = list.getElement(list.elementIndexOfItem(int32_t(index))))
            element->setState(kGrow, nullptr, CNameId());
    }
    // Items may have moved under a still pointer, so hover is recomputed.
    followCursor();
}

// Hover states follow the strip that changed under the pointer.
void GGameShopScene::followCursor() {
    // Without a scene manager or cursor control no move is posted and hover stays as it was.
    SceneManager* manager = getSceneManager();
    CEngine* found = getEngine();
    ICursorControl* cursor = found != nullptr ? found->getCursorControl() : nullptr;
    if (manager == nullptr || cursor == nullptr)
        return;
    const ICursorControl::Point point = cursor->getPosition();
    // A synthetic mouse move at the current position makes controls rerun their hover checks,
    // children first.
    manager->postEvent(manager, RouteChildrenThenSelf,
                       *CRefPointer<CEvent>(new CEventInputMouseMove(point.x, point.y)));
}
