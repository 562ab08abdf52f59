/*
 * A scene node that behaves as an interactive control: it turns mouse, keyboard and control events
 * into hover, focus, pressed and enabled flags, posts control events to itself and then its
 * parents, and shows named visual states on its children and on a hidden template root. A click
 * takes two steps: click sets m_clickPending and plays the "Press" state, and once the children
 * report that state finished, finishPendingClick clears the flag, refreshes the look and delivers
 * CEventControlClick. The template root is an internal ControlNode made on demand, filled from the
 * scene manager's template collection by m_templateName. It takes part in transforms, colour, hit
 * tests, drawing and cloning.
 */
#include "engine/scene/ControlNode.h"

#include "engine/core/Properties.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/QuadBatcher.h"

namespace {

// Virtual key codes of the arrow keys that OnKeyDown turns into moves to a neighbour control.
constexpr uint32_t kKeyLeft = 37;
constexpr uint32_t kKeyUp = 38;
constexpr uint32_t kKeyRight = 39;
constexpr uint32_t kKeyDown = 40;

// Press modes are 0 to 3; setPressMode keeps the old mode for anything else, so setPressMode(5)
// changes nothing.
bool isPressMode(int32_t mode) {
    return mode >= 0 && mode <= 3;
}

// An int from 0 to 3 is taken, another int is ignored and a value of another type gives 0.
void setPressModeProperty(CReflectedObject& object, const CRefPointer<CPropertyData>& value) {
    auto& control = static_cast<ControlNode&>(object);
    if (const auto* number = castPropertyData<CPropertyDataInt>(value.get()))
        control.setPressMode(number->getValue());
    else
        control.setPressMode(0);
}

// Gives the reflected table the press mode as an int property.
void getPressModeProperty(CRefPointer<CPropertyData>& out, const CReflectedObject& object) {
    out = makeIntProperty(static_cast<const ControlNode&>(object).getPressMode());
}

// Built once; OnChildrenStateFinished compares against it to know that the press animation started
// by click has ended.
CNameId pressState() {
    static const CNameId name(CString("Press"));
    return name;
}

} // namespace

// Null-safe downcast by type id: null for a null node or a node of another kind.
ControlNode* asControlNode(BaseNode* node) {
    return node != nullptr && node->isKindOf(ControlNode::kTypeId) ? static_cast<ControlNode*>(node)
                                                                   : nullptr;
}

// Mouse and node events are taken from the start; keyboard events are added only while the control
// is focused.
ControlNode::ControlNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    setCategoryMask(getCategoryMask() | CEvent::CategoryMouse | CEvent::CategoryNode);
}

// Drops the template root so it does not outlive its owner.
ControlNode::~ControlNode() {
    releaseTemplateRoot();
}

// Extends BaseNode's table once, on first call. PressMode goes through the free functions above,
// so a bad int is ignored rather than stored.
const PropertyTable& ControlNode::classPropertyTable() {
    static const PropertyTable table = extendPropertyTable(
        BaseNode::classPropertyTable(),
        {
            fieldProperty<&ControlNode::m_defaultFocus>("DefaultFocusObject"),
            fieldProperty<&ControlNode::m_navLeft>("NavLeftObjectName"),
            fieldProperty<&ControlNode::m_navRight>("NavRightObjectName"),
            fieldProperty<&ControlNode::m_navDown>("NavDownObjectName"),
            fieldProperty<&ControlNode::m_navUp>("NavUpObjectName"),
            accessorProperty<&ControlNode::getTemplateName, &ControlNode::setTemplateName>(
                "TemplateName"),
            accessorProperty<&ControlNode::isEnabled, &ControlNode::setEnabled>("Enabled"),
            {CString("PressMode"), &setPressModeProperty, &getPressModeProperty},
            fieldProperty<&ControlNode::m_wantFocus>("WantFocus"),
            fieldProperty<&ControlNode::m_focusOnHover>("IsFocusOnHover"),
            fieldProperty<&ControlNode::m_hoverTrack>("HoverTrack"),
        });
    return table;
}

