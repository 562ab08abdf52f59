/*
 * Runs the converter's cycle. Entering a level, it drops every resource and waits for a recharge.
 * An item the configuration can convert becomes its single resource at amount 0, for the recharge
 * to fill. The recharge looks are named after that resource, so they show nothing while it is
 * empty.
 */
#include "game/level/machines/ConverterNode.h"

void GConverterNode::setLevel(GGameLevelScene* level) {
    GLocationNode::setLevel(level);
    if (getConfig() == nullptr)
        return;
    // Emptied before the state change, so canRecharge sees no resources and the first recharge is
    // always allowed.
    editResources().clear();
    updateCapacityDisplay();
    setState(kStateNeedsRecharge);
}

bool GConverterNode::canRecharge() const {
    // An empty converter can always recharge; one holding a product defers to the location's own
    // rule.
    return getResources().size() == 0 || GLocationNode::canRecharge();
}

const LocationResource* GConverterNode::findProductOf(CNameId item) const {
    const ObjectConfigurations* configs = getConfigs();
    // The empty name never matches, so it is refused before the scan.
    if (getConfig() == nullptr || configs == nullptr || item == CNameId())
        return nullptr;
    // Scans in configuration order and returns a pointer into the configuration itself. If two
    // products convert from the same item, the first listed wins.
    for (const LocationResource& offered : getConfig()->providedResources) {
        const GResourceConfig* product = configs->getResourceConfig(offered.name);
        if (product != nullptr && product->convertsFrom == item)
            return &offered;
    }
    return nullptr;
}

bool GConverterNode::acceptsItem(CNameId item) const {
    if (getResources().size() != 0 && !canRecharge())
        return false;
    return findProductOf(item) != nullptr;
}

bool GConverterNode::takeItem(GCharacterNode*, const GResourceConfig* item) {
    CArray<LocationResource>& resources = editResources();
    // Cleared before the lookup, so a refused item also leaves the converter empty.
    resources.clear();
    const LocationResource* product = item != nullptr ? findProductOf(item->name) : nullptr;
    if (product == nullptr)
        return false;
    LocationResource entry = *product;
    // Starts at 0 so that only the recharge fills the product.
    entry.amount = 0;
    resources.append(entry);
    return true;
}

void GConverterNode::showWithProduct(const char* state) {
    // With product "X", the state "Recharging" becomes "RechargingX".
    if (getResources().size() != 0)
        setChildrenState(CNameId(CString(state).append(getResources()[0].name.toString())),
                         nullptr);
}

void GConverterNode::showRecharging() {
    showWithProduct("Recharging");
}

void GConverterNode::showRechargeEnded() {
    showWithProduct("RechargeEnded");
}
