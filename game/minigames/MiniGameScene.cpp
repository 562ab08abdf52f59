/*
 * Provides the shared frame of every mini-game: a 20 ms scheduled tick, an event map that adds
 * scene-switch and click hooks to ControlNode's, and the closed flag that gates ticks, left
 * presses and button clicks. Games override start, tick, OnMouseLeftDown and OnButtonPressed, and
 * the frame calls them through OnUpdate, sendToChildren and onButtonPressed only while m_closed is
 * false.
 */
#include "game/minigames/MiniGameScene.h"

#include "engine/core/NameId.h"
#include "engine/scene/NodeEventHook.h"

GMiniGameScene::GMiniGameScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    setInterval(kTickMs);
}

GMiniGameScene::~GMiniGameScene() {
    // Detaching from the clock keeps ticks from reaching a destroyed game.
    setScheduler(nullptr);
}

const EventMap& GMiniGameScene::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GMiniGameScene::OnSceneSwitch>(),
        eventHook<&GMiniGameScene::onButtonPressed>(),
    };
    // Built once on the first call, with the own hooks joined to the parent map's entries.
    static const EventMap map = buildEventMap(ControlNode::getEventMap(), own);
    return map;
}

void GMiniGameScene::start(const StartParameters& parameters) {
    m_client = parameters.client;
}

bool GMiniGameScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (event.getTo() == this) {
        SceneNode* owner = getScene();
        IScheduler* clock = owner != nullptr ? owner->getClock() : nullptr;
        // The schedule is rebound only when the clock differs, so a repeated arrival keeps the
        // current one.
        if (clock != getScheduler())
            setScheduler(clock);
    } else if (event.getFrom() == this) {
        setScheduler(nullptr);
    }
    return false;
}

bool GMiniGameScene::OnUpdate(uint32_t elapsedMs) {
    if (m_closed)
        return true;
    // The local reference keeps the game alive until tick returns, even if closing during the tick
    // drops other references.
    const CRefPointer<GMiniGameScene> self = CRefPointer<GMiniGameScene>::share(this);
    return tick(elapsedMs);
}

bool GMiniGameScene::sendToChildren(int32_t mode, CEvent& event) {
    if (!m_closed && event.isKindOf(CEventInputMouseLeftDown::Id)) {
        const CRefPointer<GMiniGameScene> self = CRefPointer<GMiniGameScene>::share(this);
        if (OnMouseLeftDown(static_cast<CEventInputMouseLeftDown&>(event)))
            return true;
    }
    // Presses the game did not consume, and all other events, go on to the children.
    return SceneNode::sendToChildren(mode, event);
}

bool GMiniGameScene::onButtonPressed(CEventControlClicked& event) {
    if (m_closed)
        return false;
    const CRefPointer<GMiniGameScene> self = CRefPointer<GMiniGameScene>::share(this);
    return OnButtonPressed(event);
}

bool GMiniGameScene::close() {
    if (m_closed)
        return false;
    // A refused navigation leaves m_closed false, so a later call can try again.
    m_closed = navigateBack(0, CNameId(CString("NavBackFrom")), CNameId(CString("NavBackTo")));
    return m_closed;
}

BaseNode* GMiniGameScene::childNamed(const BaseNode* parent, const char* name) {
    // Search depth 1 limits the lookup to direct children.
    return parent != nullptr ? parent->findChild(CNameId(CString(name)), 1) : nullptr;
}
