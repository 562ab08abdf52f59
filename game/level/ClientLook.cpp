/*
 * Builds what the player sees of a client by cloning the level's templates under the client's
 * object in bind, then keeps those clones in step with the client's state as read through
 * IShownClient. Each later update returns early when its node was never bound, so a template left
 * out of the level only removes that part of the look. Heart icons take Full, Medium or Empty from
 * the heart count, and a flash effect is cloned over each icon that changes. Wish icons are hidden
 * and then shown again on each update. The action panel is rebuilt on each showActionPanel call,
 * and panelButtonOf maps its clicks back to a button index. The item highlight and body tint
 * follow the items the caller passes as carried; a warned item change holds its highlight until
 * clearItemWarning.
 */
#include "game/level/ClientLook.h"

#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/BaseProgressBarNode.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/scene/TextNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/ClientConfig.h"
#include "game/config/ClientWishList.h"
#include "game/config/GameServices.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ClientNeighbourhood.h"
#include "game/level/IShownClient.h"
#include "game/level/LocationNode.h"
#include "game/level/ObjectNode.h"
#include "game/widgets/SectorSpriteNode.h"

namespace {

// A served client's hearts stay visible for the client's first 2000 ms of life, compared against
// getLifeTime.
constexpr int32_t kHeartsShownMs = 2000;
constexpr uint32_t kBodyTint = 0xFF000000u;
constexpr uint32_t kBodyHighlight = 0xFF600000u;
// Panel buttons are named Button1 to Button3, so resources past the third have no button.
constexpr uint32_t kMaxPanelButtons = 3;
// bind moves the icons node to this z, keeping the x and y it has in the template.
constexpr float kIconsDepth = 50.0f;

// Gives an empty CNameId for a node that has no current state.
CNameId stateOf(const BaseNode& node) {
    return node.getCurrentState() != nullptr ? node.getCurrentState()->getName() : CNameId();
}

// "levels/common/Icons/<IconName>.png"; none without content.
CRefPointer<CAtlasTexture> loadIcon(const BaseNode& node, const GResourceConfig& resource) {
    CContentManager* content = node.getContentManager();
    if (content == nullptr)
        return nullptr;
    const CStringW name = u"levels/common/Icons/" + CStringW(resource.iconName.c_str()) + u".png";
    const CRefPointer<CContent> loaded = content->loadAtlasTexture(name, true);
    return CRefPointer<CAtlasTexture>::share(static_cast<CAtlasTexture*>(loaded.get()));
}

// Null for a null node or one that is not a sprite, so callers can test and use the result in one
// if.
SpriteNode* asSprite(BaseNode* node) {
    return node != nullptr && node->isKindOf(SpriteNode::kTypeId) ? static_cast<SpriteNode*>(node)
                                                                  : nullptr;
}

TemplateCollectionNode* templatesOf(const BaseNode& node) {
    SceneManager* manager = node.getSceneManager();
    return manager != nullptr ? manager->getTemplateCollection() : nullptr;
}

// Index 0 gives "Button1" and index 2 gives "Button3"; panelButtonOf builds names the same way, so
// both stay in step.
CNameId panelButtonName(uint32_t index) {
    CString name("Button");
    name.append(int32_t(index + 1));
    return CNameId(name);
}

bool isServed(const IShownClient& client) {
    return client.getClientState() == GClientState::kStateServedByStaff ||
           client.getClientState() == GClientState::kStateSelfServing;
}

} // namespace

// Null when there is no collection or no template of that name; the copy is parented to the
// client's object and made visible.
CRefPointer<BaseNode> GClientLook::cloneTemplate(TemplateCollectionNode* templates,
                                                 const char* name) {
    const BaseNode* model = templates != nullptr ? templates->getTemplate(nameOf(name)) : nullptr;
    if (model == nullptr)
        return nullptr;
    GObjectNode& client = m_client.getObject();
    CRefPointer<BaseNode> copy = model->clone(&client, client.getSceneManager());
    copy->setVisible(true);
    return copy;
}

