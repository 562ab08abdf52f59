/*
 * Binds a location's display children from its template and keeps their states in step with the
 * location's resources, shop mode, recharge, queue, indicators, highlights and colour streak.
 * applyTemplate must run first: it rebinds the cached child pointers and then calls the update
 * methods once, and every later update does nothing for a child the current template lacks. The
 * capacity icons are the one part not found under the template root: they are cloned from the
 * scene manager's template collection and kept across template changes. showColor and
 * showColorMatch both read the colour-match count, which decides between a blink of the pad and a
 * numbered badge.
 */
#include "engine/core/PropertyDataScalars.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/scene/TextNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// How a location shows its condition: the children it binds from its template, and the states
// it sets on its children and on theirs.

namespace {

// A state name made of a word and a number: "Capacity3".
CNameId numbered(const char* word, int32_t number) {
    return CNameId(CString(word).append(number));
}

template <typename Node>
CRefPointer<Node> held(Node* node) {
    return CRefPointer<Node>::share(node);
}

// Queue marks made by copying the first one, at most.
constexpr uint32_t kMaxCopiedMarks = 4;
// Written into m_indicatorLayoutDelay when one named icon is sent Disappear; the call that hides
// all icons leaves that delay alone.
constexpr int32_t kIndicatorRelayoutMs = 500;

} // namespace

void GLocationNode::applyTemplate() {
    // Without a scene manager nothing is bound, not even the base template, so the cached pointers
    // from before stay as they were.
    if (getSceneManager() == nullptr)
        return;
    GObjectNode::applyTemplate();
    // Every cached child is dropped before the new template is searched, so none points into the
    // template just replaced.
    m_colorNode = nullptr;
    m_indicators = nullptr;
    m_colorMatchIndicator = nullptr;
    m_queueIndexNode = nullptr;
    m_rechargeProgress = nullptr;
    ControlNode* root = getTemplateRoot();
    // With no root the pointers stay null and the capacity icons are left alone; bindCapacityIcons
    // reads the root unchecked, so its call must stay after this return.
    if (root == nullptr)
        return;
    setChildrenState(nameOf("Normal"), nullptr);
    m_colorNode = held(root->findChild(nameOf("Color"), 1));
    m_indicators = held(root->findChild(nameOf("Indicators"), 1));
    if (m_indicators) {
        // The colour-match badge starts hidden; showColorMatch reveals it once the streak passes
        // 1.
        m_colorMatchIndicator = held(m_indicators->findChild(nameOf("ColorMatch"), 1));
        if (m_colorMatchIndicator)
            m_colorMatchIndicator->setVisible(false);
    }
    m_queueIndexNode = held(root->findChild(nameOf("QueueIndex"), 1));
    // Position 0 empties the queue marks and hides their node.
    showQueueIndex(0);
    BaseNode* bar = root->findChild(nameOf("RechargeProgress"), 1);
    // A child of that name that is not a progress bar stays unbound, so every recharge update is
    // skipped.
    if (bar != nullptr && bar->isKindOf(BaseProgressBarNode::kTypeId))
        m_rechargeProgress = held(static_cast<BaseProgressBarNode*>(bar));
    updateRechargeProgress();
    bindCapacityIcons();
}

// The copy is made once and kept; a template without a place for it removes it.
void GLocationNode::bindCapacityIcons() {
    const CNameId name = nameOf("CapacityIcons");
    // The clone is made only while no copy is held; once a template without a place drops the
    // copy, the next call clones again.
    if (!m_capacityIcons) {
        const TemplateCollectionNode* templates = getSceneManager()->getTemplateCollection();
        const BaseNode* model = templates != nullptr ? templates->getTemplate(name) : nullptr;
        if (model == nullptr)
            return;
        m_capacityIcons = model->clone(this, getSceneManager());
        m_capacityIcons->setCanBeHit(false);
    }
    // The template's child of the same name gives only the position; the copy, not that child,
    // receives the capacity states.
    if (const BaseNode* place = getTemplateRoot()->findChild(name, 1)) {
        m_capacityIcons->setPosition(place->getPosition());
    } else {
        removeChild(m_capacityIcons.get());
        m_capacityIcons = nullptr;
    }
    updateCapacityDisplay();
}

