/*
 * Holds the open scenes as its children and moves between them. openScene, switchScene,
 * navigateBack and showMessageBox start enter and leave states on scenes and record each move as a
 * transition. OnChildrenStateFinished matches the finished state names against those transitions
 * to finish arrivals and departures. Events posted through postEvent wait in a queue that OnUpdate
 * delivers, and scenes listed for removal are removed after that delivery. Each scene gets its own
 * scheduler clock while it is attached. Input reaches only the current scene, while other events
 * walk every open scene. Drawing gathers all scenes' drawables into the manager's own list.
 */
#include "engine/scene/SceneManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/ICursorControl.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/MessageBoxBaseNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/QuadBatcher.h"

namespace {

// An empty name gives the fallback state; for example, switchScene with no leave state plays
// "NavFrom".
CNameId stateOrDefault(CNameId name, const char* fallback) {
    return name != CNameId() ? name : CNameId(CString(fallback));
}

SceneNode* asScene(BaseNode* node) {
    return node != nullptr && node->isKindOf(SceneNode::kTypeId) ? static_cast<SceneNode*>(node)
                                                                 : nullptr;
}

bool isMessageBox(const SceneNode* scene) {
    return scene != nullptr && scene->isKindOf(MessageBoxBaseNode::kTypeId);
}

} // namespace

// The added keyboard, mouse and node categories let input and node events reach the manager, which
// passes them on to its scenes.
SceneManager::SceneManager(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    setCategoryMask(getCategoryMask() | CEvent::CategoryKeyboard | CEvent::CategoryMouse |
                    CEvent::CategoryNode);
    setInterval(0);
}

SceneManager::~SceneManager() {
    // Queued events are dropped undelivered.
    const CArray<QueuedEvent> queue = std::move(m_queue);
    // The transitions and the current scene also hold scenes, so they are dropped before the
    // children are listed and removed.
    breakPreviousLinks();
    m_transitions.clear();
    m_currentScene.reset();
    // Listing every child lets removeClosedScenes release each scene's clock before removing it.
    for (uint32_t i = 0; i < getChildCount(); ++i)
        listForRemoval(getChild(i));
    removeClosedScenes();
    removeAllChildren();
    m_templateCollection.reset();
    // releaseClock erases the entry it is given, so taking the first key each time empties the
    // map.
    while (m_sceneClocks.size() != 0)
        releaseClock(m_sceneClocks.begin()->key);
}

// The engine pointer is copied only when the source really is a SceneManager.
void SceneManager::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    BaseNode::cloneMembers(source, sceneManager);
    if (source.isKindOf(kTypeId))
        m_engine = static_cast<const SceneManager&>(source).m_engine;
}

// Event queue

void SceneManager::postEvent(CEventReceiver* receiver, int32_t mode, CEvent& event) {
    if (receiver == nullptr)
        return;
    // An event for the manager itself waits without holding it: it would keep the manager
    // alive while it waits, and for ever when nothing ticks the manager again.
    QueuedEvent entry{receiver == this ? nullptr : CRefPointer<CEventReceiver>::share(receiver),
                      mode, CRefPointer<CEvent>::share(&event)};
    // During delivery the entry goes in at the head, so it is delivered next. For example, queue
    // [A,B,C] with A being delivered (head 1): a D posted by A's handler gives [A,D,B,C], and D
    // runs before B.
    m_queue.insert(std::move(entry), m_dispatching ? m_queueHead : m_queue.size());
}

bool SceneManager::OnUpdate(uint32_t) {
    // Keeps the manager alive if a handler drops its last other reference during delivery. Scenes
    // closed by handlers are removed in the same update.
    const CRefPointer<SceneManager> self = CRefPointer<SceneManager>::share(this);
    deliverQueue();
    removeClosedScenes();
    return true;
}

void SceneManager::deliverQueue() {
    // A nested call returns at once. The running loop re-reads the size on each pass, so events
    // posted meanwhile are still delivered by it.
    if (m_dispatching)
        return;
    m_dispatching = true;
    m_queueHead = 0;
    while (m_queueHead < m_queue.size()) {
        // The entry is moved out and the head advanced before delivery, so anything the handler
        // posts lands after the entry being handled.
        const QueuedEvent entry = std::move(m_queue[m_queueHead]);
        ++m_queueHead;
        // An entry with no receiver was posted to the manager itself.
        CEventReceiver* receiver = entry.receiver ? entry.receiver.get() : this;
        receiver->deliver(entry.mode, *entry.event);
    }
    m_queue.truncate(0);
    m_queueHead = 0;
    m_dispatching = false;
}

