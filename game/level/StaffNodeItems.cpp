/*
 * Carries out the part of a staff member's head task that is not serving a client. useLocation
 * turns the head task into action: a fetch first tries convertAt, which swaps an input held in
 * hand for the location's product and starts its recharge, and otherwise hands an item over or
 * takes one; a recharge first hands over what a converting location needs. takeFromLocation offers
 * the location's resources to takeResource, and dropItemsAt hands items over; both send a
 * StaffEvent when the hands change. collectGarbage closes a working task, taking the garbage of a
 * dirty location into a free hand.
 */
#include "engine/audio/SoundPlayer.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"

// What a staff member does at a location besides serving: fetching, converting and delivering
// items, recharging, and taking the garbage away.

bool GStaffNode::useLocation(bool& handled) {
    // handled stays false when there is no head task or it has no bound location.
    handled = false;
    if (m_tasks.size() == 0 || m_tasks[0].location.get() == nullptr)
        return false;
    GLocationNode& location = *m_tasks[0].location.get();
    handled = true;
    StaffTask& task = m_tasks[0];
    // The task itself is changed, so it goes through the recharge branch in this same call and
    // stays a recharge afterwards.
    if (task.kind == kTaskFetch && location.getState() == GLocationNode::kStateNeedsRecharge)
        task.kind = kTaskRecharge;
    if (task.kind == kTaskFetch) {
        bool working = false;
        if (convertAt(location, task, working))
            return working;
        // Handing an item over is tried before taking one; either ends the use as handled without
        // staying to work.
        if (location.getState() == GLocationNode::kStateReady &&
            (dropItemsAt(location) || takeFromLocation(location, task.target)))
            return false;
    } else if (task.kind == kTaskRecharge) {
        // The garbage of a dirty location needs a free hand.
        if (!location.isDirty() || hasEmptyHand()) {
            // A converting location must take an item first; when none is accepted the use ends as
            // handled but without work.
            if (location.convertsItems() && !dropItemsAt(location))
                return false;
            if (location.startRecharge(this)) {
                setStaffState(kStateWorking);
                return true;
            }
        }
    }
    handled = false;
    return false;
}

// An input in hand is exchanged for the location's product; true when that ended the use of
// the location, working telling whether the staff member stays for the recharge.
bool GStaffNode::convertAt(GLocationNode& location, const StaffTask& task, bool& working) {
    if (!location.convertsItems())
        return false;
    const int32_t hand = findConvertingHand(location);
    if (hand < 0)
        return false;
    // The hands are saved so each failure below can restore them, and emptying the input's hand
    // lets the product be taken even when every hand is full.
    const CArray<CNameId> saved = m_carried;
    m_carried[uint32_t(hand)] = CNameId();
    // Stops at the hand just emptied at the latest. With hands {empty, Input}, clearing hand 1
    // leaves both empty, so the product lands in hand 0 and is read from there.
    uint32_t firstEmpty = 0;
    while (m_carried[firstEmpty] != CNameId())
        ++firstEmpty;
    if (!takeFromLocation(location, task.target)) {
        m_carried = saved;
        refreshCarriedIcons();
        return false;
    }
    // The input goes back in hand so that dropItemsAt can hand it over.
    const CNameId product = m_carried[firstEmpty];
    m_carried = saved;
    if (!dropItemsAt(location))
        return false;
    // In the end the input's hand holds the product and the other hands are as saved.
    m_carried = saved;
    m_carried[uint32_t(hand)] = product;
    refreshCarriedIcons();
    sendStaffEvent();
    // The exchange counts as done even when no recharge starts; only then is working left false.
    working = location.startRecharge(this);
    if (working)
        setStaffState(kStateWorking);
    return true;
}

// The first hand that holds what one of the location's products is made from, in the order of
// the products.
int32_t GStaffNode::findConvertingHand(const GLocationNode& location) const {
    const ObjectConfigurations* configs = getConfigs();
    if (configs == nullptr)
        return -1;
    for (const LocationResource& offered : location.getResources()) {
        const GResourceConfig* product = configs->getResourceConfig(offered.name);
        if (product == nullptr)
            continue;
        // A hand matches when it holds the product's own input, or an item whose unmodified form
        // is the input of the product's unmodified form, so modified variants of an input convert
        // too.
        const GResourceConfig* unmodified = configs->getResourceConfig(product->unmodifiedResource);
        const CNameId source = unmodified != nullptr ? unmodified->convertsFrom : CNameId();
        for (uint32_t hand = 0; hand < m_carried.size(); ++hand) {
            const GResourceConfig* item = configs->getResourceConfig(m_carried[hand]);
            if (m_carried[hand] == CNameId())
                continue;
            if ((product->convertsFrom != CNameId() && m_carried[hand] == product->convertsFrom) ||
                (item != nullptr && source != CNameId() && item->unmodifiedResource == source))
                return int32_t(hand);
        }
    }
    return -1;
}

