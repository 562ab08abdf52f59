/*
 * Reads one client type from the object configuration XML. load hands a table of field names and
 * their readers to readConfigFields. Two of those readers walk nested lists of their own: resource
 * timings go into a map keyed by resource name, and talk actions go into an array in document
 * order.
 */
#include "game/config/ClientConfig.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

namespace {

// True when the value, read as an integer, is 1.
bool readOneValue(const CXmlTextReader& reader) {
    // Any other number, 0 or 2 alike, reads as false.
    return readIntValue(reader) == 1;
}

} // namespace

void GClientConfig::load(CXmlTextReader& reader) {
    // Static, so the table is built once and shared by every load.
    static const GConfigField<GClientConfig> fields[] = {
        {u"Name", [](auto& c, auto& r) { c.name = readNameValue(r); }},
        {u"TemplateName", [](auto& c, auto& r) { c.templateName = readNameValue(r); }},
        {u"InitialHearts", [](auto& c, auto& r) { c.initialHearts = readFloatValue(r); }},
        {u"SecondsPerHeartQueue",
         [](auto& c, auto& r) { c.secondsPerHeartQueue = readFloatValue(r); }},
        {u"SecondsPerHeartScene",
         [](auto& c, auto& r) { c.secondsPerHeartScene = readFloatValue(r); }},
        {u"SuperPadMinHearts", [](auto& c, auto& r) { c.superPadMinHearts = readFloatValue(r); }},
        {u"SuperPadClicks", [](auto& c, auto& r) { c.superPadClicks = readIntValue(r); }},
        {u"AdditionalItemsRotationTime",
         [](auto& c, auto& r) { c.additionalItemsRotationTime = readIntValue(r); }},
        {u"PatienceLevel", [](auto& c, auto& r) { c.patienceLevel = readIntValue(r); }},
        {u"ResourceTimings", [](auto& c, auto& r) { c.loadResourceTimings(r); }},
        {u"TalkActions", [](auto& c, auto& r) { c.loadTalkActions(r); }},
        {u"NeigbhoursServMul",
         [](auto& c, auto& r) { c.neighboursServMul = readFloatValue(r, 1); }},
        {u"CanDiscardNeigbhoursAbilities",
         [](auto& c, auto& r) { c.canDiscardNeighboursAbilities = readOneValue(r); }},
        {u"IsMan", [](auto& c, auto& r) { c.isMan = readOneValue(r); }},
    };
    readConfigFields(reader, u"Client", *this, fields);
}

// A later timing of the same resource replaces the earlier one.
void GClientConfig::loadResourceTimings(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"ResourceTimings", [&] {
        if (reader.nodeName() != u"Resource")
            return;
        GResourceTiming timing;
        timing.resource = readNameAttribute(reader, u"Name");
        // A missing time reads as 0.
        timing.servedByStaffTime = reader.getAttributeInt(u"ServedByStaffTime", 0);
        timing.servedBySelfTime = reader.getAttributeInt(u"ServedBySelfTime", 0);
        resourceTimings[timing.resource] = timing;
    });
}

void GClientConfig::loadTalkActions(CXmlTextReader& reader) {
    // Read before the loop, while the reader still stands on the TalkActions element;
    // readElementsUntilEnd moves it away.
    talksWaitTime = reader.getAttributeInt(u"TalksWaitTime", 0);
    readElementsUntilEnd(reader, u"TalkActions", [&] {
        // Only Client children count, and the client each one names is taken from its own Client
        // attribute.
        if (reader.nodeName() != u"Client")
            return;
        GTalkAction action;
        action.client = readNameAttribute(reader, u"Client");
        action.secondsPerHeart = readFloatAttribute(reader, u"SecondsPerHeart", 0);
        // Only the value 1 stops; any other value leaves stop false.
        action.stop = reader.getAttributeInt(u"Stop", 0) == 1;
        // Unlike timings, repeats of the same client are all kept, in document order.
        talkActions.append(action);
    });
}