// Scenes

void SceneManager::setTemplateCollection(TemplateCollectionNode* collection) {
    // A null collection is stored without any announcement. A real one is announced to the scenes
    // first and to the manager last.
    m_templateCollection = CRefPointer<TemplateCollectionNode>::share(collection);
    if (collection != nullptr)
        sendToChildren(RouteChildrenThenSelf,
                       *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(collection)));
}

// Gives the first transition that names the scene on either side, or -1. A scene can appear in two
// entries, since switchScene records its transition twice.
int32_t SceneManager::findTransition(const SceneNode* scene) const {
    for (uint32_t i = 0; i < m_transitions.size(); ++i) {
        if (m_transitions[i].leaving == scene || m_transitions[i].arriving == scene)
            return int32_t(i);
    }
    return -1;
}

// A scene stays busy until every transition naming it has been finished; null is never busy.
bool SceneManager::isBusy(const SceneNode* scene) const {
    return scene != nullptr && findTransition(scene) >= 0;
}

void SceneManager::addTransition(const SceneTransition& transition) {
    m_transitions.append(transition);
}

// A scene counts as leaving while it leaves in a transition, while it waits for removal, or once
// it is no longer a child.
bool SceneManager::isLeaving(const SceneNode* scene) const {
    for (const SceneTransition& transition : m_transitions) {
        if (transition.leaving == scene)
            return true;
    }
    for (const CRefPointer<BaseNode>& closed : m_removals) {
        if (closed == scene)
            return true;
    }
    return !isOpen(scene);
}

bool SceneManager::isOpen(const SceneNode* scene) const {
    for (uint32_t i = 0; i < getChildCount(); ++i) {
        if (getChild(i) == scene)
            return true;
    }
    return false;
}

void SceneManager::listForRemoval(BaseNode* node) {
    m_removals.append(CRefPointer<BaseNode>::share(node));
}

// Any earlier clock is released first. With an engine, the new scheduler comes from it and is
// registered as its receiver; without one, a plain scheduler is made that no engine drives.
void SceneManager::giveClock(SceneNode* scene) {
    releaseClock(scene);
    CRefPointer<CScheduler> clock = m_engine != nullptr ? m_engine->createScheduler()
                                                        : CRefPointer<CScheduler>(new CScheduler());
    if (m_engine != nullptr)
        m_engine->addReceiver(clock.get(), 1000);
    scene->setClock(clock.get());
    m_sceneClocks.insert(scene, std::move(clock));
}

void SceneManager::releaseClock(SceneNode* scene) {
    const auto found = m_sceneClocks.find(scene);
    if (found == m_sceneClocks.end())
        return;
    const CRefPointer<CScheduler> clock = std::move(found->value);
    m_sceneClocks.erase(scene);
    if (m_engine != nullptr)
        m_engine->removeReceiver(clock.get());
    // The scene's clock is cleared only if it is still this one, so a clock set on the scene in
    // another way stays.
    if (scene->getClock() == clock.get())
        scene->setClock(nullptr);
}

void SceneManager::attachScene(SceneNode* scene) {
    // A scene opened again before its removal stays.
    for (uint32_t i = 0; i < m_removals.size(); ++i) {
        if (m_removals[i] == scene)
            m_removals.eraseAt(i--);
    }
    scene->setFocused(false);
    scene->setScene(this, scene);
    const CRefPointer<CEvent> attached(new CEventNodeAttached(this));
    // The attached event reaches the scene first and then its descendants.
    scene->deliver(RouteSelfThenChildren, *attached);
}

void SceneManager::announceSwitch(SceneNode* scene, SceneNode* from, SceneNode* to,
                                  int32_t forward) {
    // The switch event is handled by the scene alone, while the started event travels from the
    // scene up through its parents.
    scene->OnEvent(*CRefPointer<CEvent>(new CEventSceneSwitch(from, to, forward)));
    scene->deliver(RouteSelfThenParents,
                   *CRefPointer<CEvent>(new CEventSceneSwitchStarted(from, to, forward)));
}

