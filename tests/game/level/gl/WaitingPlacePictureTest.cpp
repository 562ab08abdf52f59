#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/image/SoftwareImage.h"
#include "game/config/LevelNumbering.h"
#include "game/config/ObjectConfigurations.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/machines/SandwichMachineNode.h"
#include "headless/game/app/GameOnSdl.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/gl/LevelOnSdl.h"

// The last level of each act, so of each setting, with everything the shop sells by then bought,
// drawn through OpenGL: every place that can come to wait for the player, dirty after a client
// or out of what it offers and not refilling by itself, is drawn clearly otherwise while it
// waits than when it stands ready; a dirty place, once cleaned, looks as before. Whatever a
// place shows of its condition (dirty, used up, refilling) stays while the player's pointer
// passes over it, gives it the focus or presses it.
namespace waiting_place {

using busy_room::named;

// A pixel changed when one of its channels moved this much (rasterisers blend a little at the
// edges); a look changed when at least this many of the place's pixels did, as many as a small
// icon of 22 x 22 draws.
constexpr int32_t kChannelStep = 40;
constexpr int64_t kLeastPixels = 500;
// A button's press runs its state before it counts as clicked.
constexpr uint32_t kPressFrames = 10;
// A recharge or a production runs on in long frames, which spare drawing the room every 20 ms;
// this many let any of them run through (the queue box's, 15 s, the longest).
constexpr uint32_t kLongFrameMs = 100;
constexpr uint32_t kMostLongFrames = 160;
// Enough rolls for a place that gets dirty at all to get dirty.
constexpr int32_t kMostRolls = 1000;
// A refilling place's look is taken once its flash (600 ms) is over.
constexpr uint32_t kFlashFrames = 40;

std::string textOf(CNameId name) {
    return name.toString().c_str();
}

// The pixels of the screen that the rectangles cover.
std::vector<bool> maskOf(const std::vector<DrawnRect>& rects, int32_t width, int32_t height) {
    std::vector<bool> mask(size_t(width) * size_t(height));
    for (const DrawnRect& drawn : rects) {
        const int32_t top = std::max(0, int32_t(drawn.rect.top));
        const int32_t bottom = std::min(height, int32_t(std::ceil(drawn.rect.bottom)));
        const int32_t left = std::max(0, int32_t(drawn.rect.left));
        const int32_t right = std::min(width, int32_t(std::ceil(drawn.rect.right)));
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x)
                mask[size_t(y) * size_t(width) + size_t(x)] = true;
        }
    }
    return mask;
}

bool differs(CColor one, CColor two) {
    const auto apart = [](uint32_t a, uint32_t b) {
        return std::abs(int32_t(a) - int32_t(b)) > kChannelStep;
    };
    return apart(one.getRed(), two.getRed()) || apart(one.getGreen(), two.getGreen()) ||
           apart(one.getBlue(), two.getBlue());
}

// How many of the pixels under the mask differ between two frames.
int64_t changedPixels(const CSoftwareImage& before, const CSoftwareImage& after,
                      const std::vector<bool>& mask) {
    int64_t changed = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const int32_t x = int32_t(i % size_t(before.getWidth()));
        const int32_t y = int32_t(i / size_t(before.getWidth()));
        changed += mask[i] && differs(before.pixelAt(x, y), after.pixelAt(x, y)) ? 1 : 0;
    }
    return changed;
}

bool isRecharging(const GLocationNode* place) {
    return place->getState() == GLocationNode::kStateStaffRecharge ||
           place->getState() == GLocationNode::kStateSelfRecharge;
}

bool waitsForPlayer(const GLocationNode& place) {
    return place.getState() == GLocationNode::kStateNeedsRecharge;
}