// BaseNode's map extended with the control's hooks, built once and shared by every ControlNode.
const EventMap& ControlNode::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&ControlNode::OnHoverEvent>(),      eventHook<&ControlNode::OnUnhoverEvent>(),
        eventHook<&ControlNode::OnFocusEvent>(),      eventHook<&ControlNode::OnUnfocusEvent>(),
        eventHook<&ControlNode::OnPressEvent, 49>(),  eventHook<&ControlNode::OnReleaseEvent, 51>(),
        eventHook<&ControlNode::OnClickEvent>(),      eventHook<&ControlNode::OnMouseMove>(),
        eventHook<&ControlNode::OnMouseButtonDown>(), eventHook<&ControlNode::OnMouseButtonUp>(),
        eventHook<&ControlNode::OnKeyDown>(),         eventHook<&ControlNode::OnKeyUp>(),
    };
    static const EventMap map = buildEventMap(BaseNode::getEventMap(), own);
    return map;
}

// Gives the state to try in place of one a template lacks, or the empty name when there is none.
// Successive lookups run "FocusDisable" to "NormalDisable" to "Normal" and then the empty name;
// "Press" leads to "Focus" and then "Normal".
CNameId ControlNode::resolveVisualState(CNameId requested) {
    // The table is built by the lambda on the first call only.
    static const CMap<CNameId, CNameId> fallbacks = [] {
        const char* pairs[][2] = {
            {"Focus", "Normal"},
            {"KillFocus", "Normal"},
            {"NormalDisable", "Normal"},
            {"FocusDisable", "NormalDisable"},
            {"Pressed", "Focus"},
            {"KillPressed", "Focus"},
            {"Press", "Focus"},
            {"NormalKillHover", "Normal"},
            {"FocusHover", "NormalHover"},
            {"FocusKillHover", "Focus"},
        };
        CMap<CNameId, CNameId> map;
        for (const auto& pair : pairs)
            map.insert(CNameId(CString(pair[0])), CNameId(CString(pair[1])));
        return map;
    }();
    const auto found = fallbacks.find(requested);
    return found != fallbacks.end() ? found->value : CNameId();
}

// Condition

void ControlNode::post(CEvent* event) {
    // Delivers the event to this node first and then to its parents.
    postEvent(this, RouteSelfThenParents, *CRefPointer<CEvent>(event));
}

// Repeats are ignored, and focus is refused when m_wantFocus is false; losing focus is always
// allowed.
void ControlNode::setFocused(bool focused) {
    if (focused == m_focused || (focused && !m_wantFocus))
        return;
    // Keeps this node referenced for the rest of the call, so handlers reached by the events below
    // cannot free it midway.
    const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
    m_focused = focused;
    if (focused) {
        // While focused the control takes keyboard events, which OnKeyDown needs for arrow
        // navigation.
        setCategoryMask(getCategoryMask() | CEvent::CategoryKeyboard);
        // Parents see this node as a focused descendant in OnFocusEvent: each records it, focuses
        // itself and unfocuses its other children.
        sendToParent(RouteSelfThenParents,
                     *CRefPointer<CEvent>(new CEventControlFocus(nullptr, this)));
        post(new CEventControlFocused(this));
        // A focused descendant deeper than a child (a list's element) keeps the focus too.
        if (!m_focusedChild || !isAncestorOf(m_focusedChild.get()))
            focusDefaultChild();
    } else {
        // Keyboard events stop once the control loses focus.
        setCategoryMask(getCategoryMask() & ~uint32_t(CEvent::CategoryKeyboard));
        post(new CEventControlUnfocused(this));
    }
    // The look is updated only after the flags and events above are settled.
    updateFocusState();
}

// No check for repeats: setting the same value still refreshes the look.
void ControlNode::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateEnabledState();
}

// Same pattern as setFocused; hovering can also pull focus when m_focusOnHover is set, still
// subject to m_wantFocus.
void ControlNode::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
    m_hovered = hovered;
    if (hovered) {
        sendToParent(RouteSelfThenParents,
                     *CRefPointer<CEvent>(new CEventControlHover(nullptr, this)));
        post(new CEventControlHovered(this));
        if (m_focusOnHover)
            setFocused(true);
    } else {
        post(new CEventControlUnhovered(this));
    }
    updateHoverState();
}

