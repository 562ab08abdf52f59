/*
 * Keeps the books of each act's shops. noteEarned records each level's earnings. arrive checks the
 * money shown against the act's earnings less its earlier spending, and checks that earlier
 * purchases still stand in the club. noteBought checks each purchase's price and the one upgrade
 * it must change, and leave closes the shop's line in m_lines. arrive must come first, since the
 * others work on the level and catalog it holds, and leave drops them.
 */
#include "tools/journey/ShopLedger.h"

#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "game/screens/GameShopScene.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/JourneyPlaces.h"

namespace {

// Groups digits from the right: -1234567 gives "1,234,567" after commas at positions 4 and 1, then
// "-$1,234,567".
std::string dollars(int64_t amount) {
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return (amount < 0 ? "-$" : "$") + digits;
}

std::string nameOf(CNameId name) {
    // An empty name prints as "nothing".
    return name != CNameId() ? name.toString().c_str() : "nothing";
}

} // namespace

ShopLedger::ShopLedger(JourneyLog& log) : m_log(log) {}

void ShopLedger::noteEarned(int32_t levelIndex, int32_t money) {
    m_earned[levelIndex] = money;
}

void ShopLedger::arrive(GGameShopScene& shop) {
    // The level is shared rather than borrowed, so it stays held until leave.
    m_level = CRefPointer<GGameLevelScene>::share(shop.getLevel());
    m_catalog = shop.getCatalog();
    // A shop with no level config counts as level 0.
    m_levelIndex =
        m_level && m_level->getLevelConfig() != nullptr ? m_level->getLevelConfig()->levelIndex : 0;
    // A return to the same level's shop starts its Visit again, so its earlier purchases drop out
    // of the act's sums.
    m_visits[m_levelIndex] = Visit();
    int64_t earned = 0;
    int64_t spent = 0;
    // The latest type bought for each slot in the act's earlier shops.
    std::map<CNameId, CNameId> bought;
    // Sums cover the act's levels from its first up to, but not including, this one; a level never
    // noted or never shopped adds zero.
    const int32_t first = GLevelNumbering::levelAt(GLevelNumbering::actOf(m_levelIndex), 1);
    for (int32_t level = first; level < m_levelIndex; ++level) {
        earned += m_earned.count(level) != 0 ? m_earned[level] : 0;
        const Visit& visit = m_visits[level];
        spent += visit.spent;
        // Later levels overwrite earlier ones, so each slot keeps its latest purchase.
        for (const Purchase& purchase : visit.bought)
            bought[purchase.slot] = purchase.type;
    }
    const int32_t shown = shop.getMoney();
    m_boughtHere.clear();
    m_lines.push_back(journey_places::levelName(m_levelIndex) + ": " + dollars(earned) +
                      " earned in the act, " + dollars(spent) + " spent before, " + dollars(shown) +
                      " shown");
    // $8,000 earned before this level and $2,500 spent must show $5,500.
    if (shown != earned - spent)
        fault("the shop shows " + dollars(shown) + " of the act's " + dollars(earned) +
              " earned less " + dollars(spent) + " spent");
    for (const auto& [slot, type] : bought) {
        if (!stands(slot, type))
            fault(nameOf(type) + ", bought in this act for " + nameOf(slot) +
                  ", is not in the club");
    }
    // The items before any purchase here, kept for noteBought to compare against.
    m_before = currentItems();
}

void ShopLedger::noteBought(int32_t price, int32_t moneyBefore, int32_t moneyAfter) {
    const std::string offer = "an offer of " + dollars(price);
    // The money taken must equal the price: a $1,200 offer from $5,000 must leave $3,800.
    if (moneyAfter != moneyBefore - price)
        fault(offer + " took " + dollars(moneyBefore - moneyAfter));
    const std::map<CNameId, const GUpgradeItem*> after = currentItems();
    std::vector<const GUpgradeItem*> moved;
    // A slot counts as moved when it is new or its current item differs; slots that left the
    // catalog are not counted.
    for (const auto& [slot, item] : after) {
        const auto before = m_before.find(slot);
        if (before == m_before.end() || before->second != item)
            moved.push_back(item);
    }
    // Updated so that the next purchase in the same shop is compared with this one's result.
    m_before = after;
    if (moved.size() != 1) {
        fault(offer + " changed " + std::to_string(moved.size()) +
              " of the level's upgrades where it must bring one into the club");
    } else if (moved[0]->price != price) {
        fault(offer + " brought " + nameOf(moved[0]->type) + " of " + dollars(moved[0]->price));
    } else if (!stands(moved[0]->name, moved[0]->type)) {
        fault(nameOf(moved[0]->type) + ", bought for " + nameOf(moved[0]->name) +
              ", is not in the club");
    }
    Visit& visit = m_visits[m_levelIndex];
    // Spending records the money actually taken, not the price, so the next arrive sums what the
    // shop itself deducted.
    visit.spent += moneyBefore - moneyAfter;
    // A purchase that moved no slot or several slots adds nothing to the act's bought list.
    if (moved.size() == 1)
        visit.bought.push_back({moved[0]->name, moved[0]->type});
    m_boughtHere += (m_boughtHere.empty() ? "; bought " : ", ") +
                    (moved.size() == 1 ? nameOf(moved[0]->type) : std::string("nothing")) +
                    " for " + dollars(moneyBefore - moneyAfter);
}

void ShopLedger::leave() {
    // Does nothing before an arrive or after a leave has already run.
    if (m_lines.empty() || !m_level)
        return;
    m_lines.back() += m_boughtHere.empty() ? "; bought nothing" : m_boughtHere;
    m_level = nullptr;
    m_catalog = nullptr;
}

std::map<CNameId, const GUpgradeItem*> ShopLedger::currentItems() const {
    std::map<CNameId, const GUpgradeItem*> items;
    if (m_catalog == nullptr)
        return items;
    for (const auto& slot : m_catalog->getSlots()) {
        const GUpgradeItem* current = nullptr;
        const GUpgradeItem* next = nullptr;
        // Only slots for which getCurrentAndNext succeeds are listed, each with its current item.
        if (m_catalog->getCurrentAndNext(slot.key, current, next))
            items[slot.key] = current;
    }
    return items;
}

// A location of the slot's name shows the type, a staff member of the slot's name serves as it,
// or a shown piece of the background has the type's look.
bool ShopLedger::stands(CNameId slot, CNameId type) const {
    if (!m_level)
        return false;
    for (const CRefPointer<GLocationNode>& location : m_level->getLocations()) {
        // The first location with the slot's name decides: it stands only when visible and made
        // from the type's template.
        if (location->getName() == slot)
            return location->isVisible() && location->getTemplateName() == type;
    }
    for (const GObjectRef<GStaffNode>& member : m_level->getStaff()) {
        // Otherwise the first staff member with that name decides by its config's name, and null
        // references are skipped.
        if (member && member->getName() == slot)
            return member->getConfig() != nullptr && member->getConfig()->name == type;
    }
    const BaseNode* background = m_level->getBackground();
    // Only when no location or staff member has the name: any shown background piece with a state
    // of the type's name counts, whatever the slot.
    for (uint32_t i = 0; background != nullptr && i < background->getChildCount(); ++i) {
        const BaseNode* piece = background->getChild(i);
        if (piece->isVisible() && piece->findState(type) != nullptr)
            return true;
    }
    return false;
}

// Every ledger fault is logged under the shop screen's type.
void ShopLedger::fault(const std::string& what) {
    m_log.fault("GGameShopScene", what);
}
