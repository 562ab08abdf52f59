/*
 * Fills a level's location types from its XML element.
 */
#include "game/config/LevelConfig.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

void GLevelConfig::parseLocationTypes(CXmlTextReader& reader) {
    locationTypes.clear();
    readElementsUntilEnd(reader, u"LocationTypes", [&] {
        // Other elements are passed over. A missing Color reads as 0, and a missing Place or
        // Template reads as the empty name.
        if (reader.nodeName() != u"Location")
            return;
        GLocationType type;
        type.place = readNameAttribute(reader, u"Place");
        type.templateName = readNameAttribute(reader, u"Template");
        type.color = reader.getAttributeInt(u"Color", 0);
        locationTypes.append(type);
    });
}
