/*
 * Handles the shop scene's input and carries out purchases. Presses and hovers come either from
 * the shop list's own events or from the engine's list events, and both lead to buyOffer and
 * hoverOffer. Hovering an offer previews its upgrade on the level with a hint, and the unhover
 * handler undoes this. A purchase checks the catalog and m_money through purchasableNext, flies a
 * copy of the strip element away, pays, switches the catalog's current upgrade and then rebuilds
 * the strip through the offers code. Afterwards slideElements animates the later elements into the
 * gap and the offer that now sits at the bought index is previewed. m_previewedOffer and
 * m_offerBeingBought are strip indices, with -1 meaning none, and they are shared between these
 * steps.
 */
#include "game/screens/GameShopScene.h"

#include <algorithm>
#include <limits>

#include "engine/core/EngineServices.h"
#include "engine/core/Logger.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/io/Dictionary.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/scene/TextNode.h"
#include "engine/ui/UiEvents.h"
#include "game/config/GameEvents.h"
#include "game/config/MoneyText.h"
#include "game/config/UpgradeCatalog.h"
#include "game/effects/SelfDestructNode.h"
#include "game/level/CharacterNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "game/widgets/HintNode.h"
#include "game/widgets/SceneChildren.h"
#include "game/widgets/ShopListNode.h"

namespace {

// Full-white tint for the object or pieces being previewed.
constexpr uint32_t kLit = 0xFFFFFFFFu;
constexpr uint32_t kDimmed = 0xFF888888u;
// Count of the environment buttons named Up1 to Up6 that the unhover handler checks.
constexpr int32_t kEnvironmentSlots = 6;
// Depth given to the hint so it draws above the level's objects.
constexpr float kHintDepth = 3000;
// Lifts the flying copy above the strip's own elements.
constexpr float kCopyDepthRaise = 100;
// The money effect starts this far above the bought object's position.
constexpr float kEffectRise = 50;

// Type-checked downcast; a null node or a node of another kind gives null.
template <typename Node>
Node* asKind(BaseNode* node) {
    return node != nullptr && node->isKindOf(Node::kTypeId) ? static_cast<Node*>(node) : nullptr;
}

// For example type Lamp with "Show" gives the state name LampShow.
CNameId suffixed(CNameId type, const char* suffix) {
    return CNameId(CString(type.toString()).append(suffix));
}

CStringW lookUp(const CString& key) {
    return CEngineServices::instance()->getDictionary()->lookup(key);
}

// The environment piece of a type is every child of the background with a state of its name.
void tintPieces(BaseNode& background, CNameId type, uint32_t color) {
    for (uint32_t i = 0; i < background.getChildCount(); ++i) {
        BaseNode* piece = background.getChild(i);
        // Pieces that have no state of this name keep their tint.
        if (piece->findState(type) != nullptr)
            piece->setTintColor(CColor(color));
    }
}

// Lets callers avoid restarting an animation state that is already playing.
bool isCurrentState(const BaseNode& node, const char* name) {
    const NodeState* state = node.getCurrentState();
    return state != nullptr && state->getName() == nameOf(name);
}

// Only the state's first animator is used, and only when it is a KeyFrame.
KeyFrame* firstKeyFrame(const NodeState* state) {
    Base* first =
        state != nullptr && state->getAnimatorCount() > 0 ? state->getAnimator(0) : nullptr;
    return first != nullptr && first->isKindOf(KeyFrame::kTypeId) ? static_cast<KeyFrame*>(first)
                                                                  : nullptr;
}

// The template's keys are offsets from an element's place: the element's own keys become that
// place plus the offset, wherever both hold a position.
void placeSlideKeys(KeyFrame& own, const KeyFrame& offsets, const CVector3d& place) {
    // Keys and values are paired by index, up to the shorter list.
    CArray<KeyFrameKey>& keys = own.getKeys();
    const CArray<KeyFrameKey>& templateKeys = offsets.getKeys();
    for (uint32_t k = 0; k < keys.size() && k < templateKeys.size(); ++k) {
        CArray<CRefPointer<CPropertyData>>& values = keys[k].values;
        const CArray<CRefPointer<CPropertyData>>& offsetValues = templateKeys[k].values;
        for (uint32_t v = 0; v < values.size() && v < offsetValues.size(); ++v) {
            // For place (100, 40, 0) and offset (-80, 0, 0), the key becomes (20, 40, 0).
            const auto* offset = dynamic_cast<const CPropertyDataVector3d*>(offsetValues[v].get());
            if (offset == nullptr ||
                dynamic_cast<CPropertyDataVector3d*>(values[v].get()) == nullptr)
                continue;
            // Values are shared with the copies the element came from.
            values[v] =
                CRefPointer<CPropertyData>(new CPropertyDataVector3d(offset->getValue() + place));
        }
    }
}

} // namespace