void GLocationNode::setShopMode(bool on, int32_t shopGroup, const GUpgradeItem* current,
                                const GUpgradeItem* next) {
    if (on && m_rechargeProgress)
        m_rechargeProgress->setVisible(false);
    GObjectNode::setShopMode(on, shopGroup, current, next);
    updateCapacityDisplay();
}

void GLocationNode::updateCapacityDisplay() {
    // In shop mode the icons show the configured maximum, and m_shownCapacity is left as it was.
    if (isShopMode()) {
        showShopCapacity();
        return;
    }
    if (m_resources.size() == 0) {
        m_shownCapacity = 0;
        setChildrenState(nameOf("Capacity0"), nullptr);
        return;
    }
    const LocationResource& first = m_resources[0];
    const int32_t units = int32_t(first.amount);
    // States are set only when the whole-unit amount changes: an amount of 2.7 shows as Capacity2,
    // and a later 2.2 sets nothing.
    if (units == m_shownCapacity)
        return;
    m_shownCapacity = units;
    setChildrenState(numbered("Capacity", units), nullptr);
    if (!m_capacityIcons)
        return;
    // A resource that holds fewer than 2 units hides the counting icons, though the location's own
    // children still get the Capacity state.
    const bool counted = first.maxAmount >= 2;
    m_capacityIcons->setVisible(counted);
    if (counted)
        m_capacityIcons->setChildrenState(numbered("Capacity", units), nullptr);
}

// The upgrade on show is the configuration that the template names.
void GLocationNode::showShopCapacity() {
    const ObjectConfigurations* configs = getConfigs();
    const GLocationConfig* shown =
        configs != nullptr ? configs->getLocationConfig(getTemplateName()) : nullptr;
    if (shown == nullptr || shown->providedResources.size() == 0 || !m_capacityIcons)
        return;
    // A configured maximum of 3 sets MaxCapacity3 and then Capacity3, so the shop shows the
    // location full.
    const int32_t maximum = shown->providedResources[0].maxAmount;
    m_capacityIcons->setChildrenState(numbered("MaxCapacity", maximum), nullptr);
    m_capacityIcons->setChildrenState(numbered("Capacity", maximum), nullptr);
}

void GLocationNode::updateRechargeProgress() {
    if (!m_rechargeProgress)
        return;
    const bool recharging = m_state == kStateStaffRecharge || m_state == kStateSelfRecharge;
    m_rechargeProgress->setVisible(recharging);
    if (recharging) {
        // The bar spans both recharge phases: with 2000 staff and 3000 self recharge time the
        // maximum is 5000, and a state time of 1200 fills it to 1200 of that.
        m_rechargeProgress->setMaxValue(float(m_staffRechargeTime + m_selfRechargeTime));
        m_rechargeProgress->setValue(float(m_stateTime));
    } else if (m_state == kStateNeedsRecharge) {
        // Outside recharge the bar is hidden; needing recharge also empties it, so the next
        // recharge starts from zero.
        m_rechargeProgress->setValue(0);
    }
}