void GClientLook::bind(TemplateCollectionNode* templates) {
    // The label is cloned only when the template is a TextNode, because it is cast to one; it
    // shows the object's name at once, and fillBlankName fills it later only if it is still blank.
    if (developerMode) {
        const BaseNode* model =
            templates != nullptr ? templates->getTemplate(nameOf("ClientName")) : nullptr;
        if (model != nullptr && model->isKindOf(TextNode::kTypeId)) {
            const CRefPointer<BaseNode> label = cloneTemplate(templates, "ClientName");
            m_nameLabel = CRefPointer<TextNode>::share(static_cast<TextNode*>(label.get()));
            showName(CStringW(m_client.getObject().getName().toString().c_str()));
        }
    }
    m_heartsNode = cloneTemplate(templates, "ClientHearts");
    m_iconsNode = cloneTemplate(templates, "Icons");
    // Without icons there is no progress bar either; the hearts and the label are already bound by
    // this point.
    if (!m_iconsNode)
        return;
    const CVector3d& at = m_iconsNode->getPosition();
    m_iconsNode->setPosition({at.x, at.y, kIconsDepth});
    // The progress bar is kept only when the found child really is a progress bar node.
    BaseNode* progress = m_iconsNode->findChild(nameOf("Progress"), 1);
    if (progress != nullptr && progress->isKindOf(BaseProgressBarNode::kTypeId))
        m_progressNode =
            CRefPointer<BaseProgressBarNode>::share(static_cast<BaseProgressBarNode*>(progress));
}

void GClientLook::showName(const CStringW& name) {
    if (m_nameLabel)
        m_nameLabel->setText(name);
}

void GClientLook::fillBlankName(const CStringW& name) {
    if (m_nameLabel && m_nameLabel->getText().isEmpty())
        m_nameLabel->setText(name);
}

bool GClientLook::isShownHovered() const {
    const GLocationNode* location = m_client.getLocation();
    return m_client.getObject().isHovered() || (location != nullptr && location->isHovered());
}

// Hearts

void GClientLook::updateHeartIcons() {
    if (!m_heartsNode)
        return;
    const float hearts = m_client.getHearts();
    // Hidden only when all of these hold: the client is served, neither it nor its location is
    // hovered, it is older than 2000 ms, its neighbourhood's talk rate is zero, and it is not kept
    // shown.
    if (isServed(m_client) && !isShownHovered() && m_client.getLifeTime() > kHeartsShownMs &&
        m_client.getNeighbourhood().getTalkSecondsPerHeart() == 0 && !m_keepHeartsShown) {
        m_heartsNode->setVisible(false);
        return;
    }
    m_heartsNode->setVisible(true);
    // No hearts, or membership of a group with a head, also hides them. Frozen hearts stay visible
    // but keep their icon states.
    if (hearts == 0 || m_client.isGroupedWithHead()) {
        m_heartsNode->setVisible(false);
        return;
    }
    if (m_heartsFrozen)
        return;
    // Worked example: 2.3 hearts gives full = floor(2.8) = 2 and shown = trunc(3.299) = 3, so
    // icons 0 and 1 are Full, icon 2 is Medium and the rest are Empty. With 2.6 hearts, full = 3
    // and shown = 3, so there is no Medium icon.
    const int32_t full = int32_t(std::floor(hearts + 0.5f));
    const int32_t shown = int32_t(std::trunc(hearts + 0.999f));
    GObjectNode& client = m_client.getObject();
    const TemplateCollectionNode* templates = templatesOf(client);
    bool fetched = false;
    const BaseNode* flash = nullptr;
    const CRefPointer<BaseNode> icons = m_heartsNode;
    // Icons past the client's maximum hearts are never touched by this loop.
    for (int32_t i = 0; i < int32_t(icons->getChildCount()) && i < m_client.getMaxHearts(); ++i) {
        BaseNode* icon = icons->getChild(uint32_t(i));
        const CNameId state = nameOf(i < full ? "Full" : i < shown ? "Medium" : "Empty");
        // Only icons whose state changes get a new state and a flash, so calling again with the
        // same hearts plays nothing.
        if (stateOf(*icon) == state)
            continue;
        icon->setState(state, nullptr, CNameId());
        // The flash template is looked up at most once per call, and only when some icon has
        // changed.
        if (!fetched) {
            fetched = true;
            flash =
                templates != nullptr ? templates->getTemplate(nameOf("Heart051Effect")) : nullptr;
        }
        if (flash == nullptr)
            continue;
        // The flash is cloned into the hearts node 10 above the icon and takes the icon's new
        // state. Its children are then set to SelfDestruct.
        const CRefPointer<BaseNode> copy = flash->clone(icons.get(), client.getSceneManager());
        const CVector3d& at = icon->getPosition();
        copy->setPosition({at.x, at.y, at.z + 10.0f});
        copy->setState(state, nullptr, CNameId());
        copy->setChildrenState(state, nullptr);
        copy->setChildrenState(nameOf("SelfDestruct"), nullptr);
    }
}