// Built once: the base scene's map extended by the shop list's press and hover and by control
// clicks.
const EventMap& GGameShopScene::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GGameShopScene::OnShopItemPressed>(),
        eventHook<&GGameShopScene::OnShopItemHovered>(),
        eventHook<&GGameShopScene::OnShopButtonPressed>(),
    };
    static const EventMap map = buildEventMap(GBaseSceneNode::getEventMap(), own);
    return map;
}

// The engine list's press and hover lead to the same paths as the shop list's own events.
bool GGameShopScene::OnListItemPressed(CEventNode& event) {
    buyOffer(static_cast<CEventListItem&>(event).getItem());
    return true;
}

// Returns false, as the other hover handler does, so the hover is not taken as consumed, unlike a
// press.
bool GGameShopScene::OnListItemHovered(CEventNode& event) {
    hoverOffer(static_cast<CEventListItem&>(event).getItem());
    return false;
}

bool GGameShopScene::OnShopItemPressed(GShopListItemPressedEvent& event) {
    buyOffer(event.getIndex());
    return true;
}

bool GGameShopScene::OnShopItemHovered(GShopListItemHoveredEvent& event) {
    hoverOffer(event.getIndex());
    return false;
}

bool GGameShopScene::OnShopButtonPressed(CEventControlClicked& event) {
    // The base scene's buttons, such as continue, are handled first.
    if (OnButtonPressed(event))
        return true;
    BaseNode* node = event.getNode();
    if (node == nullptr)
        return false;
    if (node == m_itemsList) {
        // Disabled elements do not click, so a press on an unaffordable offer lands here: the
        // money it lacks flashes.
        playCue("ShopCantBought");
        if (m_moneyText != nullptr)
            m_moneyText->setState(nameOf("CantBuy"), nullptr, CNameId());
        return true;
    }
    // Clicking an object on the level buys its next upgrade directly, through the same checks as a
    // strip purchase.
    if (GLocationNode* location = asKind<GLocationNode>(node))
        buyLocationUpgrade(*location);
    else if (GStaffNode* member = asKind<GStaffNode>(node))
        buyStaffUpgrade(*member);
    return false;
}

bool GGameShopScene::OnNodeUnhovered(CEventControlUnhovered& event) {
    if (GBaseSceneNode::OnNodeUnhovered(event))
        return true;
    // Any unhover closes the hint; the steps below restore the level behind it.
    hideHint();
    const BaseNode* node = event.getNode();
    if (node == nullptr)
        return false;
    // Environment buttons Up1 to Up6 return their background pieces to the UpNBack state, but only
    // while their slot still has a next upgrade.
    for (int32_t slot = 1; slot <= kEnvironmentSlots; ++slot) {
        const CString button = CString("Up").append(slot);
        if (node->getName() != CNameId(button))
            continue;
        const GUpgradeItem* current = nullptr;
        const GUpgradeItem* next = nullptr;
        BaseNode* background = m_level ? m_level->getBackground() : nullptr;
        if (m_catalog && m_catalog->getCurrentAndNext(CNameId(button), current, next) &&
            next != nullptr && background != nullptr)
            background->setChildrenState(CNameId(CString(button).append("Back")), nullptr);
        return true;
    }
    // Walks the node's parents so that leaving any part of a strip element ends the preview.
    for (const BaseNode* inside = node; inside != nullptr && m_itemsList != nullptr;
         inside = inside->getParent()) {
        if (inside == m_itemsList) {
            hideOfferPreview();
            break;
        }
    }
    return false;
}