// A release shows nothing here: updatePressState changes the look only for a press.
void ControlNode::setPressed(bool pressed) {
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    if (pressed)
        post(new CEventControlPressed(this));
    else
        post(new CEventControlReleased(this));
    updatePressState();
}

// Refuses while a click is pending, so a second click before "Press" finishes returns false.
// m_pressed is cleared directly, without a Released event; the click event itself comes from
// finishPendingClick.
bool ControlNode::click() {
    if (m_clickPending)
        return false;
    m_clickPending = true;
    m_pressed = false;
    post(new CEventControlClickStarted(this));
    playPressState();
    return true;
}

// Out-of-range modes leave the current one.
void ControlNode::setPressMode(int32_t mode) {
    if (isPressMode(mode))
        m_pressMode = mode;
}

// Applies the new template at once; without a scene manager's collection, applyTemplate does
// nothing.
void ControlNode::setTemplateName(CNameId name) {
    m_templateName = name;
    applyTemplate();
}

// These names are looked up by OnKeyDown, through findChild on the control whose focused child
// this is.
void ControlNode::setNeighbourNames(CNameId left, CNameId right, CNameId down, CNameId up) {
    m_navLeft = left;
    m_navRight = right;
    m_navDown = down;
    m_navUp = up;
}

// The named default child gets the event directly first. When there is none, or it does not take
// the event, every child is sent it; a null gaining node counts in OnFocusEvent as focus for the
// receiver.
void ControlNode::focusDefaultChild() {
    const CRefPointer<CEvent> focus(new CEventControlFocus(nullptr, nullptr));
    BaseNode* child = m_defaultFocus != CNameId() ? findChild(m_defaultFocus, 1) : nullptr;
    if (child != nullptr && child->OnEvent(*focus))
        return;
    sendToChildren(RouteSelf, *focus);
}

// Visual state

StateFallback ControlNode::getVisualStateFallback() const {
    // A template root defers to its owner, so nested roots all end at the outermost control's
    // fallback; any other control uses resolveVisualState.
    const ControlNode* owner = asControlNode(getParent());
    return owner != nullptr && owner->m_templateRoot == this ? owner->getVisualStateFallback()
                                                             : &resolveVisualState;
}

void ControlNode::showVisualState(const char* name) {
    setChildrenState(CNameId(CString(name)), getVisualStateFallback());
}

// "Press" is the state whose finish completes a pending click.
void ControlNode::playPressState() {
    showVisualState("Press");
}

// Only a press with no click pending changes the look here.
void ControlNode::updatePressState() {
    if (m_pressed && !m_clickPending)
        showVisualState("Pressed");
}

// Disabled controls and pending clicks keep their look. Hovered, focused and not pressed gives
// "FocusHover"; unhovered and pressed gives "KillPressed".
void ControlNode::updateHoverState() {
    if (!m_enabled || m_clickPending)
        return;
    if (m_hovered)
        showVisualState(m_pressed ? "Pressed" : m_focused ? "FocusHover" : "NormalHover");
    else
        showVisualState(m_pressed   ? "KillPressed"
                        : m_focused ? "FocusKillHover"
                                    : "NormalKillHover");
}

// Disabled wins over everything; otherwise a pressed control or a pending click keeps its look.
// Unfocused and unhovered shows "KillFocus".
void ControlNode::updateFocusState() {
    if (!m_enabled) {
        showVisualState(m_focused ? "FocusDisable" : "NormalDisable");
        return;
    }
    if (m_clickPending || m_pressed)
        return;
    if (m_focused)
        showVisualState(m_hovered ? "FocusHover" : "Focus");
    else
        showVisualState(m_hovered ? "NormalHover" : "KillFocus");
}

void ControlNode::updateEnabledState() {
    updateFocusState();
}

