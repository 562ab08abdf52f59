// The strip towards the user: its scrolling buttons, presses and hovers on its elements, and
// the routing of events to the template's buttons and the elements.
#include "engine/scene/NodeEventHook.h"
#include "game/config/GameEvents.h"
#include "game/widgets/ShopListNode.h"

// Built once: the control's map plus the list's three hooks.
const EventMap& GShopListNode::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GShopListNode::OnElementClickStarted>(),
        eventHook<&GShopListNode::OnButtonClicked>(),
        eventHook<&GShopListNode::OnElementHovered>(),
    };
    static const EventMap map = buildEventMap(ControlNode::getEventMap(), own);
    return map;
}

void GShopListNode::postItemEvent(CEvent* event) {
    // The temporary CRefPointer takes the new event's creation reference for the post and drops it
    // afterwards.
    postEventToParent(RouteSelfThenParents, *CRefPointer<CEvent>(event));
}

bool GShopListNode::OnElementClickStarted(CEventControlClickStarted& event) {
    // Consumes only clicks that start on an element; clicks on anything else, the buttons
    // included, go on.
    return m_elements.find(event.getNode()) >= 0;
}

bool GShopListNode::OnButtonClicked(CEventControlClicked& event) {
    const BaseNode* node = event.getNode();
    if (node == nullptr)
        return false;
    // Keeps the list alive while setTopItem refills elements whose handlers may release it.
    const CRefPointer<GShopListNode> self = CRefPointer<GShopListNode>::share(this);
    if (node == m_elements.getPrevButton()) {
        // setTopItem wraps, so from item 0 the strip scrolls to the last item.
        setTopItem(m_topItem - 1);
        return true;
    }
    if (node == m_elements.getNextButton()) {
        setTopItem(m_topItem + 1);
        return true;
    }
    const int32_t element = m_elements.find(node);
    if (element < 0)
        return false;
    // Element to item: 5 items, top 4, element 2 gives wrapIndex(6) = 1. With no items the press
    // is consumed but nothing is posted.
    if (getItemCount() != 0)
        postItemEvent(new GShopListItemPressedEvent(wrapIndex(m_topItem + element)));
    return true;
}

bool GShopListNode::OnElementHovered(CEventControlHovered& event) {
    // The element is the node gaining the hover; nodes that are not elements pass on.
    const int32_t element = m_elements.find(event.getGaining());
    if (element < 0)
        return false;
    if (getItemCount() != 0)
        postItemEvent(new GShopListItemHoveredEvent(wrapIndex(m_topItem + element)));
    return true;
}

bool GShopListNode::sendToChildren(int32_t mode, CEvent& event) {
    // Elements are offered the event only when the control's own children leave it unhandled.
    return ControlNode::sendToChildren(mode, event) || m_elements.offer(*this, mode, event);
}
