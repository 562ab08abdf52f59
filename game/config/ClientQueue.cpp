/*
 * Builds level client-queue entries from XML in two forms. A wish-list entry takes everything from
 * attributes and shares order lists made from named wish lists. A pair entry reads short-named
 * attributes and then descends through Pair, Client, Order and Item elements, each step reading
 * until its own end tag before returning to the one above. collectWishListNames walks a loaded
 * wish-list tree.
 */
#include "game/config/ClientQueue.h"

#include <utility>

#include "engine/io/XmlTextReader.h"
#include "game/config/ClientWishList.h"
#include "game/config/ConfigValues.h"
#include "game/config/WishListOrders.h"

void readWishListEntry(const CXmlTextReader& reader, GClientQueueEntry& entry,
                       GWishListOrders& wishListOrders) {
    entry.clientType = readNameAttribute(reader, u"Name");
    entry.time = reader.getAttributeInt(u"Time", 0);
    entry.referencedEntries = readIntListAttribute(reader, u"RefClient");
    entry.watchedClient = reader.getAttributeInt(u"RefClientInPair", -1);
    entry.startActions = readNameListAttribute(reader, u"RefClientStartActions");
    entry.endActions = readNameListAttribute(reader, u"RefClientEndActions");
    const CArray<CNameId> wishLists = readNameListAttribute(reader, u"WishLists");
    const CArray<int32_t> colors = readIntListAttribute(reader, u"Colors");
    // Reserves one slot per wish list.
    entry.clients.reallocate(wishLists.size());
    for (uint32_t k = 0; k < wishLists.size(); ++k) {
        GQueuedClient client;
        client.orders = wishListOrders.ordersOf(wishLists[k]);
        // Colours pair with wish lists by position: with two lists and the single colour 4, the
        // second client gets 0.
        client.color = k < colors.size() ? colors[k] : 0;
        // Both super-pad values of a wish-list client come from the client type.
        client.superPadHeartsFromType = true;
        client.superPadClicksFromType = true;
        client.superPadClicks = 3;
        entry.clients.append(std::move(client));
    }
}

void readPairEntry(CXmlTextReader& reader, GClientQueueEntry& entry) {
    // The same fields as a wish-list entry under short names: CI for Name, AT for Time, ARC for
    // RefClient, ARCP for RefClientInPair.
    entry.clientType = readNameAttribute(reader, u"CI");
    entry.time = reader.getAttributeInt(u"AT", 0);
    entry.referencedEntries = readIntListAttribute(reader, u"ARC");
    entry.watchedClient = reader.getAttributeInt(u"ARCP", -1);
    entry.startActions = readNameListAttribute(reader, u"ARCSA");
    entry.endActions = readNameListAttribute(reader, u"ARCEA");
    // Comes after the attributes, since parsing the children moves the reader off this element.
    parseQueuedPair(reader, entry);
}

void parseQueuedPair(CXmlTextReader& reader, GClientQueueEntry& entry) {
    readElementsUntilEnd(reader, u"Pair", [&] {
        if (reader.nodeName() != u"Client")
            return;
        GQueuedClient client;
        // Each pair client gets a list of its own, unlike wish-list clients.
        client.orders = CRefPointer<GClientOrderList>(new GClientOrderList);
        client.color = reader.getAttributeInt(u"C", 0);
        client.superPadHeartsFromType = readFlagAttribute(reader, u"SD");
        client.superPadHearts = readFloatAttribute(reader, u"S", 0);
        client.superPadClicksFromType = readFlagAttribute(reader, u"ClD");
        // When absent, clicks default to 2, not the 3 of wish-list clients.
        client.superPadClicks = reader.getAttributeInt(u"Cl", 2);
        parseClientOrders(*client.orders, reader);
        entry.clients.append(std::move(client));
    });
}

void parseClientOrders(GClientOrderList& list, CXmlTextReader& reader) {
    static const CNameId checkOut(CString("CheckOut"));
    readElementsUntilEnd(reader, u"Client", [&] {
        if (reader.nodeName() != u"Order")
            return;
        GClientOrder order;
        order.resource = readNameAttribute(reader, u"Res");
        parseOrderItems(reader, order.items);
        // CheckOut orders are still parsed, so that the reader passes their items, and are then
        // dropped.
        if (order.resource != checkOut)
            list.orders.append(std::move(order));
    });
}

void parseOrderItems(CXmlTextReader& reader, CArray<GOrderItem>& items) {
    readElementsUntilEnd(reader, u"Order", [&] {
        if (reader.nodeName() != u"Item")
            return;
        GOrderItem item;
        item.name = readNameAttribute(reader, u"R");
        item.modifications = readIntListAttribute(reader, u"RM");
        item.enabled = readFlagAttribute(reader, u"A");
        item.timeRange = readTimeRangeAttribute(reader, u"T");
        item.configuredRange = readFlagAttribute(reader, u"D");
        items.append(std::move(item));
    });
}

void collectWishListNames(const GClientWishList& node, CArray<CNameId>& names) {
    // The root is skipped even when named, and an unnamed node's children are still visited.
    if (node.getParent() != nullptr && node.name != CNameId())
        names.append(node.name);
    for (const CRefPointer<GClientWishList>& child : node.getChildren())
        collectWishListNames(*child, names);
}
