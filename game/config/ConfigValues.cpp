/*
 * Thin readers over the current element: each fetches one attribute by name and converts it. Names
 * are narrowed then interned, and lists are made by splitting or number parsing.
 */
#include "game/config/ConfigValues.h"

#include "engine/core/MathHelpers.h"
#include "engine/core/StringFunctions.h"

CNameId readNameAttribute(const CXmlTextReader& reader, const char16_t* name) {
    return CNameId(readNarrowAttribute(reader, name));
}

CString readNarrowAttribute(const CXmlTextReader& reader, const char16_t* name) {
    return CString(reader.getAttribute(name).c_str());
}

CArray<CNameId> readNameListAttribute(const CXmlTextReader& reader, const char16_t* name) {
    return splitNameIds(readNarrowAttribute(reader, name).c_str(), true);
}

CArray<int32_t> readIntListAttribute(const CXmlTextReader& reader, const char16_t* name) {
    return parseIntList(reader.getAttribute(name).c_str());
}

float readFloatAttribute(const CXmlTextReader& reader, const char16_t* name, float withoutValue) {
    // The default also passes through this filter. A value too large for a float, such as "1e39",
    // comes back as 0.
    return finiteOrZero(reader.getAttributeFloat(name, withoutValue));
}

GTimeRange readTimeRangeAttribute(const CXmlTextReader& reader, const char16_t* name) {
    // Only the first two numbers count: "100 200 300" gives from 100 and to 200. A lone "100"
    // leaves to as GTimeRange sets it.
    const CArray<int32_t> numbers = readIntListAttribute(reader, name);
    GTimeRange range;
    if (numbers.size() > 0)
        range.from = numbers[0];
    if (numbers.size() > 1)
        range.to = numbers[1];
    return range;
}

bool readFlagAttribute(const CXmlTextReader& reader, const char16_t* name) {
    // The comparison is exact: "true", " 1" and "01" all read as false.
    return reader.getAttribute(name) == u"1";
}