bool SceneManager::openScene(SceneNode* scene, CNameId enterState) {
    if (isBusy(scene))
        return false;
    const CRefPointer<SceneManager> self = CRefPointer<SceneManager>::share(this);
    const CRefPointer<SceneNode> held = CRefPointer<SceneNode>::share(scene);
    // Every open child is closed: it is listed for removal and told it switches to nothing.
    // Clearing the transitions afterwards discards any unfinished moves, so their finishes are
    // never acted on.
    for (uint32_t i = 0; i < getChildCount(); ++i) {
        const CRefPointer<BaseNode> open = CRefPointer<BaseNode>::share(getChild(i));
        listForRemoval(open.get());
        if (SceneNode* closing = asScene(open.get())) {
            closing->OnEvent(*CRefPointer<CEvent>(new CEventSceneSwitch(closing, nullptr, 1)));
            closing->OnEvent(
                *CRefPointer<CEvent>(new CEventSceneSwitchStarted(closing, nullptr, 1)));
        }
    }
    m_transitions.clear();
    m_currentScene.reset();
    // A null scene only closes everything.
    if (scene == nullptr)
        return true;
    enterState = stateOrDefault(enterState, "NavTo");
    giveClock(scene);
    appendChild(scene);
    attachScene(scene);
    announceSwitch(scene, nullptr, scene, 1);
    m_currentScene = held;
    // This transition has no leaving scene, so only the scene's enter finish clears it. That
    // finish reaches finishArrival, which gives the scene focus.
    addTransition({nullptr, CNameId(), held, enterState, 1, 0});
    scene->setChildrenState(enterState, nullptr);
    return true;
}

void SceneManager::completeTransitionOf(SceneNode* scene) {
    int32_t index = findTransition(scene);
    if (index < 0)
        return;
    const SceneTransition first = m_transitions[uint32_t(index)];
    // Stops whichever of the scene's states the first transition is waiting on: its leave state if
    // it leaves, else its enter state.
    scene->stopChildrenState(first.leaving == scene ? first.leaveState : first.enterState);
    // The lookup is repeated rather than reusing the index, so the second step sees the list as it
    // stands after the stop.
    index = findTransition(scene);
    if (index < 0)
        return;
    const SceneTransition second = m_transitions[uint32_t(index)];
    if (second.arriving == scene && second.leaving)
        second.leaving->stopChildrenState(second.leaveState);
}

bool SceneManager::switchScene(SceneNode* from, SceneNode* to, CNameId leaveState,
                               CNameId enterState, bool keepVisible) {
    // Fails for a null target, for a switch to the same scene, and for a target still in a
    // transition.
    if (to == nullptr || to == from || isBusy(to))
        return false;
    // With no source and nothing open, this is a plain open.
    if (from == nullptr && getChildCount() == 0)
        return openScene(to, enterState);
    const CRefPointer<SceneManager> self = CRefPointer<SceneManager>::share(this);
    const CRefPointer<SceneNode> heldFrom = CRefPointer<SceneNode>::share(from);
    const CRefPointer<SceneNode> heldTo = CRefPointer<SceneNode>::share(to);
    leaveState = stateOrDefault(leaveState, "NavFrom");
    enterState = stateOrDefault(enterState, "NavTo");
    if (from != nullptr) {
        from->finishPendingClicks();
        completeTransitionOf(from);
        from->setFocused(false);
        announceSwitch(from, from, to, 1);
    }
    giveClock(to);
    to->setPreviousScene(from);
    // The target goes beside the source in the source's parent, or at the end of the manager's
    // children.
    if (from != nullptr && from->getParent() != nullptr)
        from->getParent()->addChild(to, from);
    else
        appendChild(to);
    attachScene(to);
    announceSwitch(to, from, to, 1);
    // Without a source, and with scenes already open, the current scene stays as it is.
    if (from != nullptr)
        m_currentScene = heldTo;
    const SceneTransition transition{heldFrom,   leaveState, heldTo,
                                     enterState, 1,          uint8_t(keepVisible ? 1 : 0)};
    addTransition(transition);
    // The entry is recorded twice, one copy for each side. Each scene's finish erases the first
    // entry naming it, so if the target finishes first one copy remains and the target stays busy
    // until the source finishes its leave state.
    if (from != nullptr) {
        addTransition(transition);
        from->setChildrenState(leaveState, nullptr);
    }
    to->setChildrenState(enterState, nullptr);
    return true;
}

