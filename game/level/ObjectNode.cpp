/*
 * Gives a play-field object its decoration, its play and shop displays, and its appearing and
 * disappearing. applyTemplate runs the base first and then binds the decoration, taking each named
 * child from the object itself or else from the template root. Each bound child is held by a
 * shared reference. show and hide set the template and play states. The end of "ShopDisappear"
 * then applies the pending template and replays the glow to match the last show or hide.
 * setShopMode picks the shop display or the play display, and closing the shop removes the shop's
 * children by name.
 */
#include "game/level/ObjectNode.h"

#include "engine/scene/NodeEventHook.h"
#include "engine/scene/NodeState.h"
#include "game/config/UpgradeLevel.h"
#include "game/level/GameLevelScene.h"

namespace {

// Gives the node back as a text node only when it is of that kind; null and every other kind give
// null, so a caller tests one pointer.
TextNode* asTextNode(BaseNode* node) {
    return node != nullptr && node->isKindOf(TextNode::kTypeId) ? static_cast<TextNode*>(node)
                                                                : nullptr;
}

// Takes a share of the node, so the member that stores it keeps the node alive even after it
// leaves the tree.
template <typename Node>
CRefPointer<Node> held(Node* node) {
    return CRefPointer<Node>::share(node);
}

// The children the shop puts on an object, which go when the shop closes.
const char* const kShopChildren[] = {"UpButton", "Shop_UpPrice", "Shop_UpRequired",
                                     "Shop_UpRecommended"};

// The control's usual resolution is kept, except that a result of "Normal" becomes the empty name.
// A part with no "Hover" look, which would otherwise drop to "Normal", then keeps what it shows.
CNameId resolvePointerLook(CNameId requested) {
    static const CNameId normal = nameOf("Normal");
    const CNameId next = ControlNode::resolveVisualState(requested);
    return next == normal ? CNameId() : next;
}

} // namespace

// The link is made with the object, so holders can keep it from the start; the scheduler ticks the
// object every kTickMs (30 ms).
GObjectNode::GObjectNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager), m_link(new GObjectLink(this)) {
    setInterval(kTickMs);
}

GObjectNode::~GObjectNode() {
    // The link is cleared while the object still exists, so every holder of the link reads none
    // from then on.
    m_link->clear();
}

const EventMap& GObjectNode::getEventMap() {
    // Built once on first call: the control's entries followed by the client speed-up hook.
    static const EventMapEntry own[] = {
        eventHook<&GObjectNode::OnClientSpeedUp>(),
    };
    static const EventMap map = buildEventMap(ControlNode::getEventMap(), own);
    return map;
}

StateFallback GObjectNode::getVisualStateFallback() const {
    return &resolvePointerLook;
}

void GObjectNode::OnLoaded() {
    // Bound at load so it exists before any template is applied; bindDecoration binds it again
    // later.
    m_pointers = held(findChild(nameOf("Pointers"), 1));
}

void GObjectNode::applyTemplate() {
    // The base applies the template first, so the template root exists when the decoration is
    // looked up.
    ControlNode::applyTemplate();
    bindDecoration();
    // The glow starts hidden until show or the end of "ShopDisappear" sets it.
    if (m_glow)
        m_glow->setVisible(false);
}

void GObjectNode::bindDecoration() {
    // Without a scene manager the template root is not asked for, and only the object's own
    // children are searched.
    ControlNode* root = getSceneManager() != nullptr ? getTemplateRoot() : nullptr;
    const auto find = [this, root](const char* text) {
        const CNameId name = nameOf(text);
        BaseNode* own = findChild(name, 1);
        // An own child of the name wins; the template's child is used only when the object has
        // none.
        return own != nullptr || root == nullptr ? own : root->findChild(name, 1);
    };
    m_pointers = held(find("Pointers"));
    m_selector = held(find("Selector"));
    m_upLevelIcons = held(find("UpLevelIcons"));
    m_glow = held(find("Glow"));
    // A price that is not a text node is no price, even when the template has one.
    const CNameId price = nameOf("Shop_UpPrice");
    TextNode* text = asTextNode(findChild(price, 1));
    if (text == nullptr && root != nullptr)
        text = asTextNode(root->findChild(price, 1));
    m_priceText = held(text);
}

