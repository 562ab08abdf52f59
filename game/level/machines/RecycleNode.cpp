/*
 * Makes the trash can take every item it is handed. Each one charges the item's penalty to the
 * level's money ledger, shown at the can, advances the look counter and plays the "Trash" cue. On
 * entering a level, the can turns ready and shows "TrashOff".
 */
#include "game/level/machines/RecycleNode.h"

#include "game/level/GameLevelScene.h"

void GRecycleNode::setLevel(GGameLevelScene* level) {
    GLocationNode::setLevel(level);
    if (getConfig() == nullptr)
        return;
    setState(kStateReady);
    setChildrenState(nameOf("TrashOff"), nullptr);
}

bool GRecycleNode::takeItem(GCharacterNode*, const GResourceConfig* item) {
    GGameLevelScene* level = getLevel();
    if (level != nullptr) {
        // An item without a record costs nothing.
        const float penalty = item != nullptr ? item->recycleMoneyPenalty : 0;
        const CVector3d& at = getPosition();
        // The penalty is added as a negative amount, displayed at a fixed offset from the can's
        // position.
        level->getMoneyLedger().add(-penalty, MoneyComponent::Recycling,
                                    {at.x + 10, at.y - 50, at.z}, CStringW(u" "));
    }
    ++m_recycledCount;
    // Counts 1, 2 and 3 give "Trash1", "Trash2" and "Trash0", then the cycle repeats.
    setChildrenState(CNameId(CString("Trash").append(m_recycledCount % 3)), nullptr);
    if (level != nullptr)
        level->playCue(nameOf("Trash"), false);
    return true;
}