bool SceneManager::navigateBack(SceneNode* from, SceneNode* to, CNameId leaveState,
                                CNameId enterState) {
    // Fails unless the target lies on the source's chain of previous scenes and neither scene is
    // busy, nor the source already leaving.
    if (from == nullptr || to == nullptr || isBusy(from) || isLeaving(from) || isBusy(to) ||
        SceneNode::findOnChain(from->getPreviousScene(),
                               [to](const SceneNode* scene) { return scene == to; }) == nullptr)
        return false;
    const CRefPointer<SceneManager> self = CRefPointer<SceneManager>::share(this);
    const CRefPointer<SceneNode> heldFrom = CRefPointer<SceneNode>::share(from);
    const CRefPointer<SceneNode> heldTo = CRefPointer<SceneNode>::share(to);
    leaveState = stateOrDefault(leaveState, "NavBackFrom");
    enterState = stateOrDefault(enterState, "NavBackTo");
    from->finishPendingClicks();
    // For the chain C→B→A, navigateBack(C, A) lists B for removal and links C straight to A.
    for (SceneNode* between = from->getPreviousScene(); between != to;
         between = between->getPreviousScene())
        listForRemoval(between);
    from->setPreviousScene(to);
    from->setFocused(false);
    to->setFocused(false);
    // Makes the target visible again and re-enables its clock, both of which finishDeparture
    // turned off when the target was left.
    to->setVisible(true);
    if (to->getClock() != nullptr)
        to->getClock()->setEnabled(true);
    // Leaving a message box announces nothing and records one entry. The target plays no enter
    // state, so the box's leave finish alone ends the move and posts the box's result to the
    // target.
    const bool box = isMessageBox(from);
    if (!box) {
        announceSwitch(from, from, to, 0);
        announceSwitch(to, from, to, 0);
    }
    m_currentScene = heldTo;
    const SceneTransition transition{heldFrom, leaveState, heldTo, enterState, 0, 0};
    addTransition(transition);
    if (!box)
        addTransition(transition);
    from->setChildrenState(leaveState, nullptr);
    if (!box)
        to->setChildrenState(enterState, nullptr);
    return true;
}

MessageBoxBaseNode* SceneManager::showMessageBox(SceneNode* scene, CNameId templateName,
                                                 const CArray<CStringW>& buttonTexts,
                                                 const CStringW& title, const CStringW& body) {
    const BaseNode* pattern =
        m_templateCollection ? m_templateCollection->getTemplate(templateName) : nullptr;
    // A missing template, as well as a null or busy scene, gives no box.
    if (scene == nullptr || isBusy(scene) || pattern == nullptr)
        return nullptr;
    const CRefPointer<SceneManager> self = CRefPointer<SceneManager>::share(this);
    const CRefPointer<SceneNode> heldScene = CRefPointer<SceneNode>::share(scene);
    const CRefPointer<MessageBoxBaseNode> box = MessageBoxBaseNode::create();
    box->setBounds(pattern->getBounds());
    box->setTemplateName(templateName);
    box->setButtonTexts(buttonTexts);
    box->setTitleText(title);
    box->setBodyText(body);
    const CVector3d& at = scene->getPosition();
    const CVector3d& size = scene->getBounds();
    const CVector3d& boxSize = box->getBounds();
    // Centres the box on the scene at the scene's depth. A scene at (0,0) sized 800×600 with a
    // 200×100 box puts the box at (300,250).
    box->setPosition({at.x + (size.x - boxSize.x) / 2, at.y + (size.y - boxSize.y) / 2, at.z});
    scene->setFocused(false);
    giveClock(box.get());
    box->setPreviousScene(scene);
    if (scene->getParent() != nullptr)
        scene->getParent()->addChild(box.get(), scene);
    else
        appendChild(box.get());
    attachScene(box.get());
    m_currentScene = box;
    const CNameId enterState = stateOrDefault(CNameId(), "NavTo");
    // The scene is named as leaving but with no leave state, so it plays nothing and stays
    // visible. The entry ends when the box's enter state finishes.
    addTransition({heldScene, CNameId(), box, enterState, 1, 1});
    box->setChildrenState(enterState, nullptr);
    return box.get();
}

