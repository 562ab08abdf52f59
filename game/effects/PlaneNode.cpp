/*
 * Picks the children's animation for each new segment from a counter that stops at the last name.
 */
#include "game/effects/PlaneNode.h"

#include "engine/core/NameId.h"
#include "engine/core/String.h"

namespace {

constexpr int32_t kLastAnimation = 7;

} // namespace

void GPlaneNode::setDirection(CVector2d) {
    static const CNameId names[kLastAnimation + 1] = {
        CNameId(CString("1")), CNameId(CString("2")), CNameId(CString("3")), CNameId(CString("4")),
        CNameId(CString("5")), CNameId(CString("6")), CNameId(CString("7")), CNameId(CString("8")),
    };
    // The counter stops at 7, so the index stays within the eight names.
    const CNameId name = names[m_animationCounter];
    if (m_animationCounter < kLastAnimation)
        ++m_animationCounter;
    setChildrenState(name, nullptr);
}