class WaitingPlacePictureTest : public ::testing::TestWithParam<int32_t> {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        // No client comes: the day runs, with the places' clocks, on an empty floor.
        ASSERT_TRUE(startEmptyLevelOnSdl(*harness));
    }
    static void TearDownTestSuite() { stopLevelOnSdl(harness); }

    // The places the player sees in the level.
    static std::vector<GLocationNode*> places() {
        std::vector<GLocationNode*> shown;
        for (const CRefPointer<GLocationNode>& place : harness->level().getLocations()) {
            if (place->isVisible() && place->getConfig() != nullptr)
                shown.push_back(place.get());
        }
        return shown;
    }

    // What a machine that waits for its input is given, as the hero and the player give it:
    // the item a converter makes its product from, a recipe picked on a counter's panel.
    static void supply(GLocationNode& place) {
        const ObjectConfigurations& configs = *harness->level().getObjectConfigurations();
        for (const LocationResource& offered : place.getConfig()->providedResources) {
            const GResourceConfig* product = configs.getResourceConfig(offered.name);
            if (product != nullptr && place.acceptsItem(product->convertsFrom)) {
                place.takeItem(nullptr, configs.getResourceConfig(product->convertsFrom));
                place.startRecharge(nullptr);
                return;
            }
        }
        if (!place.isKindOf(GSandwichMachineNode::kTypeId))
            return;
        BaseNode& panel = *static_cast<GSandwichMachineNode&>(place).getButtonsPanel();
        harness->moveTo(*panel.findChild(named("Sandwich1L"), 1));
        for (const char* button : {"Sandwich1L", "Sandwich1R", "SandwichMake"}) {
            harness->click(*panel.findChild(named(button), 1));
            harness->advance(kPressFrames);
        }
    }

    // Time runs on while the place (or places) is busy, up to any recharge's length.
    template <typename Busy>
    static void runWhile(Busy busy) {
        for (uint32_t frame = 0; frame < kMostLongFrames && busy(); ++frame)
            harness->game.advanceFrame(kLongFrameMs);
    }

    // Every place stands ready: what waits for its input at the start of the day is given it,
    // and what it makes is ready.
    static void makeEveryPlaceReady() {
        for (GLocationNode* place : places()) {
            if (waitsForPlayer(*place))
                supply(*place);
        }
        const std::vector<GLocationNode*> shown = places();
        runWhile([&] { return std::any_of(shown.begin(), shown.end(), isRecharging); });
        for (const GLocationNode* place : shown)
            EXPECT_EQ(place->getState(), GLocationNode::kStateReady) << textOf(place->getName());
    }

    // Dirty after a client, as a place with a chance of dirt gets; the client then goes.
    static bool makeDirty(GLocationNode& place) {
        for (int32_t roll = 0; roll < kMostRolls && !place.isDirty(); ++roll)
            place.rollDirt();
        place.clearClients();
        return waitsForPlayer(place);
    }

    // Every limited resource used up, client after client; false for a place that offers none.
    // A place that refills by itself then refills, asking nothing of the player; the others
    // wait for him.
    static bool useUp(GLocationNode& place) {
        bool limited = false;
        for (uint32_t i = 0; i < place.getResources().size(); ++i) {
            const LocationResource resource = place.getResources()[i];
            if (resource.maxAmount <= 0)
                continue;
            limited = true;
            for (int32_t use = 0; use < resource.maxAmount; ++use)
                place.consumeResource(resource.name);
        }
        return limited;
    }

    // The place drawn now, a few frames on, against the frame before: how many of its pixels,
    // in either look, changed.
    int64_t lookChange(GLocationNode& place, const std::vector<DrawnRect>& before) {
        harness->advance(3);
        CRefPointer<CSoftwareImage> now = captureFrame(harness->game);
        EXPECT_TRUE(now);
        if (!now)
            return 0;
        std::vector<DrawnRect> rects = before;
        const std::vector<DrawnRect> after = drawnRects(place, harness->level());
        rects.insert(rects.end(), after.begin(), after.end());
        const int64_t changed =
            changedPixels(*frame, *now, maskOf(rects, frame->getWidth(), frame->getHeight()));
        frame = now;
        return changed;
    }

    // The place's pixels, in either set of rectangles, that differ between the picture and the
    // screen drawn now.
    int64_t changedFrom(const CSoftwareImage& picture, GLocationNode& place,
                        const std::vector<DrawnRect>& shown) {
        CRefPointer<CSoftwareImage> now = captureFrame(harness->game);
        EXPECT_TRUE(now);
        if (!now)
            return 0;
        std::vector<DrawnRect> rects = shown;
        const std::vector<DrawnRect> after = drawnRects(place, harness->level());
        rects.insert(rects.end(), after.begin(), after.end());
        return changedPixels(picture, *now, maskOf(rects, now->getWidth(), now->getHeight()));
    }

    // The player's pointer goes over the place drawn now as it goes on its way to anything: it
    // rests on the place and leaves it for the floor, the place takes the focus and loses it,
    // and the button goes down on the place and comes up off it. None of it changes the
    // place's condition, so after each the place looks as before; each is drawn at once, at the
    // same moment of any look that moves by itself. A place takes its click as the button goes
    // down, so the hero is sent there, and called back before he leaves.
    void expectPointerKeepsTheLook(GLocationNode& place, const std::string& look) {
        const std::string kind = textOf(place.getTemplateName());
        const CRefPointer<CSoftwareImage> before = frame;
        const std::vector<DrawnRect> shown = drawnRects(place, harness->level());
        const CVector3d on = harness->pointOnPicture(place);
        CVector3d floor;
        ASSERT_TRUE(busy_room::floorPoint(harness->level(), floor)) << "no floor to point at";
        struct Step {
            const char* what;
            std::function<void()> act;
        };
        const Step steps[] = {
            {"the pointer rested on it", [&] { harness->moveTo(on); }},
            {"the pointer left it for the floor", [&] { harness->moveTo(floor); }},
            {"it took the focus", [&] { place.setFocused(true); }},
            {"it lost the focus", [&] { place.setFocused(false); }},
            {"the button went down on it", [&] { harness->press(on); }},
            {"the pressed pointer slid off it", [&] { harness->moveTo(floor); }},
            {"the button came up off it", [&] { harness->release(floor); }},
        };
        for (const Step& step : steps) {
            step.act();
            const int64_t changed = changedFrom(*before, place, shown);
            EXPECT_LT(changed, kLeastPixels) << kind << " " << look << " looks otherwise once "
                                             << step.what << ": " << changed << " pixels changed";
        }
        GHeroNode& hero = *harness->level().getHero();
        const CVector3d home = hero.getPosition();
        harness->advance(1);
        hero.clearTasks();
        hero.stopWalk();
        hero.placeAt({home.x, home.y});
    }

    static inline std::unique_ptr<LevelHarness> harness;
    CRefPointer<CSoftwareImage> frame;
};