void GLocationNode::showQueueIndex(int32_t position) {
    if (!m_queueIndexNode)
        return;
    if (position == 0) {
        m_queueMarks.clear();
        m_queueIndexNode->setVisible(false);
        return;
    }
    m_queueIndexNode->setVisible(true);
    // Only the number of queued positions matters below; the appended values are never read here.
    m_queueMarks.append(position);
    const uint32_t shown = m_queueMarks.size();
    const CNameId mark = nameOf("Img");
    BaseNode* first = m_queueIndexNode->findChild(mark, 1);
    if (first == nullptr)
        return;
    uint32_t marks = 0;
    // The existing Img children are shown up to the number of queued positions and hidden past it,
    // and marks counts every one of them.
    for (uint32_t i = 0; i < m_queueIndexNode->getChildCount(); ++i) {
        BaseNode* child = m_queueIndexNode->getChild(i);
        if (child->getName() == mark)
            child->setVisible(marks++ < shown);
    }
    // Each further mark a little smaller, up and to the left of the one before.
    for (; marks < shown && marks < kMaxCopiedMarks; ++marks) {
        // Copies are added only while fewer marks exist than are queued, and none once marks
        // reaches kMaxCopiedMarks, the template's own marks included.
        const CRefPointer<BaseNode> copy = first->clone(m_queueIndexNode.get(), getSceneManager());
        // With copy bounds of (40, 20, 0) and a template scale of 1, the copy at step 1 has x
        // lowered by 12, y by 4 and z by 0.01, at scale (0.9, 0.9, 0).
        const float step = float(marks);
        const CVector3d& at = first->getPosition();
        const CVector3d& bounds = copy->getBounds();
        copy->setPosition(CVector3d(at.x - step * bounds.x * 0.3f, at.y - step * bounds.y * 0.2f,
                                    at.z - step * 0.01f));
        const CVector3d& scale = first->getScale();
        copy->setScale(CVector3d(scale.x - 0.1f * step, scale.y - 0.1f * step, scale.z - step));
        copy->setVisible(true);
    }
}

void GLocationNode::showIndicator(CNameId name) {
    BaseNode* icon = m_indicators ? m_indicators->findChild(name, 1) : nullptr;
    // An icon already visible is not sent Appear again, and the layout is not redone.
    if (icon == nullptr || icon->isVisible())
        return;
    icon->setState(nameOf("Appear"), nullptr, CNameId());
    layoutIndicators();
}

void GLocationNode::hideIndicator(CNameId name) {
    if (!m_indicators)
        return;
    const CNameId disappear = nameOf("Disappear");
    // An empty name sends Disappear to every visible icon except the colour-match badge.
    if (name == CNameId()) {
        const CNameId colorMatch = nameOf("ColorMatch");
        for (uint32_t i = 0; i < m_indicators->getChildCount(); ++i) {
            BaseNode* icon = m_indicators->getChild(i);
            if (icon->getName() != colorMatch && icon->isVisible())
                icon->setState(disappear, nullptr, CNameId());
        }
        return;
    }
    BaseNode* icon = m_indicators->findChild(name, 1);
    if (icon == nullptr || !icon->isVisible())
        return;
    icon->setState(disappear, nullptr, CNameId());
    m_indicatorLayoutDelay = kIndicatorRelayoutMs;
}

// The first icon (the colour match) keeps its place.
void GLocationNode::layoutIndicators() {
    if (!m_indicators)
        return;
    BaseNode& icons = *m_indicators;
    const CVector3d& size = icons.getBounds();
    const bool matchShown = m_colorMatchIndicator && m_colorMatchIndicator->isVisible();
    // The row starts at half the box's width, or at minus that when the colour-match badge shows,
    // and in that case z is also lifted to 2.
    const CVector3d start(matchShown ? -size.x / 2 : size.x / 2, size.y / 2, matchShown ? 2 : 0);
    const uint32_t count = icons.getChildCount();
    // Child 0 is never moved: each slot from 1 that is hidden takes a later visible icon in its
    // place, so visible icons end up ahead of hidden ones.
    for (uint32_t slot = 1; slot + 1 < count; ++slot) {
        for (uint32_t later = slot + 1; later < count; ++later) {
            if (icons.getChild(later)->isVisible() && !icons.getChild(slot)->isVisible())
                icons.swapChildren(slot, later);
        }
    }
    for (uint32_t i = 1; i < count; ++i) {
        // Icons step one box width apart: with a width of 40 and the badge hidden, children 1, 2
        // and 3 go to x 20, -20 and -60, each 2 further along z.
        const float place = float(i - 1);
        icons.getChild(i)->setPosition(
            CVector3d(start.x - place * size.x, start.y, start.z + place * 2));
    }
}

void GLocationNode::setDraggingHighlight(bool on) {
    // Repeated calls with the same value set no state.
    if (on == m_draggingHighlight)
        return;
    m_draggingHighlight = on;
    setChildrenState(nameOf(on ? "HLDraggingOn" : "HLOff"), nullptr);
}

