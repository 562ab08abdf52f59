/*
 * Tests of WalkGrid::search, smoothPath and findPath on small grids drawn with drawGrid, or on the
 * default size from setDefaults. Each table case gives the expected cells or world points as one
 * string, and an empty string stands for no path. The tests check the path's contents as well as
 * the returned flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/level/WalkGrid.h"
#include "tests/game/level/WalkGridFixtures.h"

namespace {

TEST(WalkGridSearchTest, PathsFollowTheWeightsAndTheDiagonalCost) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        WalkGridCell start;
        WalkGridCell target;
        bool smooth;
        const char* path; // empty: no path
    };
    // The 255 wall is crossed when it is the only way, and passed round when a row of weight 0
    // lies beside it. With smoothing, the weight-11 'x' at (0,1) stops the straight line from
    // (0,0), so the path bends at (2,1). A start or target outside the grid on any side finds
    // nothing.
    const Case cases[] = {
        {"one cell", {"..."}, {1, 0}, {1, 0}, false, ""},
        {"neighbours", {"..."}, {0, 0}, {1, 0}, false, "(0,0)(1,0)"},
        {"a wall with no way round is crossed",
         {".#.", ".#.", ".#."},
         {0, 0},
         {2, 0},
         false,
         "(0,0)(1,0)(2,0)"},
        // The search ends as soon as the target is put on the open list, so the last step
        // may be a diagonal one.
        {"a wall with a way round is passed",
         {".#.", "..."},
         {0, 0},
         {2, 0},
         false,
         "(0,0)(0,1)(1,1)(2,0)"},
        {"diagonals cost ten steps",
         {"...", "...", "..."},
         {0, 0},
         {2, 2},
         false,
         "(0,0)(0,1)(1,1)(2,2)"},
        {"diagonals cost 1.4 steps, then smoothing",
         {"...", "...", "..."},
         {0, 0},
         {2, 2},
         true,
         "(0,0)(2,2)"},
        {"smoothing stops at a weight above 10",
         {".....", "x#...", "....."},
         {0, 0},
         {4, 2},
         true,
         "(0,0)(2,1)(4,2)"},
        {"unsmoothed round the same cells",
         {".....", "x#...", "....."},
         {0, 0},
         {4, 2},
         false,
         "(0,0)(1,0)(2,0)(3,0)(4,0)(4,1)(4,2)"},
        {"start left of the grid", {"..."}, {-1, 0}, {1, 0}, false, ""},
        {"start above the grid", {"..."}, {1, -1}, {1, 0}, false, ""},
        {"target right of the grid", {"..."}, {0, 0}, {3, 0}, false, ""},
        {"target below the grid", {"..."}, {0, 0}, {0, 1}, false, ""},
    };
    for (const Case& c : cases) {
        WalkGrid grid;
        drawGrid(grid, c.grid);
        CArray<WalkGridCell> path;
        // A stale cell is put in first. No expected string holds (9,9), so search must replace the
        // list's contents, and it must do so on failure too.
        path.append({9, 9});
        const bool found = grid.search(c.start, c.target, path, c.smooth);
        // A case finds a path exactly when its expected string is not empty.
        EXPECT_EQ(found, *c.path != 0) << c.what;
        EXPECT_EQ(describeCells(path), c.path) << c.what;
    }
}

TEST(WalkGridSearchTest, AGridWithoutCellsFindsNothing) {
    WalkGrid grid;
    CArray<WalkGridCell> path;
    // Both a grid that was never allocated and one freed after setDefaults fail, and the failure
    // leaves the path empty.
    EXPECT_FALSE(grid.search({0, 0}, {1, 0}, path, false));
    grid.setDefaults();
    grid.free();
    EXPECT_FALSE(grid.search({0, 0}, {1, 0}, path, false));
    EXPECT_EQ(path.size(), 0u);
}

// The path turns a corner at (2,0); the cell inside the corner decides whether a straight line
// may cut it.
TEST(WalkGridSearchTest, SmoothingCutsCellsUpToWeight10AndKeepsBothEnds) {
    struct Case {
        uint8_t corner;
        const char* smoothed;
    };
    // When the inner cell (1,1) has weight 0 to 10, the line from (0,0) reaches (2,2) directly.
    // From weight 11 up, the path keeps (2,1). Both ends stay either way, and (1,0) and (2,0) are
    // dropped in every case.
    const Case cases[] = {
        {0, "(0,0)(2,2)"},       {1, "(0,0)(2,2)"},        {10, "(0,0)(2,2)"},
        {11, "(0,0)(2,1)(2,2)"}, {255, "(0,0)(2,1)(2,2)"},
    };
    for (const Case& c : cases) {
        WalkGrid grid;
        drawGrid(grid, {"...", "...", "..."});
        grid.setWeight({1, 1}, c.corner);
        CArray<WalkGridCell> path;
        for (const WalkGridCell cell : {WalkGridCell{0, 0}, WalkGridCell{1, 0}, WalkGridCell{2, 0},
                                        WalkGridCell{2, 1}, WalkGridCell{2, 2}})
            path.append(cell);
        grid.smoothPath(path);
        EXPECT_EQ(describeCells(path), c.smoothed) << int(c.corner);
    }
}

TEST(WalkGridSearchTest, FindPathGivesWorldPointsFromTheTargetBackToTheStart) {
    WalkGrid grid;
    // setDefaults gives 20-unit cells, 52 columns and 39 rows. The grid therefore covers 0 to 1040
    // across and 0 to 780 down, which puts a target at x 1040 or y 780 outside it.
    grid.setDefaults();
    struct Case {
        const char* what;
        CVector2d start;
        CVector2d target;
        const char* points;
    };
    // From (5,5) to (65,5) the path runs over cells (0,0) to (3,0). The points go from the exact
    // target, through the centres of cells 2 and 1 (x 50 and 30, y 10), to the exact start. Two
    // points in cell (0,0) give no points. cellAt would put x -1 or y -0.5 into cell 0, so the
    // empty results require findPath to refuse the negative points themselves.
    const Case cases[] = {
        {"a row", {5, 5}, {65, 5}, "(65,5)(50,10)(30,10)(5,5)"},
        {"neighbouring cells", {5, 5}, {25, 7}, "(25,7)(5,5)"},
        {"one cell", {5, 5}, {15, 15}, ""},
        {"start left of the grid", {-1, 5}, {65, 5}, ""},
        {"start above the grid", {5, -0.5f}, {65, 5}, ""},
        {"target right of the grid", {5, 5}, {1040, 5}, ""},
        {"target below the grid", {5, 5}, {65, 780}, ""},
        {"target not a number", {5, 5}, {NAN, 5}, ""},
    };
    for (const Case& c : cases) {
        CArray<CVector2d> points;
        grid.findPath(c.start, c.target, points, false);
        EXPECT_EQ(describePoints(points), c.points) << c.what;
    }
}

TEST(WalkGridSearchTest, WithoutAGridTheWayIsStraightFromStartToTarget) {
    WalkGrid grid;
    CArray<CVector2d> points;
    // With no cells allocated, the result is just the target, then the start, however far apart
    // they lie.
    grid.findPath({-50, 7}, {3000, 9}, points, true);
    EXPECT_EQ(describePoints(points), "(3000,9)(-50,7)");
}

} // namespace
