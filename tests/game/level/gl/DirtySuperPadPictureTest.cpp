#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SpriteNode.h"
#include "engine/video/image/SoftwareImage.h"
#include "game/config/GameEvents.h"
#include "game/config/LevelNumbering.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/machines/SuperPadNode.h"
#include "headless/game/app/GameOnSdl.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/gl/LevelOnSdl.h"

// The first level of each act that has the super pad, drawn through OpenGL while a day ends on
// a dirty pad: a dancer leaves it dirty as the player takes her money, and it is drawn dirty at
// every moment until the hero has really cleaned it, whatever the pointer does meanwhile: as
// the hero walks off to fetch what other places give, as he comes back with his hands too full
// to clean it, as the club closes and for half a minute after. Then the player has it cleaned,
// it is drawn clean, the hero is drawn with the bag, throws it away, and the day ends.
namespace dirty_super_pad {

using busy_room::named;

struct Day {
    int32_t level;
    int32_t difficulty;
};

// A pixel changed when one of its channels moved this much; the dirt shows when at least this
// many pixels of its area, where no one stands over it, are not the clean pad's.
constexpr int32_t kChannelStep = 40;
constexpr int64_t kLeastPixels = 500;
// The picture is looked at this often (300 ms), and the pointer moves on this often (2 s).
constexpr uint32_t kSampleFrames = 15;
constexpr uint32_t kPointerFrames = 100;
// Frames enough for the hero to walk across the room and back, or the dancer to dance.
constexpr uint32_t kMostFrames = 1500;
// After the club closes, the dirty pad holds the day this long before the player sees to it,
// run in long frames, which spare drawing the room every 20 ms.
constexpr uint32_t kAfterClosingMs = 30000;
constexpr uint32_t kLongFrameMs = 100;
constexpr uint32_t kSampleMs = 300;
constexpr uint32_t kPointerMs = 2000;

bool carries(const GHeroNode& hero, const char* item) {
    const CArray<CNameId>& carried = hero.getCarried();
    return std::find(carried.begin(), carried.end(), named(item)) != carried.end();
}

bool handsEmpty(const GHeroNode& hero) {
    const CArray<CNameId>& carried = hero.getCarried();
    return std::all_of(carried.begin(), carried.end(),
                       [](CNameId item) { return item == CNameId(); });
}

class DirtySuperPadPictureTest : public ::testing::TestWithParam<Day> {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        // No client of the level's queue comes: the dancer is the player's only one.
        ASSERT_TRUE(startEmptyLevelOnSdl(*harness));
    }
    static void TearDownTestSuite() { stopLevelOnSdl(harness); }

    GGameLevelScene& level() const { return harness->level(); }
    GHeroNode& hero() const { return *level().getHero(); }

    GLocationNode& place(const char* name) const {
        GLocationNode* found = asGLocationNode(level().findChild(named(name), 0));
        EXPECT_TRUE(found != nullptr && found->isVisible()) << name;
        return *found;
    }

    // The player's click on the place's picture, which sends the hero there.
    void sendHeroTo(GLocationNode& location) { harness->click(harness->pointOnPicture(location)); }

    // What is drawn over the pad now: the characters and the effects.
    std::vector<DrawnRect> overlays() const {
        std::vector<DrawnRect> over = drawnRects(*level().getCharacters(), level());
        const std::vector<DrawnRect> effects = drawnRects(*level().getEffectsHolder(), level());
        over.insert(over.end(), effects.begin(), effects.end());
        return over;
    }

