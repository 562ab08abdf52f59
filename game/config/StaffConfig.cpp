/*
 * Reads one "Staff" record: a static table maps each child element name to the setter of one
 * field, and readConfigFields applies it to the children up to the "Staff" end tag.
 */
#include "game/config/StaffConfig.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

void GStaffConfig::load(CXmlTextReader& reader) {
    // Built on the first call and shared by every load; its lambdas keep no state.
    static const GConfigField<GStaffConfig> fields[] = {
        {u"Name", [](auto& c, auto& r) { c.name = readNameValue(r); }},
        {u"Template", [](auto& c, auto& r) { c.templateName = readNameValue(r); }},
        {u"NextLevelName", [](auto& c, auto& r) { c.nextLevelName = readNameValue(r); }},
        {u"Level", [](auto& c, auto& r) { c.level = readIntValue(r); }},
        {u"Velocity", [](auto& c, auto& r) { c.velocity = readFloatValue(r); }},
        {u"StandAnimationsCount",
         [](auto& c, auto& r) { c.standAnimationsCount = readIntValue(r); }},
        {u"ProvidedResources",
         [](auto& c, auto& r) {
             readProvidedResources(r, c.providedResources, {1, false});
         }},
    };
    readConfigFields(reader, u"Staff", *this, fields);
}
