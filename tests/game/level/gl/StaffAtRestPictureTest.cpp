#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/video/image/SoftwareImage.h"
#include "game/config/LevelNumbering.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "headless/game/app/GameOnSdl.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/gl/LevelOnSdl.h"

// Every level of both difficulties, with everything the shop sells by then bought (the most
// places a room can hold), drawn through OpenGL with the hero where the day starts him and the
// masseur and the trainer walked home from their first place: no pixel any of them draws lies
// where a place that clients dance, lie or train on is drawn. Each is told by the frame drawn
// with him and without him, the places by the frame drawn with them and without them. A room
// that an earlier level of the suite drew is drawn once. Act 1, whose every level adds a room,
// act 2 and acts 3 and 4 are three suites, which CTest runs side by side.
namespace {

struct RestCase {
    int32_t level;
    int32_t difficulty;
};

void PrintTo(const RestCase& c, std::ostream* out) {
    *out << "level " << c.level << (c.difficulty != 0 ? " easy" : " hard");
}

// The levels of the acts, of both difficulties, which share most of their rooms.
std::vector<RestCase> levelsOfActs(int32_t firstAct, int32_t lastAct) {
    std::vector<RestCase> cases;
    for (int32_t difficulty : {0, 1}) {
        for (int32_t level = 1; level <= GLevelNumbering::kLastLevel; ++level) {
            const int32_t act = GLevelNumbering::actOf(level) + 1;
            if (firstAct <= act && act <= lastAct)
                cases.push_back({level, difficulty});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<RestCase>& info) {
    const RestCase& c = info.param;
    return "Level" + std::to_string(GLevelNumbering::actOf(c.level) + 1) + "_" +
           std::to_string(GLevelNumbering::placeOf(c.level)) +
           (c.difficulty != 0 ? "Easy" : "Hard");
}

std::string textOf(CNameId name) {
    return name.toString().c_str();
}

bool takesClients(const GLocationNode& location) {
    const std::string kind = textOf(location.getTemplateName());
    for (const char* prefix : {"DancePad", "SuperPad", "MassageTable", "FitnessPlace"}) {
        if (kind.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// The pixels inside the rectangles that differ between two frames of one size. Only there:
// hiding a node may swap the drawing order of other pictures of one depth.
std::vector<bool> changed(const CSoftwareImage& before, const CSoftwareImage& after,
                          const std::vector<DrawnRect>& within) {
    const int32_t width = before.getWidth();
    const int32_t bytes = before.getBytesPerPixel();
    std::vector<bool> mask(size_t(width) * size_t(before.getHeight()));
    for (const DrawnRect& drawn : within) {
        const int32_t top = std::max(0, int32_t(drawn.rect.top));
        const int32_t bottom = std::min(before.getHeight(), int32_t(std::ceil(drawn.rect.bottom)));
        const int32_t left = std::max(0, int32_t(drawn.rect.left));
        const int32_t right = std::min(width, int32_t(std::ceil(drawn.rect.right)));
        for (int32_t y = top; y < bottom; ++y) {
            const uint8_t* first = before.getData() + size_t(y) * size_t(before.getPitch());
            const uint8_t* second = after.getData() + size_t(y) * size_t(after.getPitch());
            for (int32_t x = left; x < right; ++x) {
                if (std::memcmp(first + x * bytes, second + x * bytes, size_t(bytes)) != 0)
                    mask[size_t(y) * size_t(width) + size_t(x)] = true;
            }
        }
    }
    return mask;
}

// What the check sees of a room before the staff walk home: each place's template and the
// pictures it draws, each resting member's look and where he starts. Levels with the same
// room draw the same places and the same members at the same spots, whatever else differs.
std::string roomOf(GGameLevelScene& level, const std::vector<GStaffNode*>& staff) {
    std::string room;
    for (const CRefPointer<GLocationNode>& location : level.getLocations()) {
        if (!location->isVisible())
            continue;
        room += textOf(location->getName()) + " " + textOf(location->getTemplateName());
        for (const DrawnRect& drawn : drawnRects(*location, level))
            room += " " + describe(drawn.rect);
        room += "\n";
    }
    for (const GStaffNode* member : staff) {
        const CVector3d& at = member->getPosition();
        room += textOf(member->getName()) + " " + textOf(member->getConfig()->templateName) + " " +
                std::to_string(at.x) + "," + std::to_string(at.y) + "\n";
    }
    return room;
}

// How many pixels both masks hold, and the box around them.
struct Overlap {
    int64_t pixels = 0;
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};

Overlap overlapOf(const std::vector<bool>& first, const std::vector<bool>& second, int32_t width) {
    Overlap overlap;
    for (size_t i = 0; i < first.size(); ++i) {
        if (!first[i] || !second[i])
            continue;
        const int32_t x = int32_t(i % size_t(width));
        const int32_t y = int32_t(i / size_t(width));
        ++overlap.pixels;
        overlap.left = std::min(overlap.left, x);
        overlap.top = std::min(overlap.top, y);
        overlap.right = std::max(overlap.right, x);
        overlap.bottom = std::max(overlap.bottom, y);
    }
    return overlap;
}

class StaffAtRestPictureTest : public ::testing::TestWithParam<RestCase> {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(startLevelOnSdl(*harness));
    }
    static void TearDownTestSuite() { stopLevelOnSdl(harness); }

    // The member stands where he works at his first place and is done there: he walks home
    // as after his last task.
    static void sendHome(GStaffNode& member, const GGameLevelScene& level) {
        const bool masseur = member.getName() == CNameId(CString("Masseur"));
        const std::string place = masseur ? "MassageTable" : "FitnessPlace";
        for (const CRefPointer<GLocationNode>& location : level.getLocations()) {
            if (textOf(location->getTemplateName()).rfind(place, 0) != 0)
                continue;
            const CVector3d& at = location->getPosition();
            const CVector2d mount = location->getStaffMountPoint();
            member.placeAt({at.x + mount.x, at.y + mount.y});
            break;
        }
        member.onTaskDone(nullptr);
        member.setStaffState(GStaffNode::kStateIdle);
    }

    static inline std::unique_ptr<LevelHarness> harness;
    struct CheckedRoom {
        std::string level;
        bool clear;
    };
    // The rooms drawn so far, by what the check sees of them.
    static inline std::map<std::string, CheckedRoom> checkedRooms;
};

TEST_P(StaffAtRestPictureTest, TheHeroAndTheStaffRestClearOfThePlacesClientsUse) {
    const RestCase& c = GetParam();
    GGameLevelScene* level = harness->loadLevel(c.level, c.difficulty);
    ASSERT_NE(level, nullptr);
    level->setClientGenerationPaused(true);
    busy_room::buyEverything(*harness, c.level);
    GHeroNode* hero = level->getHero();
    ASSERT_TRUE(hero != nullptr && hero->isVisible());
    std::vector<GStaffNode*> staff{hero};
    for (const GObjectRef<GStaffNode>& member : level->getStaff()) {
        if (member && member->isVisible()) {
            staff.push_back(member.get());
            sendHome(*member.get(), *level);
        }
    }
    // A room drawn for an earlier level is not drawn again: it has its verdict.
    const std::string room = roomOf(*level, staff);
    const auto seen = checkedRooms.find(room);
    if (seen != checkedRooms.end()) {
        EXPECT_TRUE(seen->second.clear)
            << "the room is the one of " << seen->second.level << ", where it is not clear";
        return;
    }
    for (uint32_t tick = 0; tick < 1000; ++tick) {
        if (std::none_of(staff.begin(), staff.end(),
                         [](const GStaffNode* member) { return member->isWalking(); }))
            break;
        harness->advance(1);
    }
    for (const GStaffNode* member : staff)
        ASSERT_FALSE(member->isWalking()) << textOf(member->getName()) << " reached home";

    // Frame by frame, each member hidden in turn, then the places.
    std::vector<CRefPointer<CSoftwareImage>> frames{drawLevelFrame(*harness, 5)};
    std::vector<std::vector<DrawnRect>> drawn;
    for (GStaffNode* member : staff)
        drawn.push_back(drawnRects(*member, *level));
    for (GStaffNode* member : staff) {
        member->setVisible(false);
        frames.push_back(captureFrame(harness->game));
    }
    for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
        if (takesClients(*location))
            location->setVisible(false);
    }
    frames.push_back(captureFrame(harness->game));
    for (const CRefPointer<CSoftwareImage>& frame : frames)
        ASSERT_TRUE(frame);

    const int32_t width = frames[0]->getWidth();
    for (size_t i = 0; i < staff.size(); ++i) {
        const std::vector<bool> figure = changed(*frames[i], *frames[i + 1], drawn[i]);
        const std::vector<bool> places = changed(*frames[staff.size()], *frames.back(), drawn[i]);
        EXPECT_GT(std::count(figure.begin(), figure.end(), true), 1000)
            << textOf(staff[i]->getName()) << " is drawn";
        const Overlap overlap = overlapOf(figure, places, width);
        const CVector3d& at = staff[i]->getPosition();
        EXPECT_EQ(overlap.pixels, 0)
            << textOf(staff[i]->getName()) << " resting at (" << at.x << ", " << at.y
            << ") covers places clients use within (" << overlap.left << ", " << overlap.top
            << ")-(" << overlap.right << ", " << overlap.bottom << ")";
    }
    checkedRooms[room] = {caseName({c, 0}), !HasFailure()};
}

INSTANTIATE_TEST_SUITE_P(Act1, StaffAtRestPictureTest, ::testing::ValuesIn(levelsOfActs(1, 1)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Act2, StaffAtRestPictureTest, ::testing::ValuesIn(levelsOfActs(2, 2)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Acts3And4, StaffAtRestPictureTest, ::testing::ValuesIn(levelsOfActs(3, 4)),
                         caseName);

} // namespace
