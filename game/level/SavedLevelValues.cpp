/*
 * Writes and reads saved-level values, each as an XML element whose value sits in one attribute,
 * and keeps every value it reads inside given bounds. Writers turn integers, floats and names into
 * text. Readers clamp integers and floats, map "None" in name lists to the empty name, warn about
 * unknown indices and skip whole elements.
 */
#include "game/level/SavedLevelValues.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/XmlTextReader.h"
#include "engine/io/XmlTextWriter.h"
#include "game/config/ConfigValues.h"

namespace {

// Built once on first use.
const CNameId& noneName() {
    static const CNameId none = nameOf("None");
    return none;
}

} // namespace

CStringW savedNameText(CNameId name) {
    return CStringW(name.toString().c_str());
}

void writeSavedText(CXmlTextWriter& writer, const char16_t* element, const CStringW& value) {
    // One element per value, each followed by a new line.
    writer.openElement(element, true, kValueAttribute, value.c_str());
    writer.writeNewLine();
}

void writeSavedInt(CXmlTextWriter& writer, const char16_t* element, int32_t value) {
    writeSavedText(writer, element, CStringW(value));
}

void writeSavedFloat(CXmlTextWriter& writer, const char16_t* element, float value) {
    writeSavedText(writer, element, CStringW(value));
}

void writeSavedName(CXmlTextWriter& writer, const char16_t* element, CNameId value) {
    writeSavedText(writer, element, savedNameText(value));
}

int32_t readSavedInt(const CXmlTextReader& reader, const char16_t* attribute, int32_t low,
                     int32_t high) {
    // A missing attribute reads as 0 before clamping. With low 1 and high 5, a stored 9 gives 5
    // and a missing value gives 1.
    return std::clamp(reader.getAttributeInt(attribute, 0), low, high);
}

int32_t readSavedCount(const CXmlTextReader& reader) {
    // Counts fall between 0 and kMaxSavedCount.
    return readSavedInt(reader, kValueAttribute, 0, kMaxSavedCount);
}

float readSavedFloat(const CXmlTextReader& reader, float low, float high, float fallback) {
    const float value = readFloatValue(reader);
    // A NaN or infinite value gives the fallback unclamped; a finite value out of range is
    // clamped, so with bounds 0 and 1 a stored 2.5 gives 1.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

CArray<CNameId> readSavedNameList(const CXmlTextReader& reader, const char16_t* attribute) {
    const CString text = readNarrowAttribute(reader, attribute);
    // An empty attribute gives an empty list.
    if (text.isEmpty())
        return CArray<CNameId>();
    CArray<CNameId> names = splitNameIds(text.c_str(), false);
    for (CNameId& name : names) {
        // "None" keeps its place in the list as the empty name, so the positions of the other
        // names do not shift.
        if (name == noneName())
            name = CNameId();
    }
    return names;
}

bool isSavedIndexIn(int32_t value, int32_t count, const char16_t* what) {
    // Valid indices run from 0 to count - 1: with count 3, the value 3 logs a warning and gives
    // false, and the caller leaves its value unchanged.
    if (value >= 0 && value < count)
        return true;
    CStringW line(u"Saved level: ");
    line.append(what).append(u" ").append(value).append(u" is not known; it is left as it was");
    CLogger::instance()->log(line, CLogger::LevelWarning);
    return false;
}

void skipSavedElement(CXmlTextReader& reader) {
    // An empty element has no content and no end element, so nothing more is read.
    if (reader.isEmptyElement())
        return;
    // Depth starts at 1 for this element; each nested non-empty element adds one and each end
    // element takes one away. The loop returns on this element's own end element, or stops when
    // the input ends.
    for (int32_t depth = 1; reader.readNext();) {
        if (reader.nodeKind() == CXmlTextReader::kElement && !reader.isEmptyElement())
            ++depth;
        else if (reader.nodeKind() == CXmlTextReader::kEndElement && --depth == 0)
            return;
    }
}
