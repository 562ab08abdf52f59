/*
 * Gives every game scene a 30 ms tick that counts the time it has the focus, an event map that
 * routes scene, window and control events to hooks a screen can override, and click and hover
 * sounds. The tick only runs while a scheduler is set. A finished switch into the scene sets the
 * owning scene's clock as that scheduler, and the start of a switch away clears it, so OnUpdate
 * runs only between the two. Service lookups all go through getEngine, so the profiles, the active
 * profile and the sound player are all null whenever no engine is reachable.
 */
#include "game/screens/BaseSceneNode.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/NameId.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/SceneManager.h"
#include "game/config/GameServices.h"

namespace {

// ButtonNode's kind.
constexpr uint32_t kButtonKind = 9;

// Null-safe: a missing node, like a node of any other kind, plays no sound.
bool isButton(const BaseNode* node) {
    return node != nullptr && node->isKindOf(kButtonKind);
}

} // namespace

GBaseSceneNode::GBaseSceneNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // Only the interval is set here; ticks start once OnSceneSwitchDone gives the scene a
    // scheduler.
    setInterval(kTickMs);
}

const EventMap& GBaseSceneNode::getEventMap() {
    // These hooks are added on top of ControlNode's map; a derived scene chains to this map the
    // same way.
    static const EventMapEntry own[] = {
        eventHook<&GBaseSceneNode::OnWindowFocus>(),
        eventHook<&GBaseSceneNode::OnApplicationClose>(),
        eventHook<&GBaseSceneNode::OnMessageBoxResult>(),
        eventHook<&GBaseSceneNode::OnSceneSwitch>(),
        eventHook<&GBaseSceneNode::OnSceneSwitchDone>(),
        eventHook<&GBaseSceneNode::OnTabEvent48, 48>(),
        eventHook<&GBaseSceneNode::OnTabEvent47, 47>(),
        eventHook<&GBaseSceneNode::OnControlEvent62>(),
        eventHook<&GBaseSceneNode::OnButtonPressed>(),
        eventHook<&GBaseSceneNode::OnNodeHovered>(),
        eventHook<&GBaseSceneNode::OnNodeUnhovered>(),
        eventHook<&GBaseSceneNode::OnControlEvent58>(),
        eventHook<&GBaseSceneNode::OnControlEvent60>(),
        eventHook<&GBaseSceneNode::OnValueChanged, 65>(),
        eventHook<&GBaseSceneNode::OnListItemPressed, 67>(),
        eventHook<&GBaseSceneNode::OnListItemHovered, 69>(),
    };
    // Function-local statics, so the merged map is built once, on the first call, and every
    // instance shares it.
    static const EventMap map = buildEventMap(ControlNode::getEventMap(), own);
    return map;
}

bool GBaseSceneNode::OnUpdate(uint32_t elapsedMs) {
    // Unfocused ticks add nothing: three 30 ms ticks with one unfocused add 60.
    if (isFocused())
        m_shownTime += elapsedMs;
    return true;
}

bool GBaseSceneNode::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    // A scene that is leaving stops ticking at once, even while its transition still plays.
    if (event.getFrom() == this && getScheduler() != nullptr)
        setScheduler(nullptr);
    if (event.getTo() == this)
        m_shownTime = 0;
    // Every base hook answers false, so derived scenes and other receivers still see the event.
    return false;
}

bool GBaseSceneNode::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    if (event.getTo() != this)
        return false;
    // Reset again at the end of the arrival, so anything counted during the transition is dropped.
    m_shownTime = 0;
    SceneNode* owner = getScene();
    // Without an owning scene the scheduler stays null and the scene never ticks.
    setScheduler(owner != nullptr ? owner->getClock() : nullptr);
    return false;
}

bool GBaseSceneNode::OnButtonPressed(CEventControlClicked& event) {
    if (isButton(event.getNode()))
        playCue("ButtonClick");
    return false;
}

bool GBaseSceneNode::OnNodeHovered(CEventControlHovered& event) {
    if (isButton(event.getGaining()))
        playCue("ButtonOver");
    return false;
}

bool GBaseSceneNode::OnListItemPressed(CEventNode&) {
    // List items always sound; unlike buttons, their node's kind is not checked.
    playCue("ButtonClick");
    return false;
}

bool GBaseSceneNode::OnListItemHovered(CEventNode&) {
    playCue("ButtonOver");
    return false;
}

CEngine* GBaseSceneNode::getEngine() const {
    // The scene's own manager comes first.
    if (const SceneManager* manager = getSceneManager())
        return manager->getEngine();
    // A scene not yet in a manager falls back to theGame's manager; with neither, the result is
    // null.
    const SceneManager* menus = theGame != nullptr ? theGame->getSceneManager() : nullptr;
    return menus != nullptr ? menus->getEngine() : nullptr;
}

CProfileManager* GBaseSceneNode::getProfiles() const {
    CEngine* engine = getEngine();
    return engine != nullptr ? engine->getProfileManager() : nullptr;
}

CProfileParameters* GBaseSceneNode::currentPlayer() const {
    CProfileManager* profiles = getProfiles();
    return profiles != nullptr ? profiles->getActiveProfile() : nullptr;
}

CSoundPlayer* GBaseSceneNode::getSoundPlayer() const {
    CEngine* engine = getEngine();
    return engine != nullptr ? engine->getSoundPlayer() : nullptr;
}

void GBaseSceneNode::playCue(const char* name, bool exclusive) const {
    if (CSoundPlayer* player = getSoundPlayer())
        player->playCue(CNameId(CString(name)), exclusive, 0);
}