// Used after a click finishes; unlike the update methods it ignores m_enabled.
void ControlNode::refreshVisualState() {
    if (m_pressed)
        showVisualState("Pressed");
    else if (m_hovered)
        showVisualState(m_focused ? "FocusHover" : "NormalHover");
    else
        showVisualState(m_focused ? "FocusKillHover" : "NormalKillHover");
}

// The template root counts as one more child only when it has content. With 2 children and a
// filled root, 3 reports are awaited; with nothing to wait for, the state is reported as finished
// at once.
void ControlNode::setChildrenState(CNameId name, StateFallback fallback) {
    const bool rootCounts = m_templateRoot != nullptr && m_templateRoot->getChildCount() != 0;
    const uint32_t count = getChildCount() + (rootCounts ? 1 : 0);
    if (count == 0) {
        reportStateEvents(name, true);
        return;
    }
    // Handlers of the events below may release this node; the reference keeps it alive.
    const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
    OnEvent(*CRefPointer<CEvent>(new CEventNodeChildrenStateStarted(this, name)));
    setPendingChildrenCount(name, int32_t(count));
    // The root runs its own children; its finish comes back through OnChildrenStateFinished as one
    // child's report.
    if (rootCounts)
        m_templateRoot->setChildrenState(name, fallback);
    for (uint32_t i = 0; i < getChildCount(); ++i) {
        const CRefPointer<BaseNode> child = CRefPointer<BaseNode>::share(getChild(i));
        child->setState(name, fallback, CNameId());
    }
}

// The template root's finish is counted as one child finishing, toward the count set in
// setChildrenState. This node's own finish of "Press" completes the pending click; other states
// are left to others.
bool ControlNode::OnChildrenStateFinished(CEventNodeChildrenStateFinished& event) {
    if (m_templateRoot != nullptr && event.getNode() == m_templateRoot) {
        OnEvent(*CRefPointer<CEvent>(
            new CEventNodeChildStateFinished(m_templateRoot, event.getStateName())));
        return true;
    }
    if (event.getNode() != this || event.getStateName() != pressState())
        return false;
    return finishPendingClick();
}

// The flag is cleared before refreshVisualState, so the refresh is not blocked. The click goes to
// this node's own hooks first and to the parents only when nothing here handles it.
bool ControlNode::finishPendingClick() {
    if (!m_clickPending)
        return false;
    const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
    m_clickPending = false;
    refreshVisualState();
    const CRefPointer<CEvent> clicked(new CEventControlClick(this));
    if (!OnEvent(*clicked))
        sendToParent(RouteSelfThenParents, *clicked);
    return true;
}

// Uses the same test as setChildrenState, so only a root with content is stopped.
void ControlNode::stopChildrenStates(bool report) {
    if (m_templateRoot != nullptr && m_templateRoot->getChildCount() != 0)
        m_templateRoot->stopCurrentState(report);
    BaseNode::stopChildrenStates(report);
}

// Hooks

bool ControlNode::OnHoverEvent(CEventControlHover& event) {
    // The node gaining hover may be this one or a descendant. For a descendant, this control stays
    // hovered and its other children are told to unhover. Always handled.
    BaseNode* gaining = event.getGaining();
    if (gaining == this) {
        setHovered(true);
    } else if (isAncestorOf(gaining)) {
        setHovered(true);
        sendToChildren(RouteSelf, *CRefPointer<CEvent>(new CEventControlUnhover(nullptr, gaining)));
    }
    return true;
}

// A null losing node means everyone but the gaining one; false lets the event go on to others.
bool ControlNode::OnUnhoverEvent(CEventControlUnhover& event) {
    if (event.getGaining() != this && (event.getLosing() == this || event.getLosing() == nullptr))
        setHovered(false);
    return false;
}

// A descendant gaining focus is recorded before setFocused, so setFocused sees it as inside and
// does not refocus the default child. The Unfocus sent down names it as gaining, so only its
// siblings' subtrees lose focus.
bool ControlNode::OnFocusEvent(CEventControlFocus& event) {
    BaseNode* gaining = event.getGaining();
    if (gaining == this || gaining == nullptr) {
        setFocused(true);
    } else if (isAncestorOf(gaining)) {
        m_focusedChild = CRefPointer<BaseNode>::share(gaining);
        setFocused(true);
        sendToChildren(RouteSelf, *CRefPointer<CEvent>(new CEventControlUnfocus(nullptr, gaining)));
    }
    return true;
}

