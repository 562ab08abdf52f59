/*
 * Ties the drink buttons, found in the template's copy, to the machine's offer. A button press
 * records the chosen variant in m_chosenDrink and is then re-sent to the level as a click on the
 * machine itself. chooseResource and endChoice rename the single offered resource between that
 * variant and "Drink". setState and setShopMode swap the buttons panel and the selector between
 * the ready and waiting states.
 */
#include "game/level/machines/DrinksMachineNode.h"

#include "engine/scene/NodeEventHook.h"
#include "game/level/GameLevelScene.h"

namespace {

CRefPointer<BaseNode> held(BaseNode* node) {
    // Shares the raw child into a counted reference, so the machine keeps the parts it found.
    return CRefPointer<BaseNode>::share(node);
}

constexpr int32_t kDrinkButtons = 3;

} // namespace

const EventMap& GDrinksMachineNode::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GDrinksMachineNode::OnButtonPressed>(),
    };
    // Built once: the button hook is added to the object node's map, not to the location's.
    static const EventMap map = buildEventMap(GObjectNode::getEventMap(), own);
    return map;
}

void GDrinksMachineNode::OnLoaded() {
    GLocationNode::OnLoaded();
    // Looks among the machine's own children one level deep; applyTemplate later replaces this
    // with the template's copy.
    m_buttonsPanel = held(findChild(nameOf("Buttons"), 1));
}

void GDrinksMachineNode::applyTemplate() {
    // Both parts are reset first, so an early return leaves no parts from an earlier template.
    m_buttonsPanel = nullptr;
    m_selector = nullptr;
    if (getSceneManager() == nullptr)
        return;
    GLocationNode::applyTemplate();
    ControlNode* root = getTemplateRoot();
    if (root == nullptr)
        return;
    m_buttonsPanel = held(root->findChild(nameOf("Buttons"), 1));
    m_selector = held(root->findChild(nameOf("Selector"), 1));
    if (m_selector)
        m_selector->setVisible(false);
}

void GDrinksMachineNode::setLevel(GGameLevelScene* level) {
    GLocationNode::setLevel(level);
    CArray<LocationResource>& resources = editResources();
    // Keeps only the first offered entry.
    if (resources.size() > 1)
        resources.truncate(1);
}

bool GDrinksMachineNode::sendToChildren(int32_t mode, CEvent& event) {
    if (GLocationNode::sendToChildren(mode, event))
        return true;
    // The local copy keeps the panel alive while it delivers the event.
    const CRefPointer<BaseNode> panel = m_buttonsPanel;
    return panel && panel->deliver(mode, event);
}

bool GDrinksMachineNode::chooseResource(GCharacterNode*, CNameId name) {
    if (name == CNameId())
        return false;
    CArray<LocationResource>& resources = editResources();
    if (resources.size() != 0)
        resources[0].name = name == nameOf("Drink") ? CNameId() : name;
    m_chosenDrink = CNameId();
    return true;
}

void GDrinksMachineNode::endChoice(GCharacterNode*, bool, CNameId) {
    CArray<LocationResource>& resources = editResources();
    if (resources.size() != 0)
        resources[0].name = nameOf("Drink");
}

void GDrinksMachineNode::setState(State state) {
    GLocationNode::setState(state);
    const bool waiting = state == kStateNeedsRecharge;
    // States other than ready and waiting leave the buttons and selector as they are.
    if (state != kStateReady && !waiting)
        return;
    if (m_buttonsPanel)
        m_buttonsPanel->setVisible(!waiting);
    if (m_selector)
        m_selector->setVisible(waiting);
}

void GDrinksMachineNode::setShopMode(bool on, int32_t shopGroup, const GUpgradeItem* current,
                                     const GUpgradeItem* next) {
    GLocationNode::setShopMode(on, shopGroup, current, next);
    if (m_selector && !on)
        m_selector->setVisible(getState() == kStateNeedsRecharge);
}

CNameId GDrinksMachineNode::variantOf(const BaseNode& button) const {
    const ObjectConfigurations* configs = getConfigs();
    const GResourceConfig* drink =
        configs != nullptr ? configs->getResourceConfig(getConfig()->providedResources[0].name)
                           : nullptr;
    if (drink == nullptr || drink->modificationsCount.size() == 0)
        return CNameId();
    // Any button not named "Drink2" or "Drink3" picks variant 1.
    int32_t variant = 1;
    for (int32_t i = 2; i <= kDrinkButtons; ++i) {
        if (button.getName() == CNameId(CString("Drink").append(i)))
            variant = i;
    }
    // Clamped to the drink's first count. For example, "Drink3" with a count of 2 gives 2, and the
    // name "<drink>2".
    if (drink->modificationsCount[0] < variant)
        variant = drink->modificationsCount[0];
    const CNameId name(CString(drink->name.toString()).append(variant));
    // A variant with no resource of that name yields the empty name.
    return configs->getResourceConfig(name) != nullptr ? name : CNameId();
}

bool GDrinksMachineNode::OnButtonPressed(CEventControlClicked& event) {
    // Holds the machine alive while the level handles the event.
    const CRefPointer<GDrinksMachineNode> self = CRefPointer<GDrinksMachineNode>::share(this);
    GGameLevelScene* level = getLevel();
    BaseNode* node = event.getNode();
    // The machine itself names no drink: taken, so that the hero is not sent for nothing.
    if (node == this && !isShopMode() && getState() == kStateReady && level != nullptr &&
        level->getCarrier().getHeldClient() == nullptr)
        return true;
    // The level gets the event before the machine reads the button.
    if (level != nullptr && level->OnEvent(event))
        return true;
    if (getConfig() == nullptr || getConfig()->providedResources.size() == 0 ||
        getResources().size() == 0)
        return false;
    // A click that did not come from a panel button, such as one on the machine itself, chooses
    // plain "Drink".
    CNameId chosen = nameOf("Drink");
    if (node != nullptr && m_buttonsPanel && node->getParent() == m_buttonsPanel.get()) {
        chosen = variantOf(*node);
        if (chosen == CNameId())
            return false;
    }
    m_chosenDrink = chosen;
    // A click on the machine itself stops here with its choice recorded. A button press goes on as
    // a fresh click on the machine, sent to the level.
    if (node == this || level == nullptr)
        return false;
    const CRefPointer<CEventControlClicked> onMachine(new CEventControlClicked(this));
    level->OnButtonPressed(*onMachine);
    return true;
}
