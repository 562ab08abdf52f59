#include "tools/bot/MiniGamePlayer.h"

#include "engine/ui/ButtonNode.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDanceScene.h"
#include "game/minigames/MiniGameDrinkScene.h"
#include "game/minigames/MiniGameRoulScene.h"
#include "headless/game/level/LevelHarness.h"

namespace {

// Five seconds of a wheel the player cannot aim at.
constexpr uint32_t kPatienceFrames = 250;

BaseNode* childNamed(const BaseNode& root, const char* name) {
    return root.findChild(CNameId(CString(name)), 0);
}

} // namespace

MiniGamePlayer::MiniGamePlayer(LevelHarness& harness, const BotSettings& settings,
                               BotRandom& random)
    : m_harness(harness), m_settings(settings), m_random(random) {}

void MiniGamePlayer::tick(SceneNode& game) {
    if (m_game.get() != &game) {
        m_game = CRefPointer<SceneNode>::share(&game);
        m_slips = m_random.chance(m_settings.isStrong() ? 0.05 : 0.3);
        m_wait = m_random.between(m_settings.minDelayTicks(), m_settings.maxDelayTicks());
        m_lag = m_settings.isStrong() ? 0 : m_random.between(0, 3);
        m_clicked = false;
        m_seenForFrames = 0;
        m_lastAngle = -1;
    }
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    if (auto* balls = dynamic_cast<GMiniGameBallScene*>(&game))
        playBalls(*balls);
    else if (auto* dance = dynamic_cast<GMiniGameDanceScene*>(&game))
        playDance(*dance);
    else if (auto* roulette = dynamic_cast<GMiniGameRoulScene*>(&game))
        playRoulette(*roulette);
    else if (auto* drink = dynamic_cast<GMiniGameDrinkScene*>(&game))
        playDrink(*drink);
}

void MiniGamePlayer::click(BaseNode& node) {
    m_harness.click(node);
    m_wait = m_settings.clickGapTicks();
}

// A slip takes a wrong ball first.
void MiniGamePlayer::playBalls(GMiniGameBallScene& game) {
    ButtonNode* correct = game.getCorrectBall();
    if (correct == nullptr)
        return;
    if (m_slips) {
        m_slips = false;
        for (ButtonNode* ball : game.getBalls()) {
            if (ball != correct && ball->isVisible()) {
                click(*ball);
                return;
            }
        }
    }
    click(*correct);
}

// The click as the marker is over a block, a few frames late for a good player; a slip clicks
// at once, wherever the track is.
void MiniGamePlayer::playDance(GMiniGameDanceScene& game) {
    if (game.hasClicked())
        return;
    const BaseNode* line = childNamed(game, "Line");
    const BaseNode* blocks = childNamed(game, "Blocks");
    if (line == nullptr || blocks == nullptr || m_slips) {
        click(game);
        return;
    }
    const float marker = line->getPosition().x;
    bool over = false;
    for (const CRefPointer<SpriteNode>& piece : game.getBlocks()) {
        const float left = piece->getPosition().x + blocks->getPosition().x;
        // A margin, so that the frame the click takes still finds the block there.
        const float margin = game.getSpeed() * 0.1f + 2.0f;
        over = over || (piece->getImage() != nullptr && left + margin <= marker &&
                        marker + margin <= left + piece->getBounds().x);
    }
    m_seenForFrames = over ? m_seenForFrames + 1 : 0;
    if (over && m_seenForFrames > m_lag)
        click(game);
}

// The stop as the pointer is inside the green sector. The hand moves a few frames after the eye,
// so a good player aims where the pointer will be by then; a wheel too fast to aim at is
// stopped anyway after a while.
void MiniGamePlayer::playRoulette(GMiniGameRoulScene& game) {
    if (!game.isSpinning())
        return;
    const int64_t angle = game.getAngle();
    const int64_t step = m_lastAngle >= 0 && angle > m_lastAngle ? angle - m_lastAngle : 0;
    m_lastAngle = angle;
    const int64_t aimed = angle + step * int64_t(m_lag);
    const bool inside = game.getWinFrom() + 2 < aimed && aimed + 2 < game.getWinTo();
    if (m_clicked || m_slips || ++m_seenForFrames > kPatienceFrames || (inside && m_lag == 0)) {
        click(game);
        return;
    }
    // Decided now, clicked as the hand gets there.
    m_clicked = inside;
    if (inside)
        m_wait = m_lag - 1;
}

// Through the cups to the one with the most coins; a slip takes the one on show.
void MiniGamePlayer::playDrink(GMiniGameDrinkScene& game) {
    BaseNode* next = childNamed(game, "Button2");
    BaseNode* choose = childNamed(game, "Button3");
    if (next == nullptr || choose == nullptr)
        return;
    const int32_t current = game.getCurrent();
    const bool best = current >= 0 && uint32_t(current) < game.getValues().size() &&
                      game.getValues()[uint32_t(current)] == game.getCount();
    if (best || m_slips || game.getCount() == 0)
        click(*choose);
    else
        click(*next);
}