void GClientLook::showHeartSlots(int32_t count) {
    // A count of 0 hides every icon; a count larger than the number of icons shows them all.
    for (uint32_t i = 0; m_heartsNode && i < m_heartsNode->getChildCount(); ++i)
        m_heartsNode->getChild(i)->setVisible(int32_t(i) < count);
}

BaseNode* GClientLook::getHeartIcon(float hearts) const {
    const int32_t maxHearts = m_client.getMaxHearts();
    // Clamped below the maximum and to at most 5, then rounded. With a maximum of 5, 4.7 hearts
    // becomes 4 and gives index 4, and 2.4 hearts gives floor(2.9) = 2. With a maximum of 0 the
    // index is -1, so null is returned.
    if (float(maxHearts) < hearts + 1)
        hearts = float(maxHearts - 1);
    if (hearts > 5)
        hearts = 5;
    const int32_t index = int32_t(std::floor(hearts + 0.5f));
    if (!m_heartsNode || index < 0 || uint32_t(index) >= m_heartsNode->getChildCount())
        return nullptr;
    return m_heartsNode->getChild(uint32_t(index));
}

// Refreshes at once, so unfreezing brings the icons up to the current hearts.
void GClientLook::setHeartsFrozen(bool frozen) {
    m_heartsFrozen = frozen;
    updateHeartIcons();
}

// Wishes

void GClientLook::updateWishIcons(bool quick) {
    if (!m_iconsNode)
        return;
    const CRefPointer<BaseNode> icons = m_iconsNode;
    // Every child starts hidden; markers and icons not shown again below stay hidden.
    for (uint32_t i = 0; i < icons->getChildCount(); ++i)
        icons->getChild(i)->setVisible(false);
    const auto showMarker = [&icons](const char* name) {
        if (BaseNode* marker = icons->findChild(nameOf(name), 1))
            marker->setVisible(true);
    };
    const GClientState::Value state = m_client.getClientState();
    const GClientNeighbourhood& neighbourhood = m_client.getNeighbourhood();
    const bool talking = neighbourhood.isTalking();
    // A paused client shows "WantBusy" if it is talking and "Busy" otherwise. A talking client
    // that is not paused shows "WantBusy" only when nothing blocks its abilities.
    if (state == GClientState::kStatePaused ||
        (talking && neighbourhood.getAbilityBlockerCount() == 0))
        showMarker(talking ? "WantBusy" : "Busy");
    if (state == GClientState::kStateWaitingForStart ||
        state == GClientState::kStateWaitingForAttendant)
        showMarker("WantClick");
    GClientWishList* wish = m_client.getCurrentWish();
    // Without a wish, or inside a group with a head, only the markers show.
    if (wish == nullptr || m_client.isGroupedWithHead())
        return;
    const bool asking = m_client.getRequestedItem() != nullptr;
    const GClientWishList* chosen = m_client.getChosenLeaf();
    const CArray<int32_t>& options = m_client.getOtherOptions();
    const CArray<int32_t>& group = m_client.getGroupWishIndices();
    const auto& leaves = wish->getChildren();
    // i counts all children of the icons node, not just those named Item or Icon, so the
    // template's child order decides which wish each icon shows. While an item is requested, only
    // Item children show it. With a chosen leaf, child 0 shows that leaf and children 1 and 2 show
    // the other options. Otherwise children show leaves[i], or leaves[group[i]] when the client
    // has group indices.
    for (uint32_t i = 0; i < icons->getChildCount(); ++i) {
        BaseNode* icon = icons->getChild(i);
        const bool item = icon->getName() == nameOf("Item");
        if (!item && icon->getName() != nameOf("Icon"))
            continue;
        GClientWishList* leaf = nullptr;
        GResourceConfig* resource = nullptr;
        if (asking) {
            resource = item ? m_client.getRequestedItem() : nullptr;
        } else if (!item && chosen != nullptr) {
            if (i == 0)
                leaf = const_cast<GClientWishList*>(chosen);
            else if (i <= 2 && i - 1 < options.size())
                leaf = leaves[uint32_t(options[i - 1])].get();
        } else if (!item) {
            if (group.size() == 0 && i < leaves.size())
                leaf = leaves[i].get();
            else if (i < group.size())
                leaf = leaves[uint32_t(group[i])].get();
        }
        // A leaf whose resource is not found leaves its icon hidden.
        if (leaf != nullptr)
            resource = m_client.findResource(leaf->name);
        if (resource != nullptr)
            showWishIcon(*icon, resource, leaf, int32_t(i), quick, asking);
    }
}