bool GObjectNode::OnStateFinished(CEventNodeStateFinished& event) {
    // Held, because the base handler and the template change below could otherwise release the
    // object during the call.
    const CRefPointer<GObjectNode> self = held(this);
    const bool handled = ControlNode::OnStateFinished(event);
    // The state is named from its object when the event carries one, else from the name in the
    // event.
    const CNameId finished =
        event.getState() != nullptr ? event.getState()->getName() : event.getStateName();
    if (finished != nameOf("ShopDisappear"))
        return handled;
    setTemplateName(m_pendingTemplate);
    if (m_glow)
        playGlow(m_shown ? "ShopAppear" : "ShopDisappear", m_shown);
    return true;
}

void GObjectNode::setLevel(GGameLevelScene* level) {
    if (level == nullptr)
        return;
    m_level = level;
    m_configs = held(level->getObjectConfigurations());
}

void GObjectNode::setShopMode(bool on, int32_t, const GUpgradeItem*, const GUpgradeItem* next) {
    m_shopMode = on;
    // The glow fades when the shop closes, or when it opens with nothing next to offer.
    if (m_glow && (!on || next == nullptr))
        playGlow("ShopDisappear", false);
    if (on)
        enterShopDisplay(next);
    else
        enterPlayDisplay();
}

void GObjectNode::enterShopDisplay(const GUpgradeItem* next) {
    // In the shop the object cannot be hovered, used or hit, and its selector is hidden.
    setHovered(false);
    setEnabled(false);
    setCanBeHit(false);
    if (m_selector)
        m_selector->setVisible(false);
    // Colour 0 is "Neutral"; the call is virtual, so subclasses recolour themselves too.
    setColor(0);
    // An object that the next upgrade builds is shown, so the player sees where it goes.
    if (next != nullptr && next->type != CNameId())
        setVisible(true);
    if (m_upLevelIcons)
        m_upLevelIcons->setVisible(true);
    const CNameId arrowName = nameOf("UpLevelArrow");
    // The arrow is searched in the template root first and only then among the object's own
    // children.
    BaseNode* arrow =
        getTemplateRoot() != nullptr ? getTemplateRoot()->findChild(arrowName, 1) : nullptr;
    if (arrow == nullptr)
        arrow = findChild(arrowName, 1);
    if (arrow != nullptr)
        arrow->setVisible(false);
}

void GObjectNode::enterPlayDisplay() {
    // Opaque white undoes any tint the shop display left.
    setTintColor(CColor(0xFFFFFFFFu));
    setEnabled(true);
    setCanBeHit(true);
    if (m_selector)
        m_selector->setVisible(true);
    if (m_upLevelIcons)
        m_upLevelIcons->setVisible(false);
    // The shop's children go on every close; m_priceText still holds the price node it bound.
    removeShopChildren();
}

void GObjectNode::removeShopChildren() {
    // Each name removes at most one child.
    for (const char* name : kShopChildren) {
        if (BaseNode* child = findChild(nameOf(name), 1))
            removeChild(child);
    }
}

void GObjectNode::show(CNameId templateName) {
    appear(true, templateName, "Show");
    if (m_glow)
        playGlow("ShopAppear", true);
}

void GObjectNode::hide(CNameId templateName) {
    // The glow is left as it is here; the end of "ShopDisappear" hides it.
    appear(false, templateName, "Hide");
}

void GObjectNode::appear(bool shown, CNameId templateName, const char* state) {
    m_shown = shown;
    // Emptied, so the end of "ShopDisappear" applies no template unless a subclass sets one after
    // this call.
    m_pendingTemplate = CNameId();
    setTemplateName(templateName);
    // "Show" or "Hide" is set first, then "ShopAppear".
    setState(nameOf(state), nullptr, CNameId());
    setState(nameOf("ShopAppear"), nullptr, CNameId());
}

void GObjectNode::playGlow(const char* state, bool visible) {
    // Callers check m_glow before calling, as it is used without a test here.
    m_glow->setChildrenState(nameOf(state), nullptr);
    m_glow->setVisible(visible);
}
