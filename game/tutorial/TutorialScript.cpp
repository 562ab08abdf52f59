/*
 * Reads a "Tutorial" element into a list of hints, replacing any hints read before, with one
 * wish-list budget for all of them. Reading stops at the closing "Tutorial" tag or at the end of
 * input.
 */
#include "game/tutorial/TutorialScript.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/WishListOrders.h"

namespace {

bool hasAttribute(const CXmlTextReader& reader, const char16_t* name) {
    for (int32_t i = 0; i < reader.attributeCount(); ++i) {
        if (reader.attributeName(i) == name)
            return true;
    }
    return false;
}

} // namespace

void GTutorialScript::load(CXmlTextReader& reader, const ObjectConfigurations* configurations) {
    m_hints.clear();
    // One budget for the whole script, as for the level list.
    GWishListOrders wishListOrders(configurations, LevelsConfiguration::kMaxQueueOrders);
    while (reader.readNext()) {
        if (isEndElement(reader, u"Tutorial"))
            return;
        if (reader.nodeKind() != CXmlTextReader::kElement)
            continue;
        if (reader.nodeName() == u"Tutorial") {
            // Checking for the attribute first means a script without it keeps the forced-items
            // list it already had, since that list is not cleared.
            if (hasAttribute(reader, u"ForcedItemsForClients"))
                m_forcedItemsForClients = readNameListAttribute(reader, u"ForcedItemsForClients");
        } else if (reader.nodeName() == u"Hint") {
            CRefPointer<GTutorialHint> hint(new GTutorialHint);
            hint->load(reader, wishListOrders);
            // Hints are kept in file order, which is the order the controller shows them.
            m_hints.append(std::move(hint));
        }
    }
}
