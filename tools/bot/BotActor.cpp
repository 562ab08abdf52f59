#include "tools/bot/BotActor.h"

#include <utility>

#include "game/level/GameLevelScene.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"

BotActor::BotActor(LevelHarness& harness, const BotSettings& settings)
    : m_harness(harness), m_settings(settings) {}

void BotActor::start(BotAction action) {
    // A client still in hand from an action that came to nothing goes back first.
    if (m_harness.level().getHeldClient() != nullptr)
        m_harness.rightClick();
    m_action = std::move(action);
    m_next = 0;
    m_wait = 0;
}

void BotActor::tick() {
    if (!isBusy())
        return;
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    const CRefPointer<BaseNode> node = m_action.clicks[m_next];
    // What left the level meanwhile cannot be clicked; nor is a drop made of nothing held.
    const bool pickedUp = m_harness.level().getHeldClient() != nullptr;
    if (node->getParent() == nullptr || (m_action.pickUp && m_next > 0 && !pickedUp)) {
        m_next = m_action.clicks.size();
        return;
    }
    // A part made this frame, as a client's action panel, has not been placed on the screen yet.
    BaseNode* root = node.get();
    while (root->getParent() != nullptr)
        root = root->getParent();
    root->updateAbsoluteTransform();
    if (m_action.lastAtMiddle && m_next + 1 == m_action.clicks.size())
        screen_input::click(m_harness.game, screen_input::centreOf(*node));
    else
        m_harness.click(*node);
    ++m_next;
    m_wait = m_settings.clickGapTicks();
}