GShopOffer* GGameShopScene::offerAt(int32_t index) const {
    // Out of range, including -1, gives null, so callers can pass m_previewedOffer unchecked.
    if (m_itemsList == nullptr || index < 0 || index >= m_itemsList->getItemCount())
        return nullptr;
    // The shop is the only one to give the strip's items their data.
    return static_cast<GShopOffer*>(m_itemsList->getItemData(index));
}

void GGameShopScene::hoverOffer(int32_t index) {
    // The hint closes even when the index has no offer.
    hideHint();
    if (offerAt(index) == nullptr)
        return;
    // Kept so hideOfferPreview can undo this preview later.
    m_previewedOffer = index;
    showOfferPreview();
}

void GGameShopScene::showOfferPreview() {
    const GShopOffer* offer = offerAt(m_previewedOffer);
    if (offer == nullptr || offer->next == nullptr || !m_level)
        return;
    const CNameId type = offer->next->type;
    const CString name = type.toString();
    // Environment offers light the background pieces that carry the upgrade's state and switch
    // them to the type's state and its Show state.
    if (!offer->object) {
        BaseNode* background = m_level->getBackground();
        if (background == nullptr)
            return;
        tintPieces(*background, type, kLit);
        background->setChildrenState(type, nullptr);
        background->setChildrenState(suffixed(type, "Show"), nullptr);
        // Placed beside the piece by the hint's state of the piece's slot.
        showHint(offer->next->name, lookUp(name), lookUp(CString(name).append("_Info")));
        return;
    }
    if (m_hintNode == nullptr)
        return;
    GObjectNode& object = *offer->object;
    // The hint is placed by the object's name state and titled with the upgrade type's dictionary
    // entries.
    showHint(object.getName(), lookUp(name), lookUp(CString(name).append("_Info")));
    GLocationNode* location = asKind<GLocationNode>(&object);
    // Characters show without a type; other objects show the upgrade's type.
    object.show(object.isKindOf(GCharacterNode::kTypeId) ? CNameId() : type);
    // SandwichMachine2 shows Sandwich2 with its first child hidden; SandwichMachine3 shows the
    // child as well.
    const bool sandwich = type == nameOf("SandwichMachine2") || type == nameOf("SandwichMachine3");
    if (location != nullptr && sandwich && m_sandwich2 != nullptr) {
        m_sandwich2->setVisible(true);
        if (m_sandwich2->getChildCount() > 0)
            m_sandwich2->getChild(0)->setVisible(type != nameOf("SandwichMachine2"));
    }
    // Shop mode gets the offer's next upgrade even when it is not yet affordable or for sale.
    object.setShopMode(true, m_money, offer->current, offer->next);
    object.setTintColor(CColor(kLit));
    if (location != nullptr)
        m_level->layoutDancePads();
}

// Undoes showOfferPreview for the offer at m_previewedOffer and always clears the index, even with
// no offer there.
void GGameShopScene::hideOfferPreview() {
    const GShopOffer* offer = offerAt(m_previewedOffer);
    if (offer != nullptr && offer->next != nullptr && m_level) {
        const CNameId current = offer->current != nullptr ? offer->current->type : CNameId();
        const CNameId next = offer->next->type;
        if (offer->object) {
            GObjectNode& object = *offer->object;
            GLocationNode* location = asKind<GLocationNode>(&object);
            // Objects go back to showing their current type, or nothing for characters.
            object.hide(object.isKindOf(GCharacterNode::kTypeId) ? CNameId() : current);
            if (location != nullptr && current == nameOf("SandwichMachine1") &&
                m_sandwich2 != nullptr && m_sandwich2->getChildCount() > 0)
                m_sandwich2->getChild(0)->setVisible(false);
            // Recomputes shop mode, which shows the next upgrade only when it is on sale.
            updateObjectShopMode(object);
            object.setTintColor(CColor(kDimmed));
            if (location != nullptr)
                m_level->layoutDancePads();
        } else if (BaseNode* background = m_level->getBackground()) {
            tintPieces(*background, next, kDimmed);
            background->setChildrenState(current, nullptr);
            background->setChildrenState(suffixed(next, "Hide"), nullptr);
        }
    }
    m_previewedOffer = -1;
}

