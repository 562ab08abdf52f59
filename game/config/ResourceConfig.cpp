/*
 * Reads one "Resource" record from XML. A static table pairs each child element name with a setter
 * for one field, and readConfigFields applies it to the children up to the "Resource" end tag.
 * After that, a missing wait animation falls back to the action animation. clone copies a record
 * for a variant without its counts, and loadAdditionalItems fills the item list from nested "Item"
 * elements.
 */
#include "game/config/ResourceConfig.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

namespace {

using Field = GConfigField<GResourceConfig>;

// Counts below 2 derive nothing and are dropped.
CArray<int32_t> readModificationCounts(const CXmlTextReader& reader) {
    CArray<int32_t> counts;
    // "3 1 2 5" keeps [3, 2, 5]: a count of 0 or 1 would name at most one variant, so it is
    // dropped here.
    for (const int32_t count : readIntListAttribute(reader, kValueAttribute)) {
        if (count >= 2)
            counts.append(count);
    }
    return counts;
}

} // namespace

void GResourceConfig::load(CXmlTextReader& reader) {
    // Built once on the first call and shared by every load; the lambdas take the record and the
    // reader, so the table holds no state of its own.
    static const Field fields[] = {
        {u"Name", [](auto& c, auto& r) { c.name = readNameValue(r); }},
        {u"WaveIndex", [](auto& c, auto& r) { c.waveIndex = readIntValue(r); }},
        {u"IconName",
         [](auto& c, auto& r) { c.iconName = readNarrowAttribute(r, kValueAttribute); }},
        {u"ActionAnimationName",
         [](auto& c, auto& r) { c.actionAnimationName = readNameValue(r); }},
        {u"ActionAnimationTime", [](auto& c, auto& r) { c.actionAnimationTime = readIntValue(r); }},
        {u"WaitAnimationName", [](auto& c, auto& r) { c.waitAnimationName = readNameValue(r); }},
        {u"ActionCue", [](auto& c, auto& r) { c.actionCue = readNameValue(r); }},
        {u"ItemType", [](auto& c, auto& r) { c.itemType = GResourceItemType(readIntValue(r)); }},
        {u"ClientBoostType",
         [](auto& c, auto& r) { c.clientBoostType = GClientBoostType(readIntValue(r)); }},
        {u"MiniGameProbability",
         [](auto& c, auto& r) { c.miniGameProbability = readFloatValue(r); }},
        {u"MiniGameHeartsBoost",
         [](auto& c, auto& r) { c.miniGameHeartsBoost = readFloatValue(r); }},
        {u"MiniGameHeartsBoostFail",
         [](auto& c, auto& r) { c.miniGameHeartsBoostFail = readFloatValue(r); }},
        {u"MiniGameServedByStaffTime",
         [](auto& c, auto& r) { c.miniGameServedByStaffTime = readIntValue(r); }},
        {u"SpecificResources",
         [](auto& c, auto& r) { c.specificResources = readNameListAttribute(r, kValueAttribute); }},
        {u"MoneyBoost", [](auto& c, auto& r) { c.moneyBoost = readFloatValue(r); }},
        {u"HeartsBoost", [](auto& c, auto& r) { c.heartsBoost = readFloatValue(r); }},
        {u"ServingSpeedBoost",
         [](auto& c, auto& r) { c.servingSpeedBoost = readFloatValue(r, 1); }},
        {u"RecycleMoneyPenalty",
         [](auto& c, auto& r) { c.recycleMoneyPenalty = readFloatValue(r); }},
        {u"ConvertsFrom", [](auto& c, auto& r) { c.convertsFrom = readNameValue(r); }},
        {u"AdditionalItems", [](auto& c, auto& r) { c.loadAdditionalItems(r); }},
        {u"ChainType", [](auto& c, auto& r) { c.chainType = readNameValue(r); }},
        {u"UnmodifiedResource", [](auto& c, auto& r) { c.unmodifiedResource = readNameValue(r); }},
        {u"ModificationsCount",
         [](auto& c, auto& r) { c.modificationsCount = readModificationCounts(r); }},
    };
    // Every field is read before the fallback below, so the fallback holds whatever order the
    // elements come in.
    readConfigFields(reader, u"Resource", *this, fields);
    // The empty name means no "WaitAnimationName" was given, or it was given empty.
    if (waitAnimationName == CNameId())
        waitAnimationName = actionAnimationName;
}

CRefPointer<GResourceConfig> GResourceConfig::clone() const {
    // Uses the protected copy constructor, so all fields, including additionalItems and
    // specificResources, come along.
    CRefPointer<GResourceConfig> copy(new GResourceConfig(*this));
    // The variant carries no counts of its own.
    copy->modificationsCount.clear();
    return copy;
}

void GResourceConfig::loadAdditionalItems(CXmlTextReader& reader) {
    // Reads children until the "AdditionalItems" end tag; elements other than "Item" are passed
    // over, and each item is appended in file order.
    readElementsUntilEnd(reader, u"AdditionalItems", [&] {
        if (reader.nodeName() != u"Item")
            return;
        GAdditionalItem item;
        item.name = readNameAttribute(reader, u"Name");
        item.timeRange = readTimeRangeAttribute(reader, u"TimeRange");
        // An "Item" without "Probability" gets 1.0 as its fallback.
        item.probability = readFloatAttribute(reader, u"Probability", 1.0f);
        additionalItems.append(item);
    });
}