void GClientLook::showWishIcon(BaseNode& icon, GResourceConfig* resource, GClientWishList* leaf,
                               int32_t index, bool quick, bool item) {
    icon.setVisible(true);
    // Quick updates skip loading. Otherwise the image is replaced, and "Appear" played, only when
    // the texture differs from the one shown.
    if (!quick) {
        if (SpriteNode* sprite = asSprite(icon.findChild(nameOf("Icon"), 1))) {
            const CRefPointer<CAtlasTexture> image = loadIcon(m_client.getObject(), *resource);
            if (image.get() != sprite->getImage()) {
                sprite->setImage(image.get());
                icon.setState(nameOf("Appear"), nullptr, CNameId());
            }
        }
    }
    const bool hovered = isShownHovered();
    const bool chosen = m_client.getChosenLeaf() != nullptr;
    BaseNode* sector = icon.findChild(nameOf("ActionProgress2"), 1);
    // Wishes that have been ordered, and secondary wishes once one is chosen, show only while the
    // client is hovered. The requested item is never hidden here.
    if (((leaf != nullptr && leaf->orderTime > 0) || (index != 0 && chosen)) && !hovered && !item) {
        icon.setVisible(false);
        return;
    }
    if (sector == nullptr || !sector->isKindOf(GSectorSpriteNode::kTypeId))
        return;
    // Example: orderTime 30 out of a total of 120 gives 30/120 × 360 = 90 degrees. The total > 0
    // check keeps the division away from zero.
    const int32_t total = m_client.getTotalStaffServeTime() + m_client.getTotalSelfServeTime();
    const GClientConfig* config = m_client.getClientConfig();
    const bool timed = config != nullptr && config->resourceTimings.find(resource->name) !=
                                                config->resourceTimings.end();
    const bool progress = index == 0 && leaf != nullptr && leaf->orderTime != 0 && timed && !item &&
                          hovered && total > 0;
    sector->setVisible(progress);
    if (!progress)
        return;
    auto* pie = static_cast<GSectorSpriteNode*>(sector);
    pie->setAngle1(0);
    pie->setAngle2(std::floor(leaf->orderTime / float(total) * 360 + 0.5f));
}

void GClientLook::showInGame() {
    if (m_iconsNode)
        m_iconsNode->setChildrenState(nameOf("InGame"), nullptr);
}

// The action panel

void GClientLook::showActionPanel(bool show) {
    // The old panel is detached and dropped on every call, so showActionPanel(false) only removes
    // it.
    if (m_actionPanel) {
        if (BaseNode* parent = m_actionPanel->getParent())
            parent->removeChild(m_actionPanel.get());
        m_actionPanel = nullptr;
    }
    GObjectNode& client = m_client.getObject();
    TemplateCollectionNode* templates = templatesOf(client);
    const GResourceConfig* requested = m_client.getRequestedResource();
    // A panel needs at least two specific resources: two use ActionPanel2, and any more use
    // ActionPanel3.
    if (!show || templates == nullptr || requested == nullptr ||
        requested->specificResources.size() < 2)
        return;
    const uint32_t entries = requested->specificResources.size();
    const BaseNode* model =
        templates->getTemplate(nameOf(entries == 2 ? "ActionPanel2" : "ActionPanel3"));
    if (model == nullptr)
        return;
    m_actionPanel = model->clone(&client, client.getSceneManager());
    // The fixed name is what panelButtonOf checks on a clicked button's parent.
    m_actionPanel->setName(nameOf("ActionPanel"));
    m_actionPanel->setVisible(true);
    // A clone of the collection gets its buttons' template, and with it their hit areas, only
    // when told.
    m_actionPanel->sendToChildren(CEventReceiver::RouteSelfThenChildren,
                                  *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(templates)));
    // A random index below min(entries, 3); with 5 entries it is 0, 1 or 2.
    const uint32_t shown = entries < kMaxPanelButtons ? entries : kMaxPanelButtons;
    m_glowButtonIndex = int32_t(CEngineServices::instance()->getRandom()->next() % shown);
    BaseNode* glow = m_actionPanel->findChild(nameOf("Glow"), 1);
    if (glow != nullptr)
        glow->setVisible(true);
    for (uint32_t i = 0; i < kMaxPanelButtons; ++i) {
        BaseNode* button = m_actionPanel->findChild(panelButtonName(i), 1);
        if (button == nullptr)
            continue;
        const GResourceConfig* entry =
            i < entries ? m_client.findResource(requested->specificResources[i]) : nullptr;
        // A button is hidden when it has no entry or its resource is not found.
        button->setVisible(entry != nullptr);
        if (entry == nullptr)
            continue;
        if (glow != nullptr && int32_t(i) == m_glowButtonIndex) {
            const CVector3d& at = button->getPosition();
            glow->setPosition({at.x, at.y, at.z + 0.1f});
        }
        if (SpriteNode* action = asSprite(button->findChild(nameOf("Action"), 1)))
            action->setImage(loadIcon(client, *entry).get());
    }
}

