#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/video/image/SoftwareImage.h"
#include "game/config/LevelNumbering.h"
#include "game/level/machines/SandwichMachineNode.h"
#include "headless/game/app/GameOnSdl.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/level/FixtureLevelTest.h"
#include "tests/game/level/gl/LevelOnSdl.h"

// The sandwich counters of a level that has two, drawn as a player sees them once two picks
// are made on the second: each counter's panel stands in its own frame inside the screen, under
// the title that says what to pick, with the lit tick inside the frame.
namespace {

using fixture_levels::named;

// The panel's frame, its title and the lit tick, as the counter's pictures draw them.
constexpr uint32_t kFrameColor = 0xffc75f;
constexpr uint32_t kTickColor = 0xff5c8a;
// Rasterisers blend a little at the edges of a picture.
constexpr int32_t kColorTolerance = 10;
// A side of the frame: a straight run of its colour this long at the least (the frame is
// 196 x 144 with rounded corners).
constexpr int32_t kLeastSide = 100;
// The frame's border and its corners' rounding, kept clear when a side is followed.
constexpr int32_t kBorder = 3;
constexpr int32_t kCorner = 14;
// The title's band under the frame's top, and how much of it the letters fill at the least (in
// hundredths); the same title differs from the first counter's by this mean channel at most.
constexpr int32_t kTitleBand = 30;
constexpr int32_t kLeastTitle = 5;
constexpr double kSameTitle = 4;

struct Box {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

std::string describe(const Box& box) {
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ")-(" +
           std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

bool holds(const Box& outer, const Box& inner) {
    return inner.left > outer.left && inner.top > outer.top && inner.right < outer.right &&
           inner.bottom < outer.bottom;
}

bool near(CColor pixel, uint32_t rgb) {
    const auto close = [](uint32_t one, uint32_t two) {
        return std::abs(int32_t(one) - int32_t(two)) <= kColorTolerance;
    };
    return close(pixel.getRed(), rgb >> 16) && close(pixel.getGreen(), (rgb >> 8) & 0xff) &&
           close(pixel.getBlue(), rgb & 0xff);
}

// How far the frame's colour runs down the column from the row, up and down.
int32_t columnRun(const CSoftwareImage& picture, int32_t x, int32_t y) {
    int32_t top = y;
    int32_t bottom = y;
    while (near(picture.pixelAt(x, top - 1), kFrameColor))
        --top;
    while (near(picture.pixelAt(x, bottom + 1), kFrameColor))
        ++bottom;
    return bottom - top + 1;
}

// The first column from x on (step -1 or 1) where a side of the frame passes the row.
std::optional<int32_t> sideFrom(const CSoftwareImage& picture, int32_t x, int32_t y, int32_t step) {
    for (; x >= 0 && x < picture.getWidth(); x += step) {
        if (near(picture.pixelAt(x, y), kFrameColor) && columnRun(picture, x, y) >= kLeastSide)
            return x;
    }
    return std::nullopt;
}

// The first row from y on (step -1 or 1) that the frame's colour fills between the sides.
std::optional<int32_t> edgeFrom(const CSoftwareImage& picture, int32_t left, int32_t right,
                                int32_t y, int32_t step) {
    for (; y >= 0 && y < picture.getHeight(); y += step) {
        int32_t filled = 0;
        for (int32_t x = left + kCorner; x <= right - kCorner; ++x)
            filled += near(picture.pixelAt(x, y), kFrameColor) ? 1 : 0;
        if (filled * 10 >= (right - left - 2 * kCorner + 1) * 9)
            return y;
    }
    return std::nullopt;
}

// The frame drawn around the point: its four sides, each found in the picture; none when a
// side is missing, as past the screen's edge.
std::optional<Box> frameAround(const CSoftwareImage& picture, int32_t x, int32_t y) {
    const std::optional<int32_t> left = sideFrom(picture, x, y, -1);
    const std::optional<int32_t> right = sideFrom(picture, x, y, 1);
    if (!left || !right)
        return std::nullopt;
    const std::optional<int32_t> top = edgeFrom(picture, *left, *right, y, -1);
    const std::optional<int32_t> bottom = edgeFrom(picture, *left, *right, y, 1);
    if (!top || !bottom)
        return std::nullopt;
    return Box{*left, *top, *right, *bottom};
}

// Where a part of the counter is drawn: the window rectangle of its picture.
Box boxOf(BaseNode& part) {
    part.updateAbsoluteTransform();
    CVector3d low;
    CVector3d high = part.getBounds();
    part.getAbsoluteMatrix().transformPoint(low);
    part.getAbsoluteMatrix().transformPoint(high);
    return {int32_t(low.x), int32_t(low.y), int32_t(high.x), int32_t(high.y)};
}

int32_t share(const CSoftwareImage& picture, const Box& box, uint32_t rgb) {
    int32_t found = 0;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x)
            found += near(picture.pixelAt(x, y), rgb) ? 1 : 0;
    }
    return found * 100 / std::max(1, (box.right - box.left) * (box.bottom - box.top));
}

// The mean channel difference of two equal boxes of the picture, the second at the offset.
double meanDifference(const CSoftwareImage& picture, const Box& box, int32_t dx, int32_t dy) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) {
            const CColor one = picture.pixelAt(x, y);
            const CColor two = picture.pixelAt(x + dx, y + dy);
            sum += std::abs(int32_t(one.getRed()) - int32_t(two.getRed())) +
                   std::abs(int32_t(one.getGreen()) - int32_t(two.getGreen())) +
                   std::abs(int32_t(one.getBlue()) - int32_t(two.getBlue()));
            count += 3;
        }
    }
    return count == 0 ? 0 : double(sum) / double(count);
}

class SandwichCounterPictureTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override { ASSERT_TRUE(startLevelOnSdl(level)); }
    void TearDown() override {
        level.stop();
        gameOnSdl() = nullptr;
    }

    GSandwichMachineNode* counter(const char* name) {
        return static_cast<GSandwichMachineNode*>(level.level().findChild(named(name), 2));
    }

    // The picture of a part of the counter's panel.
    static Box lookOf(GSandwichMachineNode& machine, const char* part) {
        return boxOf(
            *machine.getButtonsPanel()->findChild(named(part), 1)->findChild(named("Look"), 1));
    }

    LevelHarness level;
};

// The first and the last level with two counters, for a hard and an easy player (the
// parameter): the player points at the second counter and picks a filling and a fruit there.
TEST_P(SandwichCounterPictureTest, TheSecondCountersPanelIsTheFirstsFramedOnTheScreen) {
    const Box screen{-1, -1, 1024, 768};
    for (const int32_t index : {GLevelNumbering::levelAt(3, 1), GLevelNumbering::kLastLevel}) {
        SCOPED_TRACE("level " + std::to_string(index) + ", difficulty " +
                     std::to_string(GetParam()));
        GGameLevelScene* played = level.loadLevel(index, GetParam());
        ASSERT_NE(played, nullptr);
        played->setClientGenerationPaused(true);
        level.inputHost = &sdlHostWindowSystem();
        level.advance(30);
        GSandwichMachineNode* first = counter("SandwichMachine");
        GSandwichMachineNode* second = counter("SandwichMachine2");
        ASSERT_TRUE(first != nullptr && second != nullptr && second->isVisible());
        BaseNode& panel = *second->getButtonsPanel();
        level.moveTo(*panel.findChild(named("Sandwich1L"), 1));
        for (const char* pick : {"Sandwich1L", "Sandwich2R"})
            level.click(*panel.findChild(named(pick), 1));
        level.advance(2);
        const CRefPointer<CSoftwareImage> picture = drawLevelFrame(level, 5);
        ASSERT_TRUE(picture);

        const Box tick = lookOf(*second, "SandwichMake");
        EXPECT_GE(share(*picture, tick, kTickColor), 40) << "the lit tick at " << describe(tick);
        EXPECT_TRUE(holds(screen, tick)) << "the tick at " << describe(tick);
        const Box firstTick = lookOf(*first, "SandwichMake");
        const std::optional<Box> firstFrame =
            frameAround(*picture, (firstTick.left + firstTick.right) / 2,
                        (firstTick.top + firstTick.bottom) / 2);
        ASSERT_TRUE(firstFrame) << "the first counter's frame";
        const std::optional<Box> frame =
            frameAround(*picture, (tick.left + tick.right) / 2, (tick.top + tick.bottom) / 2);
        ASSERT_TRUE(frame) << "no frame drawn around the second counter's tick at "
                           << describe(tick);
        EXPECT_TRUE(holds(screen, *frame)) << describe(*frame);
        EXPECT_TRUE(holds(*frame, tick)) << describe(tick) << " in " << describe(*frame);
        for (const char* choice :
             {"Sandwich1L", "Sandwich2L", "Sandwich3L", "Sandwich1R", "Sandwich2R", "Sandwich3R"}) {
            const Box box = lookOf(*second, choice);
            EXPECT_TRUE(holds(*frame, box))
                << choice << " at " << describe(box) << " out of " << describe(*frame);
        }
        EXPECT_GT(frame->left, firstFrame->right) << "beside the first counter's panel";
        EXPECT_EQ(frame->right - frame->left, firstFrame->right - firstFrame->left);
        EXPECT_EQ(frame->bottom - frame->top, firstFrame->bottom - firstFrame->top);
        // The title: the band under the frame's top side, over the choices.
        const Box title{frame->left + kBorder + 1, frame->top + kBorder + 1, frame->right - kBorder,
                        frame->top + kTitleBand};
        EXPECT_GE(share(*picture, title, kFrameColor), kLeastTitle) << describe(title);
        EXPECT_LE(meanDifference(*picture, title, firstFrame->left - frame->left,
                                 firstFrame->top - frame->top),
                  kSameTitle)
            << "the titles at " << describe(title) << " and " << describe(*firstFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SandwichCounterPictureTest, ::testing::Values(0, 1));

} // namespace
