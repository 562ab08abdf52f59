#include "tools/bot/BotActor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/level/GameLevelScene.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"

namespace {

// A target drawn smaller than this is aimed at as this wide; one without bounds as a figure.
constexpr float kSmallestWidth = 16.0f;
constexpr float kWidthWithoutBounds = 48.0f;
// A hand's moves vary by this share either way.
constexpr uint32_t kTravelSpreadPercent = 15;

// The node's smaller side in window pixels.
float widthOf(const BaseNode& node) {
    const CVector3d size = node.getBounds();
    if (size.x <= 0 || size.y <= 0)
        return kWidthWithoutBounds;
    CVector3d low;
    CVector3d high(size.x, size.y, 0);
    node.getAbsoluteMatrix().transformPoint(low);
    node.getAbsoluteMatrix().transformPoint(high);
    return std::max(kSmallestWidth, std::min(std::fabs(high.x - low.x), std::fabs(high.y - low.y)));
}

// A part made this frame, as a client's action panel, has not been placed on the screen yet.
void place(const BaseNode& node) {
    const BaseNode* root = &node;
    while (root->getParent() != nullptr)
        root = root->getParent();
    const_cast<BaseNode*>(root)->updateAbsoluteTransform();
}

} // namespace

BotActor::BotActor(LevelHarness& harness, const BotSettings& settings, BotRandom& random)
    : m_harness(harness), m_settings(settings), m_random(random) {}

void BotActor::start(BotAction action) {
    // A client still in hand from an action that came to nothing goes back first.
    if (m_harness.level().getCarrier().getHeldClient() != nullptr)
        m_harness.rightClick();
    m_action = std::move(action);
    m_next = 0;
    m_wait = travelTo(*m_action.clicks[0]);
}

uint32_t BotActor::travelTo(const BaseNode& node) {
    place(node);
    const CVector3d target = m_harness.pointOf(node);
    const float distance =
        m_placed ? std::hypot(target.x - m_pointer.x, target.y - m_pointer.y) : 0.0f;
    m_pointer = target;
    m_placed = true;
    const float bits = std::log2(1.0f + distance / widthOf(node));
    const float spread =
        float(m_random.between(100 - kTravelSpreadPercent, 100 + kTravelSpreadPercent)) / 100.0f;
    const float ms = (m_settings.travelBaseMs() + m_settings.travelPerBitMs() * bits) * spread;
    return uint32_t(std::lround(ms / float(GGameLevelScene::kTickMs)));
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
    const bool pickedUp = m_harness.level().getCarrier().getHeldClient() != nullptr;
    if (node->getParent() == nullptr || (m_action.pickUp && m_next > 0 && !pickedUp)) {
        m_next = m_action.clicks.size();
        return;
    }
    place(*node);
    if (m_action.lastAtMiddle && m_next + 1 == m_action.clicks.size())
        screen_input::click(m_harness.game, screen_input::centreOf(*node));
    else
        m_harness.click(*node);
    ++m_next;
    if (isBusy())
        m_wait = travelTo(*m_action.clicks[m_next]);
}