    // Of the dirt's area, the pixels no one stands over, and how many of them are not the clean
    // pad's; none seen while someone covers it all.
    struct Seen {
        int64_t free = 0;
        int64_t changed = 0;
    };
    Seen lookAtDirtArea() {
        const CRefPointer<CSoftwareImage> now = captureFrame(harness->game);
        EXPECT_TRUE(now);
        Seen seen;
        if (!now)
            return seen;
        const std::vector<DrawnRect> over = overlays();
        const auto covered = [&over](int32_t x, int32_t y) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            return std::any_of(over.begin(), over.end(), [px, py](const DrawnRect& drawn) {
                return px >= drawn.rect.left && px < drawn.rect.right && py >= drawn.rect.top &&
                       py < drawn.rect.bottom;
            });
        };
        const auto apart = [](uint32_t a, uint32_t b) {
            return std::abs(int32_t(a) - int32_t(b)) > kChannelStep;
        };
        const int32_t top = std::max(0, int32_t(dirtArea.top));
        const int32_t bottom = std::min(now->getHeight(), int32_t(std::ceil(dirtArea.bottom)));
        const int32_t left = std::max(0, int32_t(dirtArea.left));
        const int32_t right = std::min(now->getWidth(), int32_t(std::ceil(dirtArea.right)));
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                if (covered(x, y))
                    continue;
                ++seen.free;
                const CColor was = clean->pixelAt(x, y);
                const CColor is = now->pixelAt(x, y);
                seen.changed += apart(was.getRed(), is.getRed()) ||
                                        apart(was.getGreen(), is.getGreen()) ||
                                        apart(was.getBlue(), is.getBlue())
                                    ? 1
                                    : 0;
            }
        }
        return seen;
    }

    // Dirty and waiting for the hero, who has not begun to clean it.
    bool waitsDirty() const {
        return pad->isDirty() && pad->getState() == GLocationNode::kStateNeedsRecharge;
    }

    void expectDrawnDirty(const std::string& moment) {
        const Seen seen = lookAtDirtArea();
        if (seen.free < kLeastPixels)
            return;
        ++dirtySeen;
        EXPECT_GE(seen.changed, kLeastPixels)
            << "the dirty pad is drawn clean " << moment << ": " << seen.changed << " of "
            << seen.free << " pixels of its dirt differ from the clean pad";
    }

    // Frames run until the condition holds, the pointer moving on now and then as a player's
    // does, and the pad looked at every few hundred milliseconds while it waits dirty.
    bool runUntil(const std::function<bool()>& done, const std::string& moment,
                  uint32_t most = kMostFrames) {
        for (uint32_t frame = 1; frame <= most; ++frame) {
            harness->advance(1);
            if (done())
                return true;
            if (!pointerPath.empty() && frame % kPointerFrames == 0)
                harness->moveTo(pointerPath[(frame / kPointerFrames) % pointerPath.size()]);
            if (frame % kSampleFrames == 0 && waitsDirty())
                expectDrawnDirty(moment);
        }
        return false;
    }

    static inline std::unique_ptr<LevelHarness> harness;
    GSuperPadNode* pad = nullptr;
    // The clean pad, and where its dirt is drawn once it is dirty.
    CRefPointer<CSoftwareImage> clean;
    CRect dirtArea;
    // Where the pointer wanders while the player waits.
    std::vector<CVector3d> pointerPath;
    int32_t dirtySeen = 0;
};

