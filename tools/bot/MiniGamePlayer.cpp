#include "tools/bot/MiniGamePlayer.h"

#include <cmath>

#include "engine/ui/ButtonNode.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDanceScene.h"
#include "game/minigames/MiniGameDrinkScene.h"
#include "game/minigames/MiniGameRoulScene.h"
#include "headless/game/level/LevelHarness.h"

namespace {

constexpr double kFrameMs = GMiniGameScene::kTickMs;
// How far ahead the player follows the wheel: a few turns.
constexpr int32_t kFramesLookedAhead = 500;
// Pieces of track closer than this belong to one block.
constexpr float kJoined = 0.5f;

BaseNode* childNamed(const BaseNode& root, const char* name) {
    return root.findChild(CNameId(CString(name)), 0);
}

} // namespace

MiniGamePlayer::MiniGamePlayer(LevelHarness& harness, const BotSettings& settings,
                               BotRandom& random, BotActor& hand)
    : m_harness(harness), m_settings(settings), m_random(random), m_hand(hand) {}

uint32_t MiniGamePlayer::reactionFrames() {
    const uint32_t ms = m_random.between(m_settings.minReactionMs(), m_settings.maxReactionMs());
    return uint32_t(std::lround(ms / kFrameMs));
}

uint32_t MiniGamePlayer::lagFrames() {
    const uint32_t ms = m_random.between(m_settings.minHandLagMs(), m_settings.maxHandLagMs());
    return uint32_t(std::lround(ms / kFrameMs));
}

void MiniGamePlayer::tick(SceneNode& game) {
    if (m_game.get() != &game) {
        m_game = CRefPointer<SceneNode>::share(&game);
        m_slips = m_random.chance(m_settings.slipChance());
        m_wait = reactionFrames();
        m_pending = nullptr;
        m_lastAngle = -1;
    }
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    if (m_pending) {
        const CRefPointer<BaseNode> node = std::move(m_pending);
        m_harness.click(*node);
        // What the click changed is seen a reaction later.
        m_wait = reactionFrames();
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

void MiniGamePlayer::reachFor(BaseNode& node) {
    m_pending = CRefPointer<BaseNode>::share(&node);
    m_wait = m_hand.travelTo(node);
}

void MiniGamePlayer::clickAt(SceneNode& game, double aimedFrames) {
    const double landed = aimedFrames + m_random.normal() * m_settings.clickSpreadMs() / kFrameMs;
    m_pending = CRefPointer<BaseNode>::share(&game);
    m_wait = uint32_t(std::max(1L, std::lround(landed))) - 1;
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
                reachFor(*ball);
                return;
            }
        }
    }
    reachFor(*correct);
}

// The middle of the first whole block that reaches the marker a hand's lag from now or later.
void MiniGamePlayer::playDance(GMiniGameDanceScene& game) {
    const BaseNode* line = childNamed(game, "Line");
    const BaseNode* blocks = childNamed(game, "Blocks");
    const float perFrame = game.getSpeed() * float(kFrameMs) / 1000.0f;
    if (game.hasClicked() || line == nullptr || blocks == nullptr || !(perFrame > 0))
        return;
    const float marker = line->getPosition().x;
    const double lag = lagFrames();
    const auto& pieces = game.getBlocks();
    for (uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i]->getImage() == nullptr)
            continue;
        const float left = pieces[i]->getPosition().x + blocks->getPosition().x;
        float right = left + pieces[i]->getBounds().x;
        for (; i + 1 < pieces.size() && pieces[i + 1]->getImage() != nullptr; ++i)
            right = pieces[i + 1]->getPosition().x + blocks->getPosition().x +
                    pieces[i + 1]->getBounds().x;
        // A block still coming in at the track's end shows no end yet.
        if (i + 1 == pieces.size() && game.getWidths().size() != 0)
            return;
        const double frames = ((left + right) / 2 - marker) / perFrame;
        if (frames >= lag) {
            clickAt(game, frames);
            return;
        }
    }
}

// The middle of the green as the pointer comes round to it, followed frame by frame as the
// wheel turns it (starting again at the wheel's orientation after a full turn).
void MiniGamePlayer::playRoulette(GMiniGameRoulScene& game) {
    if (!game.isSpinning())
        return;
    const int64_t angle = game.getAngle();
    const int64_t step = m_lastAngle >= 0 && angle > m_lastAngle ? angle - m_lastAngle : 0;
    m_lastAngle = angle;
    // The pointer's pace is seen once it has moved.
    if (step == 0)
        return;
    const double middle = (game.getWinFrom() + game.getWinTo()) / 2.0;
    const int64_t last = int64_t(game.getBaseAngle()) + 360;
    const double lag = lagFrames();
    int64_t at = angle;
    for (int32_t frame = 0; frame < kFramesLookedAhead; ++frame) {
        const int64_t next = at + step > last ? game.getBaseAngle() : at + step;
        if (double(at) <= middle && middle < double(next) && next > at) {
            const double aimed = frame + (middle - double(at)) / double(step);
            if (aimed >= lag) {
                clickAt(game, aimed);
                return;
            }
        }
        at = next;
    }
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
    reachFor(best || m_slips || game.getCount() == 0 ? *choose : *next);
}