void GLocationNode::setPlacedHighlight(bool on) {
    // Turning the placed highlight off sets the same HLOff state as the dragging one and leaves
    // m_draggingHighlight as it was.
    setChildrenState(nameOf(on ? "HLPlacedOn" : "HLOff"), nullptr);
}

void GLocationNode::showRefusal() {
    ControlNode* root = getTemplateRoot();
    if (BaseNode* note = root != nullptr ? root->findChild(nameOf("Refused"), 1) : nullptr)
        note->setState(nameOf("Show"), nullptr, CNameId());
}

void GLocationNode::showColor(int32_t old) {
    if (!m_colorNode)
        return;
    const CColor color = GGameLevelScene::getColorValue(getColor());
    // Colour 0 takes the Neutral state and any other colour Colored; the tint is set either way.
    m_colorNode->setChildrenState(nameOf(getColor() == 0 ? "Neutral" : "Colored"), nullptr);
    m_colorNode->setTintColor(color);
    // Only a streak count of exactly 1 blinks the pad from the old colour to the new one; counts
    // above 1 are shown by the badge in showColorMatch.
    if (m_colorMatchCount != 1)
        return;
    rewriteBlink(GGameLevelScene::getColorValue(old), color);
    m_colorNode->setState(nameOf("Blink"), nullptr, CNameId());
}

// The blink alternates between the colour the location had and the new one: the colour keys
// are rewritten in turn.
void GLocationNode::rewriteBlink(CColor from, CColor to) {
    const NodeState* blink = m_colorNode->findState(nameOf("Blink"));
    // Only the first animator of the Blink state is rewritten, and nothing is when there is no
    // Blink state or it yields no key frames.
    KeyFrame* keys = blink != nullptr ? asKeyFrame(blink->getAnimator(0)) : nullptr;
    if (keys == nullptr)
        return;
    // The alternation runs over all colour values of all keys in order, not per key: four keys
    // with one colour each become from, to, from, to.
    bool previous = true;
    for (KeyFrameKey& key : keys->getKeys()) {
        for (CRefPointer<CPropertyData>& value : key.values) {
            if (castPropertyData<CPropertyDataColor>(value.get()) == nullptr)
                continue;
            value = makeColorProperty(previous ? from : to);
            previous = !previous;
        }
    }
}

void GLocationNode::showColorMatch() {
    const CNameId name = nameOf("ColorMatch");
    if (m_colorMatchCount <= 1) {
        hideIndicator(name);
        return;
    }
    // The badge stands over the client who made the match; the level colours a pad just before
    // the client arrives, who then brings it (addClient).
    if (hasClients())
        showIndicator(name);
    BaseNode& indicator = *m_colorMatchIndicator;
    BaseNode* text = indicator.findChild(nameOf("Text"), 1);
    if (text != nullptr && text->isKindOf(TextNode::kTypeId))
        static_cast<TextNode*>(text)->setText(CStringW(u"x").append(m_colorMatchCount));
    if (BaseNode* color = indicator.findChild(nameOf("Color"), 1))
        color->setTintColor(GGameLevelScene::getColorValue(getColor()));
    struct Bonus {
        const char* cue;
        const char* state;
    };
    static const Bonus bonuses[] = {{"BonusColor1", "Anim2"},
                                    {"BonusColor2", "Anim3"},
                                    {"BonusColor3", "Anim4"},
                                    {"BonusColor3", "Anim"}};
    // Counts 2 to 4 pick rows 0 to 2, and every count from 5 up picks the last row: a count of 3
    // plays BonusColor2 with Anim3, and a count of 7 plays BonusColor3 with Anim, passing false as
    // the cue's second argument from 5 on.
    const int32_t step = m_colorMatchCount < 5 ? m_colorMatchCount - 2 : 3;
    playConfiguredCue(nameOf(bonuses[step].cue), m_colorMatchCount < 5);
    indicator.setChildrenState(nameOf(bonuses[step].state), nullptr);
}