bool SceneManager::OnChildrenStateFinished(CEventNodeChildrenStateFinished& event) {
    SceneNode* scene = asScene(event.getNode());
    // Only scenes attached to this manager are considered; a finish of any other state name leaves
    // the transitions unchanged.
    if (scene == nullptr || scene->getSceneManager() != this)
        return false;
    const int32_t index = findTransition(scene);
    if (index < 0)
        return false;
    const CRefPointer<SceneManager> self = CRefPointer<SceneManager>::share(this);
    const SceneTransition transition = m_transitions[uint32_t(index)];
    // The arriving side is tested first. With switchScene's doubled entry, the target's enter
    // finish therefore takes the first copy, and the source's leave finish takes the second.
    if (transition.arriving == scene && event.getStateName() == transition.enterState) {
        m_transitions.eraseAtUnordered(uint32_t(index));
        finishArrival(scene, transition);
    } else if (transition.leaving == scene && event.getStateName() == transition.leaveState) {
        m_transitions.eraseAtUnordered(uint32_t(index));
        finishDeparture(scene, transition);
    }
    return false;
}

void SceneManager::queueSwitchFinished(SceneNode* scene, const SceneTransition& transition) {
    // The direction sits in the low byte and keepVisible in the next byte: forward 1 with
    // keepVisible 1 gives 257.
    const int32_t flags = transition.forward | transition.keepVisible << 8;
    postEvent(scene, RouteSelfThenParents,
              *CRefPointer<CEvent>(new CEventSceneSwitchFinished(
                  transition.leaving.get(), transition.arriving.get(), flags)));
}

void SceneManager::finishArrival(SceneNode* scene, const SceneTransition& transition) {
    queueSwitchFinished(scene, transition);
    // After focusing the scene, a mouse move at the cursor's position is posted, so the scene's
    // controls learn where the pointer is without waiting for it to move.
    scene->setFocused(true);
    ICursorControl* cursor = m_engine != nullptr ? m_engine->getCursorControl() : nullptr;
    if (cursor != nullptr) {
        const ICursorControl::Point point = cursor->getPosition();
        postEvent(scene, RouteChildrenThenSelf,
                  *CRefPointer<CEvent>(new CEventInputMouseMove(point.x, point.y)));
    }
}

void SceneManager::finishDeparture(SceneNode* scene, const SceneTransition& transition) {
    if (isMessageBox(scene)) {
        const int32_t result = static_cast<MessageBoxBaseNode*>(scene)->getResult();
        postEvent(transition.arriving.get(), RouteSelf,
                  *CRefPointer<CEvent>(new CEventMessageBoxResult(result)));
    } else {
        queueSwitchFinished(scene, transition);
    }
    // A backward move removes the departed scene. A forward one keeps it for going back, hidden
    // unless keepVisible is set.
    if (transition.forward == 0) {
        listForRemoval(scene);
        return;
    }
    if (transition.keepVisible != 0)
        return;
    // The predicate always returns false, so the whole chain from the leaving scene backwards is
    // hidden and its clocks stopped.
    SceneNode::findOnChain(scene, [](SceneNode* earlier) {
        earlier->setVisible(false);
        if (earlier->getClock() != nullptr)
            earlier->getClock()->setEnabled(false);
        return false;
    });
}

void SceneManager::removeClosedScenes() {
    // The list is moved out first, so scenes listed during removal wait in a fresh list for the
    // next call.
    const CArray<CRefPointer<BaseNode>> removals = std::move(m_removals);
    for (const CRefPointer<BaseNode>& node : removals) {
        if (SceneNode* scene = asScene(node.get()))
            releaseClock(scene);
        removeChild(node.get());
    }
}

