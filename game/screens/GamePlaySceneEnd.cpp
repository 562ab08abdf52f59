#include "engine/audio/SoundPlayer.h"
#include "engine/core/MathHelpers.h"
#include "engine/io/ContentManager.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "game/config/AwardTracker.h"
#include "game/config/DayEndAwards.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/AwardUnlockedScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/LevelCompletedScene.h"
#include "game/widgets/SceneChildren.h"

namespace {

CRefPointer<BaseNode> loadScene(const char16_t* file) {
    CContentManager* content = theGame != nullptr ? theGame->getContentManager() : nullptr;
    if (content == nullptr)
        return nullptr;
    const CRefPointer<CContent> loaded = content->load(contentType("snod"), file, true);
    return CRefPointer<BaseNode>::share(static_cast<BaseNode*>(loaded.get()));
}

} // namespace

bool GGamePlayScene::OnLevelFinished(GLevelFinishedEvent& event) {
    finishLevel(event.isPassed());
    return true;
}

bool GGamePlayScene::OnAwardEarned(GAwardEarnedEvent& event) {
    if (event.getAward() < 0 || event.getAward() >= kAwardCount)
        return true;
    m_awardQueue.append(event.getAward());
    showNextAwardPopup();
    if (GAwardTracker* tracker = theGame != nullptr ? theGame->getAwardTracker() : nullptr)
        tracker->save();
    return true;
}

bool GGamePlayScene::finishLevel(bool passed) {
    if (!m_levelEndDone) {
        m_levelEndDone = true;
        // The developer's End comes while money is still counting up or waiting to be
        // credited: the figures booked, shown in the results and starred on the map are the
        // settled ones.
        if (m_level) {
            m_level->getMoneyLedger().settle();
            m_level->onLevelFinished();
        }
        // Whatever ends the day, the developer's End too, only money that reached the goal
        // books it: the results greet the day by the same rank.
        if (passed && m_level && m_level->getMoneyLedger().getRank() != 0)
            bookLevelEnd();
    }
    if (!showNextAwardPopup() && isCurrentScene())
        return openResults();
    return false;
}

void GGamePlayScene::bookLevelEnd() {
    CProfileParameters* active = currentPlayer();
    const GLevelConfig* config = levelConfig();
    if (active == nullptr || config == nullptr || !GLevelNumbering::isInPlay(config->levelIndex))
        return;
    // The level booked is the one the loading screen loaded, however the player came to it:
    // a restart after a first pass replays it while "LevelIndex" already names the next one.
    // Only a level in play is unlocked.
    const int32_t played = config->levelIndex;
    active->setInt("LastCompletedLevelIndex", played);
    const int32_t next = GLevelNumbering::nextAfter(played);
    if (active->getInt("MaxUnlockedLevelIndex") < played && GLevelNumbering::isInPlay(next)) {
        active->setInt("LevelIndex", next);
        active->setInt("MaxUnlockedLevelIndex", next - 1);
    }
    CString key("Level");
    key.append(played).append("Stats");
    // The first completion of the last level, whose line is not there yet, earns the final
    // credits; the results' Next shows them once.
    if (played == GLevelNumbering::kLastLevel && active->indexOf(key) < 0)
        active->setBool("ShowFinalCredits", true);
    CString stats;
    stats.append(truncateToInt(m_level->getMoneyLedger().getTotal()))
        .append(";")
        .append(m_level->getElapsedMs())
        .append(";")
        .append(truncateToInt(m_level->getHeartsTotal()));
    active->setString(key, stats);

    const GDayEnd end{played, GMoneyRank(m_level->getMoneyLedger().getRank()),
                      m_level->getLostClients(),
                      m_level->getMoneyLedger().get(MoneyComponent::Recycling)};
    for (const GAwardReport& report : dayEndAwards(end))
        reportAward(report.award, report.value);
    if (GAwardTracker* tracker = theGame != nullptr ? theGame->getAwardTracker() : nullptr)
        tracker->save();
}

// Results only once the end is booked and the level is done.
bool GGamePlayScene::isResultsDue() const {
    return m_levelEndDone && m_level && m_level->isFinishedPosted();
}

bool GGamePlayScene::isEndScreenDue() const {
    return m_awardQueue.size() != 0 || isResultsDue();
}

bool GGamePlayScene::showNextAwardPopup() {
    if (m_awardQueue.size() == 0)
        return false;
    if (!isCurrentScene())
        return true;
    const int32_t award = m_awardQueue[0];
    m_awardQueue.eraseAt(0);
    const CRefPointer<BaseNode> popup = loadScene(u"scenes/NewAwardScene.qscn");
    if (!popup || !popup->isKindOf(GAwardUnlockedScene::kTypeId))
        return false;
    auto* scene = static_cast<GAwardUnlockedScene*>(popup.get());
    scene->setAward(award);
    return openScene(scene, true, nameOf("NavFrom"), nameOf("NavTo"));
}

bool GGamePlayScene::openResults() {
    const CRefPointer<BaseNode> loaded = loadScene(u"scenes/LevelCompletedScene.qscn");
    if (!loaded || !loaded->isKindOf(GLevelCompletedScene::kTypeId))
        return false;
    auto* results = static_cast<GLevelCompletedScene*>(loaded.get());
    results->setLevel(m_level.get());
    if (!openScene(results, true, nameOf("NavFrom"), nameOf("NavTo")))
        return false;
    if (CSoundPlayer* sound = getSoundPlayer())
        sound->playCue(
            nameOf(m_level && m_level->getMoneyLedger().getRank() != 0 ? "LevelWon" : "LevelLost"));
    return true;
}