void GGameShopScene::showHint(CNameId place, const CStringW& title, const CStringW& text) {
    if (m_hintNode == nullptr)
        return;
    m_hintNode->setTexts(title, text);
    // The state named after place moves the hint beside that object or slot.
    m_hintNode->setState(place, nullptr, CNameId());
    CVector3d position = m_hintNode->getPosition();
    // Depth is set after the state, so the state's position keeps x and y but loses its z.
    position.z = kHintDepth;
    m_hintNode->setPosition(position);
    // Moving from one offer to another keeps the appear animation running instead of restarting
    // it.
    if (!isCurrentState(*m_hintNode, "OnAppear"))
        m_hintNode->setState(nameOf("OnAppear"), nullptr, CNameId());
}

void GGameShopScene::hideHint() {
    // A hidden hint or one already disappearing is left alone.
    if (m_hintNode != nullptr && m_hintNode->isVisible() &&
        !isCurrentState(*m_hintNode, "OnDisappear"))
        m_hintNode->setState(nameOf("OnDisappear"), nullptr, CNameId());
}

void GGameShopScene::buyOffer(int32_t index) {
    // Kept: the rebuild after the purchase lets the strip drop it.
    const CRefPointer<GShopOffer> offer = CRefPointer<GShopOffer>::share(offerAt(index));
    // Refused before the strip shows anything of a purchase.
    if (!offer || offer->next == nullptr || purchasableNext(offer->next->name) == nullptr)
        return;
    // Compared after the purchase: only a strip that lost an item slides its elements.
    const int32_t countBefore = m_itemsList->getItemCount();
    // Read by rebuildOffers when it keeps the window full, and by slideElements.
    m_offerBeingBought = index;
    // Element and item indices differ once the strip scrolls, so the element is looked up through
    // the item.
    const int32_t element = m_itemsList->elementIndexOfItem(index);
    if (BaseNode* shown = m_itemsList->getElement(element)) {
        // The element flies off as a copy, which goes once its state has played.
        const CRefPointer<GSelfDestructNode> holder(
            new GSelfDestructNode(CContentKey(), m_itemsList, getSceneManager()));
        // The holder sits where the element is, and the copy at the holder's origin.
        CVector3d position = m_itemsList->getElementPosition(element);
        position.z += kCopyDepthRaise;
        holder->setPosition(position);
        const CRefPointer<BaseNode> copy = shown->clone(holder.get(), getSceneManager());
        copy->setPosition(CVector3d(0, 0, 0));
        // SelfDestruct on the holder's children plays the fly-off and then removes the copy.
        holder->setChildrenState(nameOf("SelfDestruct"), nullptr);
    }
    // So that the offer taking its place counts as new.
    if (uint32_t(index) < m_previousOffers.size())
        m_previousOffers.eraseAt(uint32_t(index));
    // The offer's object kind chooses the path: none is environment, then location, then staff.
    bool bought = false;
    if (!offer->object)
        bought = buyEnvironmentUpgrade(*offer);
    else if (GLocationNode* location = asKind<GLocationNode>(offer->object.get()))
        bought = buyLocationUpgrade(*location);
    else if (GStaffNode* member = asKind<GStaffNode>(offer->object.get()))
        bought = buyStaffUpgrade(*member);
    if (!bought)
        return;
    // Sliding needs m_offerBeingBought set above; a rebuild that leaves the count unchanged skips
    // it.
    if (m_itemsList->getItemCount() < countBefore)
        slideElements();
    hideHint();
    // The next offer that slid into this index is previewed at once, since the pointer is still
    // over it.
    if (offerAt(index) != nullptr) {
        m_previewedOffer = index;
        showOfferPreview();
    }
}

