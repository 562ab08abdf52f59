#pragma once

#include <cmath>

#include "engine/core/Vector2d.h"

// Where a 2D line's end is drawn: inside the pixel that contains the point, as the 2D projection
// places sprites and rectangles (whole coordinates are pixel corners, x.5 the centre of pixel x),
// so that every rasteriser lights the same pixels, which they may each resolve their own way for
// an end on a pixel border or on a pixel's centre. A point on a corner or border belongs to the
// pixel right and below it. The end sits a little off the centre, which keeps rounding in the
// transforms from tipping the rasteriser's tests of the ends and keeps lines of the usual slopes
// off the pixel borders in between.
inline CVector2d lineEndPoint(CVector2d point) {
    constexpr float kOffCentre = 1.0f / 64.0f;
    return CVector2d(std::floor(point.x) + 0.5f + kOffCentre,
                     std::floor(point.y) + 0.5f + kOffCentre);
}