// Same rule as OnUnhoverEvent.
bool ControlNode::OnUnfocusEvent(CEventControlUnfocus& event) {
    if (event.getGaining() != this && (event.getLosing() == this || event.getLosing() == nullptr))
        setFocused(false);
    return false;
}

// Only the gaining node is pressed, but the event is handled wherever it arrives.
bool ControlNode::OnPressEvent(CEventControlChange& event) {
    if (event.getGaining() == this)
        setPressed(true);
    return true;
}

// Same rule as the unhover and unfocus hooks.
bool ControlNode::OnReleaseEvent(CEventControlChange& event) {
    if (event.getGaining() != this && (event.getLosing() == this || event.getLosing() == nullptr))
        setPressed(false);
    return false;
}

// Handling the click here stops finishPendingClick from passing it on to the parents.
bool ControlNode::OnClickEvent(CEventControlClick&) {
    post(new CEventControlClicked(this));
    return true;
}

// Hit test at the pointer's x and y with z 0.
bool ControlNode::isHit(const CEventInputMousePosition& event) {
    return findHitNode(CVector3d(float(event.getX()), float(event.getY()), 0)) != nullptr;
}

// Without hover tracking, moves are ignored. Otherwise the event is handled only while the pointer
// is over the control.
bool ControlNode::OnMouseMove(CEventInputMouseMove& event) {
    if (!m_hoverTrack)
        return false;
    const bool hit = isHit(event);
    setHovered(hit);
    return hit;
}

// Mode 2 takes the press but changes nothing. Modes 0, 1 and 3 press (unless a click is pending)
// and focus; modes 1 and 3 also click on the way down.
bool ControlNode::OnMouseButtonDown(CEventInputMouseLeftDown& event) {
    if (!m_enabled || !isHit(event))
        return false;
    if (m_pressMode != 2) {
        const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
        if (!m_clickPending)
            setPressed(true);
        setFocused(true);
        if (m_pressMode == 1 || m_pressMode == 3)
            click();
    }
    return true;
}

// Mode 1 already clicked on the way down. Releasing off the control or while disabled just
// unpresses it. Mode 0 clicks only when the press from the way down is still held. Modes 2 and 3
// press, focus and click here; in mode 3 this second click is refused while the first is pending.
bool ControlNode::OnMouseButtonUp(CEventInputMouseLeftUp& event) {
    if (m_pressMode == 1)
        return false;
    if (!m_enabled || !isHit(event)) {
        setPressed(false);
        return false;
    }
    if (m_pressMode == 0) {
        if (m_pressed)
            click();
        return false;
    }
    const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
    setPressed(true);
    setFocused(true);
    click();
    return true;
}

// Runs on the control whose focused child is a ControlNode. Left with the focused child's
// m_navLeft set to "B" finds child "B" and focuses it; that focus travels up and updates
// m_focusedChild. An empty name, a missing or non-control neighbour, or one that refuses focus
// returns false, so the key goes on.
bool ControlNode::OnKeyDown(CEventInputKeyDown& event) {
    ControlNode* focused = asControlNode(m_focusedChild.get());
    if (focused == nullptr)
        return false;
    CNameId neighbour;
    switch (event.getVirtualKey()) {
    case kKeyLeft:
        neighbour = focused->m_navLeft;
        break;
    case kKeyUp:
        neighbour = focused->m_navUp;
        break;
    case kKeyRight:
        neighbour = focused->m_navRight;
        break;
    case kKeyDown:
        neighbour = focused->m_navDown;
        break;
    default:
        return false;
    }
    if (neighbour == CNameId())
        return false;
    ControlNode* next = asControlNode(findChild(neighbour, 1));
    if (next == nullptr || !next->m_wantFocus)
        return false;
    next->setFocused(true);
    return true;
}