// Gives the slot's next upgrade only when it exists, its level is reached and m_money covers its
// price; for example 300 money and a price of 350 give null.
const GUpgradeItem* GGameShopScene::purchasableNext(CNameId slot) const {
    const GUpgradeItem* current = nullptr;
    const GUpgradeItem* next = nullptr;
    if (!m_level || !m_catalog)
        return nullptr;
    // A false result leaves next null, which the check below turns away.
    m_catalog->getCurrentAndNext(slot, current, next);
    if (next == nullptr || next->level > levelIndex() || next->price > m_money)
        return nullptr;
    // A purchase makes current the slot's first upgrade of the type: with the type earlier in
    // the slot it would bring nothing for the money.
    if (m_catalog->findByType(slot, next->type) != next) {
        // A refused purchase is logged as a warning and changes nothing.
        CLogger::instance()->log(
            u"The shop does not sell " + CStringW(next->type.toString().c_str()) + u" for " +
                CStringW(slot.toString().c_str()) + u": the slot holds that type before it",
            CLogger::LevelWarning);
        return nullptr;
    }
    return next;
}

// Order matters: the effect shows the price, then the catalog switches the slot's current upgrade,
// then the money is taken.
void GGameShopScene::payFor(GObjectNode& object, const GUpgradeItem& next) {
    playPurchaseMoneyEffect(object, next.price);
    // From now on computeMoney counts this upgrade's price as spent.
    m_catalog->setCurrentByName(object.getName(), next.type);
    spend(next.price);
}

// Stops at 0: 100 money and a price of 150 leave 0.
void GGameShopScene::spend(int32_t price) {
    m_money = int32_t(
        std::clamp<int64_t>(int64_t(m_money) - price, 0, std::numeric_limits<int32_t>::max()));
}

void GGameShopScene::settlePurchase(GObjectNode& object, const GUpgradeItem& bought) {
    GLocationNode* location = asKind<GLocationNode>(&object);
    // A required upgrade can change what else is on offer or for sale, so the whole shop state is
    // refreshed; otherwise only this object and the strip are.
    if (bought.required) {
        refreshShopState(false);
    } else {
        if (location != nullptr)
            m_level->layoutDancePads();
        updateObjectShopMode(object);
        rebuildOffers();
    }
    // Plays the location's own HideBought state after the refresh.
    if (location != nullptr)
        location->setState(nameOf("HideBought"), nullptr, CNameId());
    updateMoneyText();
    // The level is told about the new type so it can open it when play starts.
    m_level->queueNewlyOpened(bought.type);
    playCue("ShopBought");
}

bool GGameShopScene::buyLocationUpgrade(GLocationNode& location) {
    const GUpgradeItem* next = purchasableNext(location.getName());
    ObjectConfigurations* configs = m_level ? m_level->getObjectConfigurations() : nullptr;
    // Without a location config for the next type nothing is paid and false is returned.
    GLocationConfig* config =
        next != nullptr && configs != nullptr ? configs->getLocationConfig(next->type) : nullptr;
    if (config == nullptr)
        return false;
    payFor(location, *next);
    // The new config is applied only after payment, so a refused purchase never changes the
    // location.
    location.setTemplateName(config->name);
    location.setColor(0);
    location.setConfig(config);
    location.setLevel(m_level.get());
    settlePurchase(location, *next);
    return true;
}

bool GGameShopScene::buyStaffUpgrade(GStaffNode& member) {
    const GUpgradeItem* next = purchasableNext(member.getName());
    ObjectConfigurations* configs = m_level ? m_level->getObjectConfigurations() : nullptr;
    GStaffConfig* config =
        next != nullptr && configs != nullptr ? configs->getStaffConfig(next->type) : nullptr;
    // As with locations, a missing staff config leaves money and catalog unchanged.
    if (config == nullptr)
        return false;
    payFor(member, *next);
    member.setConfig(config);
    member.setLevel(m_level.get());
    settlePurchase(member, *next);
    return true;
}

// The strip enables only what the player can afford, but a press may come from elsewhere (the
// engine's list event, a tutorial), so money and level are checked here too.
bool GGameShopScene::buyEnvironmentUpgrade(const GShopOffer& offer) {
    // Both the name and the type come from the catalog item that purchasableNext returns, not from
    // the offer.
    const GUpgradeItem* next = offer.next != nullptr ? purchasableNext(offer.next->name) : nullptr;
    if (next == nullptr)
        return false;
    // Environment upgrades are set by the item's own name, since they have no object.
    m_catalog->setCurrentByName(next->name, next->type);
    spend(next->price);
    // Background pieces switch to the bought type and then to its HideBought state.
    if (BaseNode* background = m_level->getBackground()) {
        background->setChildrenState(next->type, nullptr);
        background->setChildrenState(suffixed(next->type, "HideBought"), nullptr);
    }
    // Rebuilt before the money text is updated, which also refreshes the all-bought label.
    rebuildOffers();
    updateMoneyText();
    playCue("ShopBought");
    return true;
}