TEST_P(DirtySuperPadPictureTest, TheDirtyPadIsDrawnDirtyUntilTheHeroCleansIt) {
    const Day day = GetParam();
    ASSERT_NE(harness->loadLevel(day.level, day.difficulty), nullptr);
    pad = static_cast<GSuperPadNode*>(&place("SuperPad"));
    ASSERT_TRUE(pad->isKindOf(GSuperPadNode::kTypeId));
    GLocationNode& cooler = place("WaterCooler");
    GLocationNode& shelf = place("TowelShelf");
    GLocationNode& can = place("TrashCan");
    // No client of its own is to come, and the day waits, as under a tutorial, until the player
    // lets it close.
    CArray<GClientQueueEntry> none;
    level().getArrivalQueue().spawnClients(none, nullptr);
    const CRefPointer<CRefCounted> hold(new CRefCounted);
    level().holdForTutorial(hold.get());
    clean = drawLevelFrame(*harness, 5);
    ASSERT_TRUE(clean);

    // A dancer dropped on the pad answers its arrows, dances and waits to pay.
    busy_room::seat(*harness, *pad, "Dancer", "SuperDance", "SuperDancer");
    const CRefPointer<GClientNode> dancer =
        CRefPointer<GClientNode>::share(level().findClient(named("SuperDancer")));
    ASSERT_TRUE(dancer && pad->isChallengeRunning());
    while (pad->isChallengeRunning()) {
        const uint32_t left = pad->getSequence().size();
        harness->click(*pad->getPadButtons()[uint32_t(pad->getSequence()[0])]);
        ASSERT_TRUE(runUntil([&] { return pad->getSequence().size() != left; }, "", 100));
    }
    ASSERT_TRUE(runUntil(
        [&] {
            return dancer->getClientState() == GClientNode::kStateAtCheckOut && dancer->canBeHit();
        },
        "while she dances"));
    // The player takes her money, the pointer on her over the pad. Her service there may have
    // left the pad dirty by its chance; the same chance is drawn on till it does, and she goes.
    harness->click(harness->pointOnPicture(*dancer));
    ASSERT_TRUE(runUntil([&] { return dancer->getClientState() == GClientNode::kStateLeaving; },
                         "while she pays"));
    for (int32_t roll = 0; roll < 1000 && !pad->isDirty(); ++roll)
        pad->rollDirt();
    ASSERT_TRUE(pad->isDirty());
    ASSERT_TRUE(runUntil([&] { return pad->getState() == GLocationNode::kStateNeedsRecharge; },
                         "as she leaves"));
    for (const DrawnRect& drawn : drawnRects(*pad, level())) {
        if (drawn.node->getName() == named("Dirt"))
            dirtArea = drawn.rect;
    }
    ASSERT_GT(dirtArea.right - dirtArea.left, 0) << "no dirt drawn as she leaves";
    expectDrawnDirty("as she leaves it");
    const CVector3d onPad = harness->pointOnPicture(*pad);
    CVector3d onFloor;
    ASSERT_TRUE(busy_room::floorPoint(level(), onFloor)) << "no floor to point at";
    pointerPath = {onFloor, onPad, harness->pointOnPicture(can), onFloor,
                   harness->pointOnPicture(cooler)};
    harness->moveTo(onFloor);
    expectDrawnDirty("once the pointer left it");
    harness->moveTo(onPad);
    expectDrawnDirty("with the pointer on it");
    harness->moveTo(onFloor);
    expectDrawnDirty("once the pointer left it again");

    // The hero walks off for a towel and water, and with his hands full comes back to the pad,
    // where he cannot take its garbage: the cleaning he was sent for never starts.
    sendHeroTo(cooler);
    sendHeroTo(shelf);
    ASSERT_TRUE(runUntil([&] { return carries(hero(), "Water") && carries(hero(), "Towel"); },
                         "as the hero walks away"));
    expectDrawnDirty("with the hero gone to fetch");
    sendHeroTo(*pad);
    ASSERT_TRUE(runUntil([&] { return hero().getTasks().size() == 0 && !hero().isWalking(); },
                         "as the hero comes to clean it with full hands"));
    EXPECT_EQ(hero().getLocation(), pad);
    EXPECT_TRUE(pad->isDirty());
    expectDrawnDirty("with the hero at it, his hands full");
    // What he carries goes into the trash can, one hand after the other.
    for (int32_t trip = 0; trip < 2 && !handsEmpty(hero()); ++trip) {
        sendHeroTo(can);
        ASSERT_TRUE(runUntil([&] { return hero().getTasks().size() == 0 && !hero().isWalking(); },
                             "as the hero empties his hands"));
    }
    ASSERT_TRUE(handsEmpty(hero()));

    // No client is left to come: the day closes on its closing clock, and the pad holds it.
    level().releaseTutorial(hold.get());
    ASSERT_TRUE(runUntil([&] { return level().isClosed(); }, "as the club closes"));
    expectDrawnDirty("as the club closes");
    for (uint32_t ms = kLongFrameMs; ms <= kAfterClosingMs; ms += kLongFrameMs) {
        harness->game.advanceFrame(kLongFrameMs);
        if (ms % kPointerMs == 0)
            harness->moveTo(pointerPath[(ms / kPointerMs) % pointerPath.size()]);
        if (ms % kSampleMs == 0)
            expectDrawnDirty("after the club closed");
    }
    EXPECT_TRUE(waitsDirty());
    EXPECT_TRUE(harness->trace().eventsOf<GLevelFinishedEvent>().empty()) << "the pad holds it";
    expectDrawnDirty("half a minute after the club closed");
    EXPECT_GT(dirtySeen, int32_t(kAfterClosingMs / kSampleMs)) << "the dirty pad seen";

    // The player has it cleaned: it is drawn clean, and the hero with the bag.
    pointerPath.clear();
    sendHeroTo(*pad);
    ASSERT_TRUE(runUntil([&] { return !pad->isDirty(); }, "as the hero cleans it"));
    harness->advance(kSampleFrames);
    const Seen cleaned = lookAtDirtArea();
    EXPECT_LT(cleaned.changed, kLeastPixels)
        << "the cleaned pad is drawn dirty: " << cleaned.changed << " pixels";
    ASSERT_TRUE(carries(hero(), "Garbage"));
    const BaseNode* hands = hero().findChild(named("CarriedIcons"), 1);
    ASSERT_NE(hands, nullptr);
    const std::vector<DrawnRect> heroDrawn = drawnRects(hero(), level());
    EXPECT_TRUE(std::any_of(heroDrawn.begin(), heroDrawn.end(), [hands](const DrawnRect& drawn) {
        const auto* icon = dynamic_cast<const SpriteNode*>(drawn.node);
        return icon != nullptr && icon->getImage() != nullptr && hands->isAncestorOf(icon);
    })) << "the hero's bag is not drawn";

    // He throws it into the trash can, and the day ends.
    sendHeroTo(can);
    EXPECT_TRUE(runUntil([] { return !harness->trace().eventsOf<GLevelFinishedEvent>().empty(); },
                         "as the hero throws the garbage away"));
    EXPECT_TRUE(handsEmpty(hero()));
}

std::string dayName(const ::testing::TestParamInfo<Day>& info) {
    return "Level" + std::to_string(info.param.level) +
           (info.param.difficulty == 0 ? "Hard" : "Easy");
}

// The first act's last two places bring the pad; each later act has it from its first level.
// The difficulties take turns; each day a suite of its own, which CTest runs side by side.
INSTANTIATE_TEST_SUITE_P(Act1, DirtySuperPadPictureTest,
                         ::testing::Values(Day{
                             GLevelNumbering::levelAt(0, GLevelNumbering::kActEndingPlace), 0}),
                         dayName);
INSTANTIATE_TEST_SUITE_P(Act2, DirtySuperPadPictureTest,
                         ::testing::Values(Day{GLevelNumbering::levelAt(1, 1), 1}), dayName);
INSTANTIATE_TEST_SUITE_P(Act3, DirtySuperPadPictureTest,
                         ::testing::Values(Day{GLevelNumbering::levelAt(2, 1), 0}), dayName);
INSTANTIATE_TEST_SUITE_P(Act4, DirtySuperPadPictureTest,
                         ::testing::Values(Day{GLevelNumbering::levelAt(3, 1), 1}), dayName);

} // namespace dirty_super_pad
