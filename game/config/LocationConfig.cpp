/*
 * Fills a location record from its "Location" element and answers where a client of a given type
 * stands at that location. Loading goes through a static table that pairs each child element name
 * with a handler writing one member. Client points have two layers: a default point, and offsets
 * per client type that are added to it. The action point is three-dimensional: its x and y give
 * the place while the client is served, and its z is returned on its own.
 */
#include "game/config/LocationConfig.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

namespace {

// A point without "Client" is the default; one with a client is that client type's offset,
// a later one replacing an earlier one.
template <typename Point>
void readClientPoint(CXmlTextReader& reader, Point& defaultPoint, CMap<CNameId, Point>& perClient) {
    // The point is parsed from the value attribute's text. The template serves both the 2-D mount
    // points and the 3-D action points.
    const Point point = Point::fromText(reader.getAttribute(kValueAttribute).c_str());
    const CNameId client = readNameAttribute(reader, u"Client");
    // A client id equal to a default-constructed CNameId marks the default point. A later default
    // replaces an earlier one, just as a later entry for the same client type does.
    if (client == CNameId())
        defaultPoint = point;
    else
        perClient[client] = point;
}

template <typename Point>
Point withClientOffset(const Point& defaultPoint, const CMap<CNameId, Point>& perClient,
                       CNameId client) {
    // The offset is added to the default rather than used in its place. With a default of (100,
    // 50) and an offset of (10, -5) for a type, that type stands at (110, 45); a type with no
    // entry stands at (100, 50).
    const auto found = perClient.find(client);
    return found != perClient.end() ? defaultPoint + found->value : defaultPoint;
}

} // namespace

void GLocationConfig::load(CXmlTextReader& reader) {
    // Static, so the table is built once. "ItemMountPoint" appends, so each occurrence adds a
    // point in file order. The other scalar fields are overwritten by a later occurrence of their
    // element.
    static const GConfigField<GLocationConfig> fields[] = {
        {u"Name", [](auto& c, auto& r) { c.name = readNameValue(r); }},
        {u"NextLevelTemplate", [](auto& c, auto& r) { c.nextLevelTemplate = readNameValue(r); }},
        {u"PrevLevelTemplate", [](auto& c, auto& r) { c.prevLevelTemplate = readNameValue(r); }},
        {u"ColorMatchBonus", [](auto& c, auto& r) { c.colorMatchBonus = readFloatValue(r); }},
        {u"ColorMatchHeartsBonus",
         [](auto& c, auto& r) { c.colorMatchHeartsBonus = readFloatValue(r); }},
        {u"StaffRechargeTime", [](auto& c, auto& r) { c.staffRechargeTime = readIntValue(r); }},
        {u"SelfRechargeTime", [](auto& c, auto& r) { c.selfRechargeTime = readIntValue(r); }},
        {u"AutoActivation",
         [](auto& c, auto& r) { c.autoActivation = r.getAttribute(kValueAttribute) == u"true"; }},
        {u"ServingMul", [](auto& c, auto& r) { c.servingMul = readFloatValue(r); }},
        {u"HeartsDecMul", [](auto& c, auto& r) { c.heartsDecMul = readFloatValue(r); }},
        {u"DirtyProbability", [](auto& c, auto& r) { c.dirtyProbability = readFloatValue(r); }},
        {u"MoneyMul", [](auto& c, auto& r) { c.moneyMul = readFloatValue(r); }},
        {u"MaxServingClients", [](auto& c, auto& r) { c.maxServingClients = readIntValue(r); }},
        {u"HeroMountPoint", [](auto& c, auto& r) { c.heroMountPoint = readPointValue(r); }},
        {u"StaffMountPoint", [](auto& c, auto& r) { c.staffMountPoint = readPointValue(r); }},
        {u"ItemMountPoint", [](auto& c, auto& r) { c.itemMountPoints.append(readPointValue(r)); }},
        {u"ProvidedResources",
         [](auto& c, auto& r) {
             // A resource without "MaxAmount" gets -1, which the resource header calls unlimited.
             // A missing or -1 initial amount takes the maximum.
             readProvidedResources(r, c.providedResources, {-1, true});
         }},
        {u"ActionCue", [](auto& c, auto& r) { c.actionCue = readNameValue(r); }},
        {u"RechargingCue", [](auto& c, auto& r) { c.rechargingCue = readNameValue(r); }},
        {u"RechargedCue", [](auto& c, auto& r) { c.rechargedCue = readNameValue(r); }},
        {u"ClientMountPoint",
         [](auto& c, auto& r) { readClientPoint(r, c.clientMountPoint, c.clientMountPoints); }},
        {u"ActionClientMountPoint",
         [](auto& c, auto& r) {
             readClientPoint(r, c.actionClientMountPoint, c.actionClientMountPoints);
         }},
    };
    // Reading ends at the "Location" end tag, so the caller's scan goes on after this record.
    readConfigFields(reader, u"Location", *this, fields);
}

CVector2d GLocationConfig::lookupClientPointA(CNameId client) const {
    return withClientOffset(clientMountPoint, clientMountPoints, client);
}

CVector2d GLocationConfig::lookupClientPointB(CNameId client) const {
    // The point and lookupClientValue share one 3-D lookup, so the served position and its z
    // always carry the same client offset.
    const CVector3d point = lookupActionPoint(client);
    return {point.x, point.y};
}

float GLocationConfig::lookupClientValue(CNameId client) const {
    return lookupActionPoint(client).z;
}

CVector3d GLocationConfig::lookupActionPoint(CNameId client) const {
    return withClientOffset(actionClientMountPoint, actionClientMountPoints, client);
}