void SceneManager::breakPreviousLinks() {
    CArray<CRefPointer<SceneNode>> linked;
    for (uint32_t i = 0; i < getChildCount(); ++i) {
        // Each scene is collected once; reaching a scene already seen stops the walk of that
        // chain. The held references keep the scenes alive while their links are cleared.
        SceneNode::findOnChain(asScene(getChild(i)), [&linked](SceneNode* scene) {
            for (const CRefPointer<SceneNode>& known : linked) {
                if (known == scene)
                    return true;
            }
            linked.append(CRefPointer<SceneNode>::share(scene));
            return false;
        });
    }
    for (const CRefPointer<SceneNode>& scene : linked)
        scene->setPreviousScene(nullptr);
}

// Routing

bool SceneManager::sendToParent(int32_t mode, CEvent& event) {
    // With no parent, or a parent outside the event's category, the route upward ends here.
    if (getParent() == nullptr || !takesCategory(*getParent(), event))
        return true;
    return BaseNode::sendToParent(mode, event);
}

bool SceneManager::sendToChildren(int32_t mode, CEvent& event) {
    if (event.isKindOf(CEventInput::Id)) {
        const CRefPointer<SceneNode> scene = m_currentScene;
        // Input is dropped when there is no current scene, when it is no longer open, or when it
        // is in a transition, so nothing reacts to input while a switch plays. The scene's
        // children get the event first, then the scene itself.
        if (!scene || !isOpen(scene.get()) || isBusy(scene.get()))
            return false;
        return scene->sendToChildren(RouteChildrenThenSelf, event) || scene->OnEvent(event);
    }
    const uint32_t id = event.getTypeId();
    // A manager nested inside another does not pass down the attached event, the templates-changed
    // event or the event with id 41.
    if (getSceneManager() != nullptr &&
        (id == CEventNodeAttached::Id || id == CEventNodeTemplatesChanged::Id || id == 41))
        return false;
    // The open scenes in their order. A handler may open or close scenes meanwhile: the walk
    // goes on after the scene just offered the event, wherever it is now.
    uint32_t i = 0;
    while (i < getChildCount()) {
        const CRefPointer<BaseNode> scene = CRefPointer<BaseNode>::share(getChild(i));
        if (takesCategory(*scene, event) && scene->deliver(mode, event))
            return true;
        // If handlers moved things, the walk resumes after the scene's new place. From [A,B,C]: if
        // A removes itself, B is offered next at index 0; if X is inserted before A, A is found at
        // 1 and B is offered next.
        if (i < getChildCount() && getChild(i) == scene.get()) {
            ++i;
            continue;
        }
        for (uint32_t j = 0; j < getChildCount(); ++j) {
            if (getChild(j) == scene.get())
                i = j + 1;
        }
    }
    return false;
}

// Drawing

void SceneManager::collectDrawables(RenderList& list) {
    // The manager enters its parent's list as a single entry, so its scenes are drawn by its own
    // render at that place in the parent's order.
    if (prepareToDraw())
        list.append({this, getAbsoluteMatrix()[14], 0});
}

void SceneManager::render(IRenderDriver* driver, const CRect*) {
    renderScenes(driver);
}

void SceneManager::renderScenes(IRenderDriver* driver) {
    if (driver == nullptr)
        return;
    // Transforms and colours are brought up to date before collecting, so the drawables use
    // current values.
    if (isTransformDirty())
        updateAbsoluteTransform();
    if (isColorDirty())
        updateAbsoluteColor();
    // Each manager fills its own list: a nested one draws while its parent's list is in use.
    RenderList& list = m_renderList;
    for (uint32_t i = 0; i < getChildCount(); ++i)
        getChild(i)->collectDrawables(list);
    if (m_depthSort && list.size() > 1)
        sortRenderList(list);
    CQuadBatcher* batcher = driver->getQuadBatcher();
    if (batcher != nullptr) {
        // Flushing first sends out quads already batched, so they are not mixed with this
        // manager's batch.
        batcher->flush();
        batcher->begin();
    }
    for (const Drawable& entry : list)
        entry.node->render(driver, nullptr);
    if (batcher != nullptr)
        batcher->end();
    // The list is emptied after drawing so the next frame starts from nothing.
    list.truncate(0);
}
