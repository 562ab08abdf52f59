/*
 * Collects the start logos and the main-menu logos from a flat scan of the reader. Each recognised
 * element becomes one entry in its list, in file order.
 */
#include "game/config/LogoList.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

void GLogoList::load(CXmlTextReader& reader) {
    // The loop also ends when the reader runs out of nodes, so a missing "Logos" end tag still
    // leaves the logos read so far.
    while (reader.readNext()) {
        if (isEndElement(reader, u"Logos"))
            return;
        // Text and the end tags of other elements are passed over here.
        if (reader.nodeKind() != CXmlTextReader::kElement)
            continue;
        const CStringW& name = reader.nodeName();
        if (name == u"Logo") {
            LogoEntry logo;
            logo.image = readNarrowAttribute(reader, u"Image");
            // A logo without "Time" gets 0 ms.
            logo.timeMs = reader.getAttributeInt(u"Time", 0);
            // Only the exact text "true" makes a logo skippable.
            logo.skippable = reader.getAttribute(u"Skippable") == u"true";
            m_logos.append(logo);
        } else if (name == u"MMLogo") {
            MMLogoEntry logo;
            logo.image = readNarrowAttribute(reader, u"Image");
            logo.position = CVector2d::fromText(reader.getAttribute(u"Pos").c_str());
            logo.address = readNarrowAttribute(reader, u"URL");
            m_menuLogos.append(logo);
        }
    }
}
