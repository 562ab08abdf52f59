#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"

class BaseNode;
class TextNode;

// One picture a node draws: the node and the rectangle it covers on the screen, in drawing
// order. A sprite covers the part of its image that is not (nearly) transparent, a text its
// glyphs, a frame with an empty middle its four edges (one picture each), any other drawing
// node its bounds.
struct DrawnRect {
    const BaseNode* node;
    CRect rect;
    bool text;
};

// What the root's visible subtree draws now, as the drawing pass finds it (also inside nodes
// that clip their children, clipped to them), in the root's own space: a scene's 1024 x 768
// whatever the window's size. The transforms are brought up to date first.
std::vector<DrawnRect> drawnRects(BaseNode& root);
// The same in the space of another node drawn in the same window (a level shown in a screen).
std::vector<DrawnRect> drawnRects(BaseNode& root, const BaseNode& space);

// Each line of the text as the window showed it at the last update of the transforms, in the
// space's coordinates: the box of its glyphs, in the order of the lines.
std::vector<CRect> lineRects(const TextNode& text, const BaseNode& space);

// The node's bounds as the window shows them, in the space's coordinates: a text's field.
CRect boundsRect(const BaseNode& node, const BaseNode& space);

// The area two rectangles share in each direction; none (0) when they are apart.
float overlapWidth(const CRect& a, const CRect& b);
float overlapHeight(const CRect& a, const CRect& b);
// How far the rectangle reaches past the screen's edges, the most on any side.
float pastScreen(const CRect& rect, float width, float height);
// "left,top right,bottom" in whole pixels, for messages.
std::string describe(const CRect& rect);
// The node's name and those of its parents up to (not including) the root: "Icons/Icon/Bubble".
std::string pathOf(const BaseNode& node, const BaseNode* root);
