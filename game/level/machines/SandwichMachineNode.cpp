/*
 * Binds the sandwich machine's template parts and keeps their visibility in step with the shop and
 * the machine's states. It also links the machines of a level as partners and turns the two picks
 * into a product. applyTemplate clears every part and rebinds it from the template root. setLevel
 * links the partner, empties the offer and waits for a recharge. make writes the product as the
 * only resource at 0 and starts the recharge, which clears the picks here and on both partners.
 */
#include "game/level/machines/SandwichMachineNode.h"

#include <algorithm>

#include "engine/io/ContentManager.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/SpriteNode.h"
#include "game/level/GameLevelScene.h"

// Binding, set-up, the shop's looks and the production; the panel is in
// SandwichMachineNodePanel.cpp.

namespace {

CRefPointer<BaseNode> held(BaseNode* node) {
    return CRefPointer<BaseNode>::share(node);
}

void showPart(const CRefPointer<BaseNode>& node, bool visible) {
    // Missing parts are skipped, so templates may leave any of them out.
    if (node)
        node->setVisible(visible);
}

bool isMachine(CNameId templateName, const char* model) {
    // Compares a template name with a model name.
    return templateName == nameOf(model);
}

} // namespace

const EventMap& GSandwichMachineNode::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GSandwichMachineNode::OnButtonPressed>(),
    };
    static const EventMap map = buildEventMap(GObjectNode::getEventMap(), own);
    return map;
}

void GSandwichMachineNode::applyTemplate() {
    // Every part is reset before rebinding, so a template lacking a part leaves it null rather
    // than stale.
    for (CRefPointer<BaseNode>* part :
         {&m_background, &m_body, &m_buttonsPanel, &m_makeButton, &m_productIcon,
          &m_machineSelector, &m_cursorArea, &m_cursor, &m_fruit, &m_glass})
        *part = nullptr;
    // Without a scene manager, the machine keeps no parts at all.
    if (getSceneManager() == nullptr)
        return;
    GLocationNode::applyTemplate();
    if (ControlNode* root = getTemplateRoot())
        bindParts(*root);
}

void GSandwichMachineNode::bindParts(ControlNode& root) {
    const auto find = [&root](const char* name) { return held(root.findChild(nameOf(name), 1)); };
    // A counter without "Bg", the extra one of a pair, draws its panel's frame as "Frame".
    m_background = find("Bg");
    if (!m_background)
        m_background = find("Frame");
    m_body = find("Body");
    // Called once the frame and body are bound, the only two parts it touches.
    hidePartsFor(getTemplateName());
    m_productIcon = find("Icon");
    // Only a sprite is kept, because showProductIcon casts the icon to one.
    if (m_productIcon && !m_productIcon->isKindOf(SpriteNode::kTypeId))
        m_productIcon = nullptr;
    showPart(m_productIcon, false);
    m_buttonsPanel = find("Buttons");
    if (m_buttonsPanel) {
        m_makeButton = held(m_buttonsPanel->findChild(nameOf("SandwichMake"), 1));
        // A "SandwichMake" that is not a control is dropped, and refreshChoices then leaves it
        // alone.
        if (m_makeButton && !m_makeButton->isKindOf(ControlNode::kTypeId))
            m_makeButton = nullptr;
    }
    m_machineSelector = find("Selector");
    showPart(m_machineSelector, false);
    m_cursorArea = find("CursorArea");
    m_cursor = find("Cursor");
    if (m_cursor) {
        m_fruit = held(m_cursor->findChild(nameOf("Fruit"), 1));
        m_glass = held(m_cursor->findChild(nameOf("Glass"), 1));
    }
}

// The shop shows no panel frames. The second counter stands at a place of its own, with its
// body, wherever the club has it or the shop previews it; the third model's added part has none.
void GSandwichMachineNode::hidePartsFor(CNameId name) {
    // Model 1 loses its frame only in the shop; models 2 and 3 always lose it, and model 3 its
    // body too.
    if (!((isShopMode() && isMachine(name, "SandwichMachine1")) ||
          isMachine(name, "SandwichMachine2") || isMachine(name, "SandwichMachine3")))
        return;
    showPart(m_background, false);
    if (isMachine(name, "SandwichMachine3"))
        showPart(m_body, false);
}

void GSandwichMachineNode::setLevel(GGameLevelScene* level) {
    GLocationNode::setLevel(level);
    if (getConfig() == nullptr)
        return;
    // Linked before the offer is emptied and the state is set, so the partner is already known
    // when setState decides on the panel.
    linkToPartner();
    editResources().clear();
    updateCapacityDisplay();
    setState(kStateNeedsRecharge);
    clearChoices();
    refreshChoices();
}

void GSandwichMachineNode::linkToPartner() {
    const ControlNode* root = getTemplateRoot();
    if (root == nullptr || getLevel() == nullptr)
        return;
    // A machine with a "Bg" becomes the other's main partner; one without becomes the other's
    // extra partner.
    const bool hasBackground = root->findChild(nameOf("Bg"), 1) != nullptr;
    for (const CRefPointer<GLocationNode>& location : getLevel()->getLocations()) {
        // Only the first other sandwich machine is linked, and only that one's field is written;
        // this machine's own partner fields are left unset here.
        if (location.get() == this || !location->isKindOf(kTypeId))
            continue;
        auto* other = static_cast<GSandwichMachineNode*>(location.get());
        (hasBackground ? other->m_mainPartner : other->m_extraPartner) = this;
        return;
    }
}