int32_t GClientLook::panelButtonOf(const CEventControlClicked& event) const {
    // Only direct children of the panel count as its controls; a deeper node reports kOffPanel.
    const BaseNode* button = event.getNode();
    const BaseNode* panel = button != nullptr ? button->getParent() : nullptr;
    if (panel == nullptr || panel->getName() != nameOf("ActionPanel"))
        return kOffPanel;
    for (uint32_t i = 0; i < kMaxPanelButtons; ++i) {
        if (button->getName() == panelButtonName(i))
            return int32_t(i);
    }
    return kNoButton;
}

// The requested item's highlight and the body's tint

void GClientLook::setItemHighlight(CNameId state) {
    // Does nothing while a change warning is set, so HLChange stays until clearItemWarning.
    if (!m_iconsNode || m_rotationWarned)
        return;
    BaseNode* item = m_iconsNode->findChild(nameOf("Item"), 1);
    if (item == nullptr)
        return;
    // An empty state replays HLOn or HLOff, whichever updateItemHighlight last worked out.
    if (state == CNameId())
        state = nameOf(m_itemHighlightOn ? "HLOn" : "HLOff");
    item->setChildrenState(state, nullptr);
}

void GClientLook::warnItemChange() {
    // The highlight is set before the flag, because setItemHighlight returns early once the flag
    // is set.
    setItemHighlight(nameOf("HLChange"));
    m_rotationWarned = true;
}

void GClientLook::updateItemHighlight(const CArray<CNameId>& carried) {
    const GResourceConfig* requested = m_client.getRequestedItem();
    bool carriedNow = false;
    // The loop runs only while the client wants an item and has one requested; otherwise the
    // highlight goes off. A carried name counts only if it resolves to a resource with the
    // requested name.
    for (uint32_t i = 0; m_client.getClientState() == GClientState::kStateWantsItem &&
                         requested != nullptr && i < carried.size();
         ++i) {
        const GResourceConfig* item = m_client.findResource(carried[i]);
        carriedNow = carriedNow || (item != nullptr && item->name == requested->name);
    }
    // Recorded even while a warning holds the highlight, so a later call with an empty state
    // restores it.
    m_itemHighlightOn = carriedNow;
    setItemHighlight(nameOf(carriedNow ? "HLOn" : "HLOff"));
}

void GClientLook::updateBodyTint(const CArray<CNameId>& carried) {
    const GLocationNode* location = m_client.getLocation();
    // Clients off a location, or on one without a config, keep whatever tint they had.
    if (location == nullptr || location->getConfig() == nullptr)
        return;
    BaseNode* body = m_client.getObject().findChild(nameOf("Body"), 1);
    if (body == nullptr)
        return;
    bool highlight = false;
    // Example: carrying an Item-type refreshment highlights a client with 2.0 hearts, while one
    // with 2.5 gets the plain tint.
    for (CNameId name : carried) {
        const GResourceConfig* item = m_client.findResource(name);
        highlight = highlight || (item != nullptr && item->itemType == GResourceItemType::Item &&
                                  item->clientBoostType == GClientBoostType::Refreshment &&
                                  m_client.getHearts() <= 2);
    }
    body->setTintColor(CColor(highlight ? kBodyHighlight : kBodyTint));
}