void GGameShopScene::playPurchaseMoneyEffect(GObjectNode& object, int32_t price) {
    BaseNode* effects = m_level ? m_level->getEffectsHolder() : nullptr;
    // The level's own manager holds its setting's templates.
    SceneManager* manager = m_level ? m_level->getSceneManager() : nullptr;
    // The MoneyEffectShop template comes from the level's scene manager, and the clone uses that
    // manager too.
    TemplateCollectionNode* templates =
        manager != nullptr ? manager->getTemplateCollection() : nullptr;
    BaseNode* source =
        templates != nullptr ? templates->getTemplate(nameOf("MoneyEffectShop")) : nullptr;
    // With no effects holder or no template, no effect is shown; the purchase itself goes on.
    if (effects == nullptr || source == nullptr)
        return;
    // The clone is added under the effects holder, and its SelfDestruct state removes it later.
    const CRefPointer<BaseNode> effect = source->clone(effects, manager);
    const CVector3d& at = object.getPosition();
    // The effect rises from a point kEffectRise above the object.
    effect->setPosition(CVector3d(at.x, at.y - kEffectRise, at.z));
    effect->setVisible(true);
    effect->setChildrenState(nameOf("SelfDestruct"), nullptr);
    BaseNode* holder = findChildOf(effect.get(), "Holder");
    if (TextNode* text = findChildOf<TextNode>(holder, "Text"))
        text->setText(CStringW());
    // A price of 150 is shown as the change -150.
    if (TextNode* money = findChildOf<TextNode>(holder, "Money")) {
        money->setText(formatMoneyChangeText(-price));
    }
    // The level's money effect slides aside for a newer one; the shop's stays. A slide stopped
    // without its end reported would keep the state, and the effect, for ever.
    NodeState* state = holder != nullptr ? holder->findState(nameOf("SelfDestruct")) : nullptr;
    if (state == nullptr)
        return;
    // References held while the slide animators are stopped, so the stop cannot release the effect
    // or the state in the middle of it.
    const CRefPointer<BaseNode> keptEffect = effect;
    const CRefPointer<NodeState> keptState = CRefPointer<NodeState>::share(state);
    // Only the Left and Right animators that are running are stopped; the others play on.
    for (const char* slide : {"Left", "Right"}) {
        if (Base* animator = keptState->findAnimator(nameOf(slide));
            animator != nullptr && animator->isRunning())
            animator->stop(true);
    }
}

// Needs the strip's SlideL template state to have a KeyFrame whose keys are offsets; without one
// the elements stay put and m_offerBeingBought is not cleared.
void GGameShopScene::slideElements() {
    if (m_offerBeingBought == -1 || m_itemsList == nullptr)
        return;
    ControlNode* root = m_itemsList->getTemplateRoot();
    BaseNode* elementTemplate = root != nullptr ? root->findChild(nameOf("Element"), 1) : nullptr;
    const KeyFrame* offsets = elementTemplate != nullptr
                                  ? firstKeyFrame(elementTemplate->findState(nameOf("SlideL")))
                                  : nullptr;
    if (offsets == nullptr)
        return;
    // A negative element index makes the loop below run no times.
    const int32_t first = m_itemsList->elementIndexOfItem(m_offerBeingBought);
    // Goes from the bought element to the end of the visible run, stopping at the first missing or
    // hidden element.
    for (int32_t k = first; k >= 0; ++k) {
        BaseNode* element = m_itemsList->getElement(k);
        if (element == nullptr || !element->isVisible())
            break;
        if (KeyFrame* own = firstKeyFrame(element->findState(nameOf("SlideL"))))
            placeSlideKeys(*own, *offsets, element->getPosition());
        // Each element's SlideL keys are rebased on its own place before the state starts.
        element->setState(nameOf("SlideL"), nullptr, CNameId());
    }
    // Cleared so that later rebuilds do not treat the strip as mid-purchase.
    m_offerBeingBought = -1;
}
