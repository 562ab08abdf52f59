#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/screens/MainMenuScene.h"
#include "tests/game/screens/gl/MenuOnSdlTest.h"

// The final credits as a player sees them roll on the main menu after the results, drawn on
// SDL's offscreen windows on Mesa by the driver a player has at first.
namespace {

// A letter closer than this to the panel's top or bottom is cut by it, or about to be.
constexpr float kEdgeMargin = 6;

// The pixels of the credits: where the frame with them and the same moment without them differ.
struct CreditsPixels {
    int32_t inside = 0;
    // Outside the panel or within the margin of its edges; the first of them.
    int32_t cut = 0;
    int32_t firstX = -1;
    int32_t firstY = -1;
};

class CreditsRollPictureTest : public MenuOnSdlTest {
protected:
    // The panel's area on the screen, from its node.
    void readPanel(const BaseNode& panel) {
        const CMatrix4& at = panel.getAbsoluteMatrix();
        CVector3d corner = panel.getBounds();
        at.transformPoint(corner);
        left = at[12];
        top = at[13];
        right = corner.x;
        bottom = corner.y;
    }

    CreditsPixels compare(const CSoftwareImage& with, const CSoftwareImage& without) const {
        CreditsPixels pixels;
        const int32_t width = with.getWidth();
        for (int32_t y = 0; y < with.getHeight(); ++y) {
            const uint8_t* a = with.getData() + size_t(y) * size_t(with.getPitch());
            const uint8_t* b = without.getData() + size_t(y) * size_t(without.getPitch());
            if (std::memcmp(a, b, size_t(width) * 4) == 0)
                continue;
            for (int32_t x = 0; x < width; ++x) {
                if (!differs(a + x * 4, b + x * 4))
                    continue;
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                if (cx >= left && cx < right && cy >= top + kEdgeMargin &&
                    cy < bottom - kEdgeMargin) {
                    ++pixels.inside;
                } else if (pixels.cut++ == 0) {
                    pixels.firstX = x;
                    pixels.firstY = y;
                }
            }
        }
        return pixels;
    }
    static bool differs(const uint8_t* a, const uint8_t* b) {
        for (int channel = 0; channel < 4; ++channel) {
            if (std::abs(int(a[channel]) - int(b[channel])) > 8)
                return true;
        }
        return false;
    }

    float left = 0, top = 0, right = 0, bottom = 0;
};

// Through a round of the roll and into the next, every letter shows whole inside the panel: none
// outside it, none cut by its edges.
TEST_F(CreditsRollPictureTest, TheCreditsShowWholeWithinTheirPanel) {
    // The results lead back to the menu, as after the last level.
    current()->openSceneFile(u"scenes/LevelCompletedScene.qscn", false, CNameId(), CNameId());
    game.advance(1000);
    ASSERT_EQ(currentName(), "LevelCompletedScene");
    current()->navigateBackToType(GMainMenuScene::kTypeId, CNameId(), CNameId());
    game.advance(100);
    ASSERT_EQ(currentName(), "MainMenuScene");
    BaseNode* panel = find("Scene/Bg/ClipNode");
    BaseNode* credits = find("Scene/Bg/ClipNode/CreditsScroll");
    ASSERT_TRUE(panel != nullptr && credits != nullptr);
    ASSERT_TRUE(panel->isVisible());
    readPanel(*panel);

    int32_t inside = 0;
    for (int moment = 0; moment < 16; ++moment, game.advance(900)) {
        const CRefPointer<CSoftwareImage> with = captureFrame(game);
        credits->setVisible(false);
        const CRefPointer<CSoftwareImage> without = captureFrame(game);
        credits->setVisible(true);
        ASSERT_TRUE(with && without);
        ASSERT_GE(with->getPitch(), with->getWidth() * 4);
        const CreditsPixels pixels = compare(*with, *without);
        inside += pixels.inside;
        EXPECT_EQ(pixels.cut, 0) << moment * 900 << " ms into the roll: the first at ("
                                 << pixels.firstX << ", " << pixels.firstY << "), the panel from ("
                                 << left << ", " << top << ") to (" << right << ", " << bottom
                                 << ")";
    }
    EXPECT_GT(inside, 10000) << "the credits show in the panel";
}

} // namespace