bool GStaffNode::takeFromLocation(GLocationNode& location, CNameId name) {
    // chooseResource and endChoice bracket the attempt, and endChoice runs whether or not anything
    // was taken.
    if (location.getState() != GLocationNode::kStateReady || !location.chooseResource(this, name))
        return false;
    const ObjectConfigurations* configs = getConfigs();
    bool taken = false;
    // Offered resources are tried in the location's order and the first that takeResource accepts
    // is the one taken; name goes only to chooseResource and endChoice.
    for (uint32_t i = 0; !taken && i < location.getResources().size(); ++i) {
        const CNameId offered = location.getResources()[i].name;
        const GResourceConfig* resource =
            configs != nullptr ? configs->getResourceConfig(offered) : nullptr;
        taken = resource != nullptr && takeResource(location, *resource);
    }
    location.endChoice(this, taken, name);
    if (taken) {
        sendStaffEvent();
        if (GGameLevelScene* level = getLevel())
            level->playCue(nameOf("ItemTaken"), false);
    }
    return taken;
}

// Items go into a hand; the queue box, the boost of the queue and the boombox act on the level.
bool GStaffNode::takeResource(GLocationNode& location, const GResourceConfig& resource) {
    GGameLevelScene* level = getLevel();
    bool taken = false;
    // Hand items need an empty hand; the other kinds need the level and fail without one.
    switch (resource.itemType) {
    case GResourceItemType::Item:
    case GResourceItemType::ClientItem:
        taken = takeInHand(resource.name);
        break;
    case GResourceItemType::QueueBox:
        taken = level != nullptr && level->queueBoxAction(&location, resource.heartsBoost);
        break;
    case GResourceItemType::QueueBoost:
        taken = level != nullptr && level->getArrivalQueue().boostWaiting(resource.heartsBoost);
        break;
    case GResourceItemType::Boombox:
        taken = level != nullptr && level->giveBoomboxHeart(&location, resource.heartsBoost);
        break;
    default:
        break;
    }
    if (!taken)
        return false;
    // The location's action is started and finished at once, so the take completes immediately.
    location.startAction(resource.name);
    location.finishAction(resource.name);
    return true;
}

bool GStaffNode::dropItemsAt(GLocationNode& location) {
    const ObjectConfigurations* configs = getConfigs();
    const auto handOver = [this, &location, configs](uint32_t hand) {
        location.takeItem(this, configs != nullptr ? configs->getResourceConfig(m_carried[hand])
                                                   : nullptr);
        m_carried[hand] = CNameId();
        refreshCarriedIcons();
    };
    // All accepted garbage goes first; only when there was none does the second pass hand over the
    // first other accepted item. Hands {Towel, Garbage, Garbage} at a location taking both lose
    // both Garbage and keep the Towel.
    const CNameId garbage = nameOf("Garbage");
    bool dropped = false;
    for (uint32_t hand = 0; hand < m_carried.size(); ++hand) {
        if (m_carried[hand] == garbage && location.acceptsItem(garbage)) {
            handOver(hand);
            dropped = true;
        }
    }
    for (uint32_t hand = 0; !dropped && hand < m_carried.size(); ++hand) {
        if (m_carried[hand] != CNameId() && location.acceptsItem(m_carried[hand])) {
            handOver(hand);
            dropped = true;
        }
    }
    if (dropped)
        sendStaffEvent();
    return dropped;
}

void GStaffNode::collectGarbage(GLocationNode& location) {
    if (m_state != kStateWorking)
        return;
    // Holds a reference on the node until the call returns, across finishCurrentTask.
    const CRefPointer<GStaffNode> self = CRefPointer<GStaffNode>::share(this);
    // Without a free hand no garbage is taken and no bonus given, but the task still finishes.
    if (location.isDirty() && takeInHand(nameOf("Garbage"))) {
        // The bonus appears 5 to the left of and 140 above the location's position.
        const CVector3d& at = location.getPosition();
        if (GGameLevelScene* level = getLevel())
            level->getMoneyLedger().addChainBonus(nameOf("Garbage"), {at.x - 5, at.y - 140, at.z});
    }
    finishCurrentTask();
}
