/*
 * Reads one Path element into its fields: its ID, a pair of times, the object names, a two-way
 * flag set only by Bi exactly 1, and its p points until the element ends.
 */
#include "game/effects/Path.h"

#include "engine/core/NumberList.h"
#include "engine/core/Vector2d.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"
#include "game/effects/EffectMath.h"

namespace {

// The first two numbers of the text, each truncated; missing ones are 0.
void parseIntPair(const char16_t* text, int32_t (&pair)[2]) {
    pair[0] = pair[1] = 0;
    uint32_t count = 0;
    scanNumbers(text, [&](float value) {
        // Returning false after the second number stops the scan, so 3.7 9.2 5 gives (3, 9) and
        // nothing is written past the pair.
        pair[count++] = truncateToInt(value);
        return count < 2;
    });
}

PathPoint readPoint(const CXmlTextReader& reader) {
    const CVector2d at = CVector2d::fromText(reader.getAttribute(u"p").c_str());
    PathPoint point;
    point.x = finiteOrZero(at.x);
    point.y = finiteOrZero(at.y);
    point.d1 = finiteOrZero(reader.getAttributeFloat(u"d1", 0));
    point.d2 = finiteOrZero(reader.getAttributeFloat(u"d2", 0));
    // Non-finite values become 0; a missing s reads as 1.
    point.s = finiteOrZero(reader.getAttributeFloat(u"s", 1));
    return point;
}

} // namespace

void GPath::load(CXmlTextReader& reader) {
    // Cleared so that a second load does not add to the first.
    points.clear();
    id = readNameAttribute(reader, u"ID");
    parseIntPair(reader.getAttribute(u"Time").c_str(), time);
    objects = readNameListAttribute(reader, u"Objects");
    bi = reader.getAttributeInt(u"Bi", 0) == 1;
    readElementsUntilEnd(reader, u"Path", [&] {
        if (reader.nameIs(u"p"))
            points.append(readPoint(reader));
    });
}
