#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/SceneNode.h"
#include "engine/ui/ButtonNode.h"
#include "engine/ui/EditNode.h"
#include "engine/ui/ListNode.h"
#include "engine/ui/SliderNode.h"
#include "tests/game/app/DrawnRects.h"

// A screen as a player reads it: every text on the screen and clear of the other texts, and no
// picture drawn later over a text or a control that it is not part of.
namespace screen_checks {

constexpr float kScreenWidth = 1024;
constexpr float kScreenHeight = 768;
// Pictures that meet by less than this in either direction only touch.
constexpr float kTouch = 3;

inline bool isControl(const BaseNode& node) {
    return node.isKindOf(ButtonNode::kTypeId) || node.isKindOf(SliderNode::kTypeId) ||
           node.isKindOf(EditNode::kTypeId) || node.isKindOf(ListNode::kTypeId);
}

// What a drawn node is part of for the check: the control it belongs to (a button with its
// label, a slider), or the child of one of the screen's guarded holders (an award of the
// gallery); none for a node of neither.
inline const BaseNode* partOf(const BaseNode* node, const std::vector<const BaseNode*>& guarded) {
    for (; node != nullptr; node = node->getParent()) {
        if (isControl(*node))
            return node;
        for (const BaseNode* holder : guarded) {
            if (node->getParent() == holder)
                return node;
        }
    }
    return nullptr;
}

// A picture over the whole screen dims what lies under it on purpose, as a pop-up's backdrop.
inline bool dimsTheScreen(const CRect& rect) {
    return rect.left <= 0 && rect.top <= 0 && rect.right >= kScreenWidth &&
           rect.bottom >= kScreenHeight;
}

inline bool overlaps(const CRect& a, const CRect& b) {
    return overlapWidth(a, b) > kTouch && overlapHeight(a, b) > kTouch;
}

// Every visible text on the screen and clear of the other texts; no picture drawn later covers
// a text, a control or a guarded holder's child, but the parts of the same control.
inline void expectReadable(SceneNode& screen, const std::string& where,
                           const std::vector<const BaseNode*>& guarded = {}) {
    const std::vector<DrawnRect> drawn = drawnRects(screen);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const DrawnRect& a = drawn[i];
        const BaseNode* part = partOf(a.node, guarded);
        if (a.text) {
            EXPECT_LE(pastScreen(a.rect, kScreenWidth, kScreenHeight), 1)
                << where << ": " << pathOf(*a.node, &screen) << " at " << describe(a.rect);
        }
        if (!a.text && part == nullptr)
            continue;
        for (size_t j = 0; j < drawn.size(); ++j) {
            const DrawnRect& b = drawn[j];
            const bool covers = j > i || (a.text && b.text && j != i);
            if (!covers || !overlaps(a.rect, b.rect) || dimsTheScreen(b.rect))
                continue;
            if (part != nullptr && partOf(b.node, guarded) == part)
                continue;
            ADD_FAILURE() << where << ": " << pathOf(*b.node, &screen) << " at " << describe(b.rect)
                          << " covers " << pathOf(*a.node, &screen) << " at " << describe(a.rect);
        }
    }
}

// Every visible text inside its field, the bounds of its node, but for the pixel of a glyph's
// soft edge: a figure at its largest too.
inline void expectTextsInFields(SceneNode& screen, const std::string& where) {
    for (const DrawnRect& drawn : drawnRects(screen)) {
        if (!drawn.text)
            continue;
        const CRect field = boundsRect(*drawn.node, screen);
        const float past =
            std::max({field.left - drawn.rect.left, field.top - drawn.rect.top,
                      drawn.rect.right - field.right, drawn.rect.bottom - field.bottom});
        EXPECT_LE(past, 1) << where << ": " << pathOf(*drawn.node, &screen) << " at "
                           << describe(drawn.rect) << " leaves its field " << describe(field);
    }
}

} // namespace screen_checks