TEST_P(WaitingPlacePictureTest, EveryPlaceThatWaitsForThePlayerLooksSo) {
    const int32_t act = GetParam();
    const int32_t index = GLevelNumbering::levelAt(
        act, std::min(GLevelNumbering::kActEndingPlace, GLevelNumbering::placesIn(act)));
    GGameLevelScene* level = harness->loadLevel(index, 0);
    ASSERT_NE(level, nullptr);
    busy_room::buyEverything(*harness, index);
    harness->advance(30);
    makeEveryPlaceReady();
    frame = drawLevelFrame(*harness, 5);
    ASSERT_TRUE(frame);
    const CRefPointer<CSoftwareImage> readyFrame = frame;

    int32_t dirtyChecked = 0;
    for (GLocationNode* place : places()) {
        const std::string kind = textOf(place->getTemplateName());
        const std::vector<DrawnRect> ready = drawnRects(*place, *level);
        if (place->getConfig()->dirtyProbability > 0) {
            const CRefPointer<CSoftwareImage> clean = frame;
            ASSERT_TRUE(makeDirty(*place)) << kind << " got dirty";
            const int64_t dirty = lookChange(*place, ready);
            EXPECT_GE(dirty, kLeastPixels)
                << kind << " dirty looks as it does clean: " << dirty << " pixels changed";
            expectPointerKeepsTheLook(*place, "dirty");
            ++dirtyChecked;
            ASSERT_TRUE(place->startRecharge(nullptr)) << kind;
            runWhile([place] { return isRecharging(place); });
            ASSERT_EQ(place->getState(), GLocationNode::kStateReady) << kind << " cleaned";
            frame = clean;
            const int64_t cleaned = lookChange(*place, ready);
            EXPECT_LT(cleaned, kLeastPixels)
                << kind << " cleaned looks otherwise than before: " << cleaned << " pixels changed";
        }
        if (!useUp(*place))
            continue;
        if (waitsForPlayer(*place)) {
            const int64_t usedUp = lookChange(*place, ready);
            EXPECT_GE(usedUp, kLeastPixels)
                << kind << " used up looks as it does ready: " << usedUp << " pixels changed";
            expectPointerKeepsTheLook(*place, "used up");
            if (!place->startRecharge(nullptr))
                supply(*place);
        }
        // Refilling, where that looks otherwise than ready.
        frame = readyFrame;
        if (isRecharging(place)) {
            harness->advance(kFlashFrames);
            if (lookChange(*place, ready) >= kLeastPixels)
                expectPointerKeepsTheLook(*place, "refilling");
        }
        runWhile([place] { return isRecharging(place); });
        EXPECT_EQ(place->getState(), GLocationNode::kStateReady) << kind << " refilled";
        frame = readyFrame;
    }
    EXPECT_GT(dirtyChecked, 0) << "a place that gets dirty in level " << index;
}

// Each act plays in a setting of its own, each a suite of its own, which CTest runs side by side.
INSTANTIATE_TEST_SUITE_P(Act1, WaitingPlacePictureTest, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Act2, WaitingPlacePictureTest, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Act3, WaitingPlacePictureTest, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Act4, WaitingPlacePictureTest, ::testing::Values(3));

} // namespace waiting_place