void GSandwichMachineNode::setShopMode(bool on, int32_t shopGroup, const GUpgradeItem* current,
                                       const GUpgradeItem* next) {
    GLocationNode::setShopMode(on, shopGroup, current, next);
    // The shop shows no panel, so not its frame either.
    showPart(m_buttonsPanel, !on);
    showPart(m_background, !on);
    // The selector is hidden on entering and on leaving the shop.
    showPart(m_machineSelector, false);
    if (!on)
        showPart(m_body, true);
}

void GSandwichMachineNode::show(CNameId templateName) {
    setShown(true);
    // With no template yet, the new one is adopted at once and appears. Otherwise it waits as
    // pending while the current one disappears.
    if (getTemplateName() == CNameId()) {
        setPendingTemplate(CNameId());
        setTemplateName(templateName);
        setState(nameOf("ShopAppear"), nullptr, CNameId());
        if (BaseNode* glow = getGlow()) {
            glow->setChildrenState(nameOf("ShopAppear"), nullptr);
            glow->setVisible(true);
        }
    } else {
        setPendingTemplate(templateName);
        setState(nameOf("ShopDisappear"), nullptr, CNameId());
    }
    // The model's hidden parts are applied for the incoming template name.
    if (isMachine(templateName, "SandwichMachine2") || isMachine(templateName, "SandwichMachine3"))
        showPart(m_background, false);
    if (isMachine(templateName, "SandwichMachine3"))
        showPart(m_body, false);
}

void GSandwichMachineNode::hide(CNameId templateName) {
    setShown(false);
    setPendingTemplate(CNameId());
    setTemplateName(templateName);
    setState(nameOf("ShopAppear"), nullptr, CNameId());
}

bool GSandwichMachineNode::startRecharge(GCharacterNode* recharger) {
    // Unset picks are -1, so any recharge requested before both picks are made is refused.
    if (m_leftChoice < 0 || m_rightChoice < 0)
        return false;
    // Holds the machine alive while it and its partners are refreshed.
    const CRefPointer<GSandwichMachineNode> self = CRefPointer<GSandwichMachineNode>::share(this);
    const bool started = GLocationNode::startRecharge(recharger);
    // The icon and the picks are cleared even when the location refuses to start.
    showPart(m_productIcon, false);
    clearChoices();
    refreshChoices();
    // Both partners lose their picks as well, so a copied pick cannot start a second production.
    for (GSandwichMachineNode* partner : {m_mainPartner.get(), m_extraPartner.get()}) {
        if (partner == nullptr)
            continue;
        partner->clearChoices();
        partner->refreshChoices();
    }
    return started;
}

void GSandwichMachineNode::setState(State state) {
    GLocationNode::setState(state);
    if (state == kStateNeedsRecharge) {
        showPart(m_productIcon, false);
        showPanel(true);
        showPart(m_machineSelector, false);
        refreshChoices();
    } else if (state == kStateReady) {
        // A machine with an extra partner keeps its panel visible when ready.
        if (!m_extraPartner)
            showPanel(false);
        showProductIcon();
        showPart(m_machineSelector, true);
    }
}

void GSandwichMachineNode::showPanel(bool visible) {
    showPart(m_buttonsPanel, visible);
    showPart(m_background, visible && !isShopMode());
}

void GSandwichMachineNode::showProductIcon() {
    if (!m_productIcon)
        return;
    m_productIcon->setVisible(true);
    const ObjectConfigurations* configs = getConfigs();
    // The icon follows the first resource, which make set to the product.
    const GResourceConfig* product = configs != nullptr && getResources().size() != 0
                                         ? configs->getResourceConfig(getResources()[0].name)
                                         : nullptr;
    CContentManager* content = getContentManager();
    if (product == nullptr || content == nullptr)
        return;
    // An icon name "A" loads ".../SandwichMachine/Icons/A.png".
    const CRefPointer<CContent> image =
        content->loadAtlasTexture(u"levels/common/Locations/SandwichMachine/Icons/" +
                                      CStringW(product->iconName.c_str()) + u".png",
                                  true);
    // bindParts keeps the icon only when it is a sprite.
    static_cast<SpriteNode*>(m_productIcon.get())
        ->setImage(static_cast<CAtlasTexture*>(image.get()));
}

// The recipe's product, made from the picks (each at most its side's variants) when such a
// resource exists.
bool GSandwichMachineNode::make(const GResourceConfig& recipe) {
    // Each pick is clamped to its side's count. With picks 3 and 1, counts {2, 3} and recipe "S",
    // the product is "S21".
    m_leftChoice = std::min(m_leftChoice, recipe.modificationsCount[0]);
    m_rightChoice = std::min(m_rightChoice, recipe.modificationsCount[1]);
    const CNameId product(
        CString(recipe.name.toString()).append(m_leftChoice).append(m_rightChoice));
    // With no such resource nothing is made, though the picks stay clamped.
    if (getConfigs()->getResourceConfig(product) == nullptr)
        return false;
    // The product copies the first offered entry's other fields.
    LocationResource entry = getConfig()->providedResources[0];
    entry.name = product;
    entry.amount = 0;
    CArray<LocationResource>& resources = editResources();
    resources.clear();
    resources.append(entry);
    // The picks are still set at this point, so the recharge is not refused; it then clears them.
    startRecharge(nullptr);
    if (!m_extraPartner)
        showPanel(false);
    showPart(m_productIcon, false);
    showPart(m_machineSelector, true);
    return true;
}