// A disabled or hidden control passes no input events down; all other events go through.
bool ControlNode::sendToChildren(int32_t mode, CEvent& event) {
    if ((!m_enabled || !isVisible()) && event.isKindOf(CEventInput::Id))
        return false;
    return BaseNode::sendToChildren(mode, event);
}

// Template

bool ControlNode::OnSceneManagerAttached(CEventNodeAttached&) {
    // Attachment gives access to the template collection, so the template can be applied now;
    // false leaves the event to others.
    applyTemplate();
    return false;
}

bool ControlNode::OnTemplatesChanged(CEventNodeTemplatesChanged&) {
    // A change of templates reapplies this control's own.
    applyTemplate();
    return false;
}

bool ControlNode::OnDictionaryChanged(CEvent&) {
    // Reapplied on a dictionary change as well.
    applyTemplate();
    return false;
}

// Internal, and a ControlNode, so getVisualStateFallback recognises it through its parent.
void ControlNode::createTemplateRoot() {
    CRefPointer<ControlNode> root(new ControlNode(
        CContentKey(getContentManager(), CStringW(u"TemplateRoot")), nullptr, getSceneManager()));
    root->setInternal(true);
    // The attachment's reference is the control's; the creation reference goes with `root`.
    root->setParent(this);
    m_templateRoot = root.get();
}

// The field is cleared before detaching, so code reached from setParent no longer finds the old
// root; then the control's reference is dropped.
void ControlNode::releaseTemplateRoot() {
    if (m_templateRoot == nullptr)
        return;
    ControlNode* root = m_templateRoot;
    m_templateRoot = nullptr;
    root->setParent(nullptr);
    root->release();
}

// Nothing happens until a collection exists, and the root is made on first use.
void ControlNode::applyTemplate() {
    SceneManager* manager = getSceneManager();
    TemplateCollectionNode* collection = manager ? manager->getTemplateCollection() : nullptr;
    if (collection == nullptr)
        return;
    const CRefPointer<ControlNode> self = CRefPointer<ControlNode>::share(this);
    if (m_templateRoot == nullptr)
        createTemplateRoot();
    // Keeps the root alive while the collection refills it.
    const CRefPointer<ControlNode> root = CRefPointer<ControlNode>::share(m_templateRoot);
    collection->applyTemplate(m_templateName, root.get());
    // The new content takes its transform and colour from this control.
    root->updateAbsoluteTransform();
    root->updateAbsoluteColor();
    // Nested controls inside the template hear of the change and reapply their own templates.
    root->sendToChildren(RouteSelfThenChildren,
                         *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(collection)));
}

// Drawing and transforms

void ControlNode::updateAbsoluteTransform() {
    // The template root follows the node's own update.
    BaseNode::updateAbsoluteTransform();
    if (m_templateRoot != nullptr)
        m_templateRoot->updateAbsoluteTransform();
}

void ControlNode::updateAbsoluteColor() {
    BaseNode::updateAbsoluteColor();
    if (m_templateRoot != nullptr)
        m_templateRoot->updateAbsoluteColor();
}

// Only the template's content can be hit: a control without a template root never is.
bool ControlNode::hitTest(const CVector3d& point) {
    return isVisible() && canBeHit() && m_templateRoot != nullptr &&
           m_templateRoot->findHitNode(point) != nullptr;
}

// A clipped control enters the list as a single entry, keyed by element 14 of its absolute matrix,
// and draws its content in render. Otherwise the template root's drawables go in before the
// children's.
void ControlNode::collectDrawables(RenderList& list) {
    if (!prepareToDraw())
        return;
    if (isChildrenClipped()) {
        if (m_templateRoot != nullptr || getChildCount() != 0)
            list.append({this, getAbsoluteMatrix()[14], 0});
        return;
    }
    if (m_templateRoot != nullptr)
        m_templateRoot->collectDrawables(list);
    collectChildDrawables(list);
}

