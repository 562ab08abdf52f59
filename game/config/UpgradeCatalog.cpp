/*
 * Builds a setting's upgrade slots from its levels. load replaces the levels. applyLevel then
 * groups every level's upgrades by slot name, stores running prices, numbers positions, restores
 * bought types from the profile and advances free upgrades. Slots hold level, group and index
 * triples that item() resolves into m_levels, so a reload must empty them. The queries read each
 * slot's current index.
 */
#include "game/config/UpgradeCatalog.h"

#include <climits>

#include "engine/core/Properties.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

namespace {

// Clamps a 64-bit total into int32 so that large prices stick at INT_MAX instead of wrapping.
int32_t saturatedSum(int64_t sum) {
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : int32_t(sum));
}

} // namespace

bool UpgradeCatalog::loadFile(IVirtualFileSystem& fileSystem, int32_t settingIndex,
                              const CProperties& profile) {
    CStringW name(u"levels/setting");
    name.append(settingIndex);
    // For setting 2 with easy difficulty, this gives "levels/setting2/UpgradesEasy.xml".
    name.append(profile.getInt("PlayerDifficulty") != 0 ? u"/UpgradesEasy.xml" : u"/Upgrades.xml");
    const CRefPointer<CXmlTextReader> reader = fileSystem.openXmlReader(name);
    if (!reader)
        return false;
    load(*reader);
    return true;
}

void UpgradeCatalog::load(CXmlTextReader& reader) {
    // The slots hold indices into the old levels, so they are emptied with them.
    m_slots.clear();
    m_levels.clear();
    // Stops at the "Upgrades" end tag or at the end of the stream; other elements between levels
    // are skipped.
    while (reader.readNext()) {
        if (isEndElement(reader, u"Upgrades"))
            return;
        if (!isElement(reader, u"Level"))
            continue;
        GUpgradeLevel level;
        level.load(reader);
        m_levels.append(std::move(level));
    }
}

void UpgradeCatalog::applyLevel(int32_t level, const CString& prefix, const CProperties* profile) {
    m_slots.clear();
    // Every level is added, whatever the given level; that level only limits the free advance at
    // the end.
    for (uint32_t i = 0; i < m_levels.size(); ++i) {
        for (uint32_t group = 0; group < GUpgradeLevel::kGroupCount; ++group)
            addToSlots(i, GUpgradeLevel::Group(group));
    }
    // Numbering follows all adding, because a slot's first upgrade is known only when its list is
    // complete.
    numberSlots();
    // Every slot is rebuilt with currentIndex 0, so bought types must be applied again from the
    // profile after each rebuild.
    for (uint32_t group = 0; group < GUpgradeLevel::kGroupCount && profile != nullptr; ++group) {
        const CString key = prefix + CString(getUpgradeGroupName(GUpgradeLevel::Group(group)));
        applyBoughtPairs(profile->getString(key));
    }
    advanceFreeUpgrades(level);
}

void UpgradeCatalog::setCurrentByName(CNameId slot, CNameId type) {
    GUpgradeSlot& entry = m_slots[slot];
    const int32_t index = indexOfType(entry, type);
    if (index >= 0)
        entry.currentIndex = index;
}

const GUpgradeItem* UpgradeCatalog::findByType(CNameId slot, CNameId type) const {
    const auto found = m_slots.find(slot);
    if (found == m_slots.end())
        return nullptr;
    const int32_t index = indexOfType(found->value, type);
    return index >= 0 ? &item(found->value.items[uint32_t(index)]) : nullptr;
}

int32_t UpgradeCatalog::indexOfType(const GUpgradeSlot& slot, CNameId type) const {
    static const CNameId none(CString("None"));
    // "None" matches the upgrade whose Type attribute is empty.
    const CNameId wanted = type == none ? CNameId() : type;
    for (uint32_t i = 0; i < slot.items.size(); ++i) {
        if (item(slot.items[i]).type == wanted)
            return int32_t(i);
    }
    return -1;
}

bool UpgradeCatalog::getCurrentAndNext(CNameId slot, const GUpgradeItem*& current,
                                       const GUpgradeItem*& next) const {
    current = nullptr;
    next = nullptr;
    const auto found = m_slots.find(slot);
    if (found == m_slots.end())
        return false;
    const GUpgradeSlot& entry = found->value;
    const uint32_t index = uint32_t(entry.currentIndex);
    if (index >= entry.items.size())
        return false;
    current = &item(entry.items[index]);
    if (index + 1 < entry.items.size())
        next = &item(entry.items[index + 1]);
    return true;
}

bool UpgradeCatalog::hasNextUpToLevel(int32_t level) const {
    for (const auto& slot : m_slots) {
        const CArray<GUpgradeItemRef>& items = slot.value.items;
        for (uint32_t i = uint32_t(slot.value.currentIndex) + 1; i < items.size(); ++i) {
            if (item(items[i]).level <= level)
                return true;
        }
    }
    return false;
}

int32_t UpgradeCatalog::sumOfCurrent() const {
    int64_t sum = 0;
    for (const auto& slot : m_slots) {
        const uint32_t index = uint32_t(slot.value.currentIndex);
        if (index < slot.value.items.size())
            sum += item(slot.value.items[index]).cumulativePrice;
    }
    return saturatedSum(sum);
}

// A slot's running price sums the prices of the slots added before it, level by level: prices 100,
// 0 and 250 give 100, 100 and 350.
void UpgradeCatalog::addToSlots(uint32_t level, GUpgradeLevel::Group group) {
    CArray<GUpgradeItem>& items = m_levels[level].groups[group];
    for (uint32_t i = 0; i < items.size(); ++i) {
        GUpgradeSlot& slot = m_slots[items[i].name];
        const int32_t before =
            slot.items.size() > 0 ? item(slot.items[slot.items.size() - 1]).cumulativePrice : 0;
        items[i].cumulativePrice = saturatedSum(int64_t(items[i].price) + before);
        slot.items.append({level, group, i});
    }
}

void UpgradeCatalog::numberSlots() {
    for (auto& slot : m_slots) {
        const CArray<GUpgradeItemRef>& items = slot.value.items;
        // Each slot here came from addToSlots and holds at least one upgrade. A typed first
        // upgrade numbers 1, 2, 3; an untyped first numbers 0, 1, 2.
        const int32_t first = item(items[0]).type != CNameId() ? 1 : 0;
        for (uint32_t i = 0; i < items.size(); ++i)
            item(items[i]).position = int32_t(i) + first;
    }
}

// Pairs of a slot and the type of its bought upgrade; a last name without a partner is ignored.
void UpgradeCatalog::applyBoughtPairs(const CString& text) {
    // "Bar Deluxe Pool None" makes Deluxe current at Bar and the untyped upgrade current at Pool.
    const CArray<CNameId> names = splitNameIds(text.c_str(), true);
    for (uint32_t i = 0; i + 1 < names.size(); i += 2)
        setCurrentByName(names[i], names[i + 1]);
}

// Free upgrades become current by themselves once their level is reached.
void UpgradeCatalog::advanceFreeUpgrades(int32_t level) {
    for (auto& slot : m_slots) {
        GUpgradeSlot& entry = slot.value;
        // With the current index at 0, a next upgrade of price 0 at level 2 becomes current at
        // game level 3. The walk stops at the first priced upgrade or the first above the level.
        while (uint32_t(entry.currentIndex) + 1 < entry.items.size()) {
            const GUpgradeItem& next = item(entry.items[uint32_t(entry.currentIndex) + 1]);
            if (next.price != 0 || next.level > level)
                break;
            ++entry.currentIndex;
        }
    }
}
