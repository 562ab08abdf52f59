/*
 * Turns configured wish lists into client order lists. ordersOf caches each list by name, and make
 * builds it from the wish list's collected names. appendOrder copies each resource's additional
 * items into the order, charging one unit for the order and one for each item against a budget
 * shared by every list this object makes.
 */
#include "game/config/WishListOrders.h"

#include "engine/core/Logger.h"
#include "engine/core/String.h"
#include "game/config/ClientWishList.h"
#include "game/config/ObjectConfigurations.h"

GWishListOrders::GWishListOrders(const ObjectConfigurations* configurations, uint32_t budget)
    : m_configurations(configurations), m_budget(budget) {}

CRefPointer<GClientOrderList> GWishListOrders::ordersOf(CNameId wishList) {
    const auto found = m_lists.find(wishList);
    // Later clients get the same shared list, so an unknown or cut list is also built and warned
    // about only once.
    if (found != m_lists.end())
        return found->value;
    CRefPointer<GClientOrderList> list = make(wishList);
    m_lists.insert(wishList, list);
    return list;
}

CRefPointer<GClientOrderList> GWishListOrders::make(CNameId wishList) {
    CRefPointer<GClientOrderList> list(new GClientOrderList);
    const GClientWishList* node =
        m_configurations != nullptr ? m_configurations->getWishList(wishList) : nullptr;
    // The empty list is still cached by ordersOf, so the warning is not repeated for this name.
    if (node == nullptr) {
        CLogger::instance()->logNarrow(CString("Clients queue names an unknown wish list: ") +
                                           wishList.toString(),
                                       CLogger::LevelWarning);
        return list;
    }
    CArray<CNameId> names;
    collectWishListNames(*node, names);
    list->orders.reallocate(names.size());
    for (const CNameId& name : names) {
        // At the first order that does not fit, the rest of this list is dropped. The budget is
        // then 0, so every later list comes out empty.
        if (!appendOrder(*list, name))
            break;
    }
    return list;
}

bool GWishListOrders::appendOrder(GClientOrderList& list, CNameId resourceName) {
    // An unknown resource still gives an order, with no items, at a cost of 1.
    const GResourceConfig* resource = m_configurations->getResourceConfig(resourceName);
    const uint32_t itemCount = resource != nullptr ? resource->additionalItems.size() : 0;
    // With a budget of 5, a resource with 4 items costs 5 and leaves 0. The next order costs at
    // least 1 and fails, and with the budget already at 0 it logs no second warning.
    if (1 + itemCount > m_budget) {
        if (m_budget > 0)
            CLogger::instance()->log(u"Clients queue too long; later orders are left out",
                                     CLogger::LevelWarning);
        m_budget = 0;
        return false;
    }
    m_budget -= 1 + itemCount;
    GClientOrder order;
    order.resource = resourceName;
    order.items.reallocate(itemCount);
    for (uint32_t i = 0; i < itemCount; ++i) {
        GOrderItem item;
        item.name = resource->additionalItems[i].name;
        item.enabled = true;
        item.timeRange = resource->additionalItems[i].timeRange;
        item.configuredRange = true;
        order.items.append(std::move(item));
    }
    list.orders.append(std::move(order));
    return true;
}