// Only clipped controls draw here, collecting their content now. Flushing the quad batch before
// and after keeps quads queued by other nodes out of this clipped run.
void ControlNode::render(IRenderDriver* driver, const CRect*) {
    if (!isChildrenClipped() || driver == nullptr)
        return;
    RenderList list;
    if (m_templateRoot != nullptr)
        m_templateRoot->collectDrawables(list);
    collectChildDrawables(list);
    if (list.size() == 0)
        return;
    const CRect clip = getClipRect();
    flushQuadBatch(*driver);
    for (const Drawable& entry : list)
        entry.node->render(driver, &clip);
    flushQuadBatch(*driver);
}

// Copying and properties

void ControlNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    // A source of another kind copies only the base members.
    BaseNode::cloneMembers(source, sceneManager);
    if (!source.isKindOf(kTypeId))
        return;
    const auto& control = static_cast<const ControlNode&>(source);
    m_enabled = control.m_enabled;
    m_pressMode = control.m_pressMode;
    m_wantFocus = control.m_wantFocus;
    m_hoverTrack = control.m_hoverTrack;
    m_focusOnHover = control.m_focusOnHover;
    m_defaultFocus = control.m_defaultFocus;
    m_navLeft = control.m_navLeft;
    m_navRight = control.m_navRight;
    m_navDown = control.m_navDown;
    m_navUp = control.m_navUp;
    m_templateName = control.m_templateName;
    // The clone never shares the source's root: the old one is dropped, and a new one copies the
    // source root's children and states.
    releaseTemplateRoot();
    if (control.m_templateRoot != nullptr) {
        createTemplateRoot();
        m_templateRoot->copyChildrenAndStates(*control.m_templateRoot);
    }
}

// Names are written only when not empty; Enabled, WantFocus and HoverTrack only when false;
// PressMode only when not 0. IsFocusOnHover is always written.
void ControlNode::saveProperties(CProperties& properties) const {
    BaseNode::saveProperties(properties);
    const struct {
        const char* key;
        CNameId value;
    } names[] = {{"DefaultFocusObjectName", m_defaultFocus},
                 {"NavLeftObjectName", m_navLeft},
                 {"NavRightObjectName", m_navRight},
                 {"NavDownObjectName", m_navDown},
                 {"NavUpObjectName", m_navUp},
                 {"TemplateName", m_templateName}};
    for (const auto& name : names) {
        if (name.value != CNameId())
            properties.addString(name.key, name.value.toString());
    }
    if (!m_enabled)
        properties.addBool("Enabled", false);
    if (m_pressMode != 0)
        properties.addInt("PressMode", m_pressMode);
    if (!m_wantFocus)
        properties.addBool("WantFocus", false);
    properties.addBool("IsFocusOnHover", m_focusOnHover);
    if (!m_hoverTrack)
        properties.addBool("HoverTrack", false);
}

// Plain fields are read directly. Enabled, PressMode and TemplateName go through their setters, so
// the look is refreshed, bad modes are filtered and the template is applied last.
void ControlNode::loadProperties(const CProperties& properties) {
    BaseNode::loadProperties(properties);
    loadPropertyIfPresent(properties, "DefaultFocusObjectName", m_defaultFocus);
    loadPropertyIfPresent(properties, "NavLeftObjectName", m_navLeft);
    loadPropertyIfPresent(properties, "NavRightObjectName", m_navRight);
    loadPropertyIfPresent(properties, "NavDownObjectName", m_navDown);
    loadPropertyIfPresent(properties, "NavUpObjectName", m_navUp);
    loadPropertyIfPresent(properties, "WantFocus", m_wantFocus);
    loadPropertyIfPresent(properties, "IsFocusOnHover", m_focusOnHover);
    loadPropertyIfPresent(properties, "HoverTrack", m_hoverTrack);
    // Starts from the current value, so an absent key leaves it as it is.
    bool enabled = m_enabled;
    if (loadPropertyIfPresent(properties, "Enabled", enabled))
        setEnabled(enabled);
    // The same path as the reflected table: an int from 0 to 3 is taken, and a value of another
    // type gives mode 0.
    const int32_t pressMode = properties.indexOf("PressMode");
    if (pressMode >= 0)
        setPressModeProperty(*this, properties.getValueAt(pressMode));
    CNameId templateName;
    if (loadPropertyIfPresent(properties, "TemplateName", templateName))
        setTemplateName(templateName);
}
