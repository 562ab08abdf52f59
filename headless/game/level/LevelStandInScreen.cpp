#include "headless/game/level/LevelStandInScreen.h"

#include "engine/scene/SceneManager.h"
#include "game/config/GameEvents.h"
#include "game/level/GameLevelScene.h"

namespace {

constexpr int32_t kEffectFlightMs = 2000;

} // namespace

LevelStandInScreen::LevelStandInScreen(const CContentKey& key, BaseNode* parent,
                                       SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    setBounds(CVector3d(1024, 768, 0));
    // attach() finds this child by name and hangs the level's manager under it.
    const CRefPointer<ControlNode> scene(new ControlNode(CContentKey(), this, nullptr));
    scene->setName(CNameId(CString("Scene")));
    scene->setBounds(CVector3d(1024, 768, 0));
    m_watcher = CRefPointer<Watcher>(new Watcher(*this));
}

LevelStandInScreen::~LevelStandInScreen() {
    detachWatcher();
}

bool LevelStandInScreen::Watcher::OnEvent(CEvent& event) {
    if (event.getCategory() == CEvent::CategoryGame)
        m_screen.note(event);
    // Returning false lets the event go on to the level.
    return false;
}

// An event that the watcher saw and the level let go on reaches the screen in the same tick.
void LevelStandInScreen::note(CEvent& event) {
    // Scans backward only through this tick's entries, matching by address. An event noted by the
    // watcher and then reaching OnEvent in the same tick is stored once.
    for (auto seen = events.rbegin(); seen != events.rend() && seen->tick == tick; ++seen) {
        if (seen->event.get() == &event)
            return;
    }
    events.push_back({tick, event.getTypeId(), CRefPointer<CEvent>::share(&event)});
}

void LevelStandInScreen::detachWatcher() {
    if (m_level)
        m_level->getPreReceivers().eraseValue(m_watcher.get());
}

bool LevelStandInScreen::OnEvent(CEvent& event) {
    // Key-ups are answered before the category test, so they still reach the base class.
    if (event.getTypeId() == CEventInputKeyUp::Id && onKeyUp)
        onKeyUp(static_cast<const CEventInputKeyboard&>(event));
    if (event.getCategory() != CEvent::CategoryGame)
        return GBaseSceneNode::OnEvent(event);
    note(event);
    if (event.getTypeId() == GMoneyEarnedEvent::Id && m_level) {
        const auto& earned = static_cast<const GMoneyEarnedEvent&>(event);
        m_level->getMoneyLedger().addDelayed(earned.getComponent(), int32_t(earned.getAmount()),
                                             flyMoneyEffects ? kEffectFlightMs : 0);
    }
    return true;
}

void LevelStandInScreen::attach(GGameLevelScene& level, SceneManager& levelManager) {
    // Unhooks the watcher from any earlier level before hooking it onto the new one.
    detachWatcher();
    m_level = CRefPointer<GGameLevelScene>::share(&level);
    level.addPreReceiver(m_watcher.get());
    findChild(CNameId(CString("Scene")), 1)->addChild(&levelManager, nullptr);
    level.setScene(&levelManager, this);
}
