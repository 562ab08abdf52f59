#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/SpriteNode.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/image/SoftwareImage.h"
#include "engine/video/textures/AtlasTexture.h"
#include "engine/video/textures/ImageTexture.h"
#include "game/config/LevelNumbering.h"
#include "game/level/LocationNode.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/LevelLayoutFixture.h"

// The machines' panels ("Buttons": the sandwich counter's picks and tick, the drinks machine's
// drinks, the super pad's arrows) of every act with all its purchases, every control shown as
// it may show: what the panel shows stays inside the frame drawn behind it, and its choices are
// told apart at a glance.
namespace machine_panel {

using level_layout::named;
using level_layout::nameOf;

// What stays clear of the frame's edge: its border, and some air for a text.
constexpr float kButtonMargin = 2;
constexpr float kTextMargin = 6;
// The least mean colour difference (CIEDE2000, lightness at half weight: small pictures are told
// apart by their hue more than by their lightness) of the pixels where two choices differ.
constexpr double kGlanceDifference = 18;
// Colour differences under this are not seen.
constexpr double kUnseenDifference = 2.3;

struct Lab {
    double l;
    double a;
    double b;
};

double linear(double channel) {
    channel /= 255;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double labCurve(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
}

// The pixel over the panels' dark backdrop, in CIELAB (D65).
Lab labOf(CColor pixel) {
    const double alpha = pixel.getAlpha() / 255.0;
    const auto over = [alpha](uint32_t channel, double backdrop) {
        return linear(channel * alpha + backdrop * (1 - alpha));
    };
    const double r = over(pixel.getRed(), 0x1e);
    const double g = over(pixel.getGreen(), 0x16);
    const double b = over(pixel.getBlue(), 0x36);
    const double x = labCurve((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = labCurve(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = labCurve((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// CIEDE2000 with the lightness weight kL = 2.
double difference(const Lab& one, const Lab& two) {
    const double chroma = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
    const double g =
        0.5 * (1 - std::sqrt(std::pow(chroma, 7) / (std::pow(chroma, 7) + 6103515625.0)));
    const double a1 = (1 + g) * one.a;
    const double a2 = (1 + g) * two.a;
    const double c1 = std::hypot(a1, one.b);
    const double c2 = std::hypot(a2, two.b);
    const double h1 = c1 == 0 ? 0 : std::fmod(degrees(std::atan2(one.b, a1)) + 360, 360);
    const double h2 = c2 == 0 ? 0 : std::fmod(degrees(std::atan2(two.b, a2)) + 360, 360);
    double dh = c1 * c2 == 0 ? 0 : h2 - h1;
    dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
    const double meanL = (one.l + two.l) / 2;
    const double meanC = (c1 + c2) / 2;
    double meanH = h1 + h2;
    if (c1 * c2 != 0)
        meanH = std::abs(h1 - h2) <= 180 ? meanH / 2 : (meanH + (meanH < 360 ? 360 : -360)) / 2;
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) +
                     0.24 * std::cos(radians(2 * meanH)) + 0.32 * std::cos(radians(3 * meanH + 6)) -
                     0.20 * std::cos(radians(4 * meanH - 63));
    const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + 6103515625.0));
    const double sl =
        2 * (1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2)));
    const double sc = 1 + 0.045 * meanC;
    const double sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(radians(2 * rotation)) * rc;
    const double l = (two.l - one.l) / sl;
    const double c = (c2 - c1) / sc;
    const double h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// The picture a control shows: its first visible sprite's pixels, as Lab, row by row.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Lab> pixels;
};

Picture pictureOf(const BaseNode& control) {
    for (uint32_t i = 0; i < control.getChildCount(); ++i) {
        const BaseNode* child = control.getChild(i);
        if (!child->isVisible() || !child->isKindOf(SpriteNode::kTypeId))
            continue;
        const CAtlasTexture* image = static_cast<const SpriteNode*>(child)->getImage();
        const IDriverTexture* texture = image != nullptr && image->getPage() != nullptr
                                            ? image->getPage()->getTexture()
                                            : nullptr;
        const CSoftwareImage* source = texture != nullptr ? texture->getSourceImage() : nullptr;
        if (source == nullptr)
            continue;
        const float width = float(texture->getSize().width);
        const float height = float(texture->getSize().height);
        const CRect& frame = image->getRect();
        Picture picture;
        const int32_t left = int32_t(std::lround(frame.left * width));
        const int32_t top = int32_t(std::lround(frame.top * height));
        picture.width = int32_t(std::lround(frame.right * width)) - left;
        picture.height = int32_t(std::lround(frame.bottom * height)) - top;
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x)
                picture.pixels.push_back(labOf(source->pixelAt(left + x, top + y)));
        }
        return picture;
    }
    return {};
}

// The mean difference of the pixels where the pictures differ; none for equal pictures.
double glanceDifference(const Picture& one, const Picture& two) {
    double sum = 0;
    int32_t count = 0;
    for (size_t i = 0; i < one.pixels.size(); ++i) {
        const double seen = difference(one.pixels[i], two.pixels[i]);
        if (seen < kUnseenDifference)
            continue;
        sum += seen;
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

std::vector<const BaseNode*> controlsOf(const BaseNode& panel) {
    std::vector<const BaseNode*> controls;
    for (uint32_t i = 0; i < panel.getChildCount(); ++i) {
        if (panel.getChild(i)->isKindOf(ControlNode::kTypeId))
            controls.push_back(panel.getChild(i));
    }
    return controls;
}

CRect inset(const CRect& rect, float margin) {
    return CRect(rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin);
}

bool inside(const CRect& rect, const CRect& frame) {
    return rect.left >= frame.left && rect.top >= frame.top && rect.right <= frame.right &&
           rect.bottom <= frame.bottom;
}

float area(const CRect& rect) {
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

class MachinePanelLayoutTest : public level_layout::LevelLayoutFixture {
protected:
    // Every machine's panel of each act's last level, all bought, each handed to check with
    // its machine and its name; the panel and its controls shown.
    template <typename Check>
    void forEveryPanel(Check check) {
        for (int32_t act = 0; act < GLevelNumbering::kActCount; ++act) {
            const int32_t index = GLevelNumbering::levelAt(act, GLevelNumbering::placesIn(act));
            GGameLevelScene* level = harness->loadLevel(index, 0);
            ASSERT_NE(level, nullptr) << index;
            busy_room::buyEverything(*harness, index);
            harness->advance(2);
            for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
                const ControlNode* root = location->getTemplateRoot();
                BaseNode* panel = root != nullptr ? root->findChild(named("Buttons"), 1) : nullptr;
                if (!location->isVisible() || panel == nullptr)
                    continue;
                panel->setVisible(true);
                for (uint32_t i = 0; i < panel->getChildCount(); ++i) {
                    if (panel->getChild(i)->isKindOf(ControlNode::kTypeId))
                        panel->getChild(i)->setVisible(true);
                }
                check(*level, *location, *panel,
                      "level " + std::to_string(index) + ", " + nameOf(*location) + " (" +
                          location->getTemplateName().toString().c_str() + ")");
            }
        }
    }
};

// A panel's frame is the machine's largest picture, not of the panel, that holds the middle of
// what the panel shows; a panel of controls alone (the super pad's arrows) has none.
TEST_F(MachinePanelLayoutTest, EveryPanelKeepsItsTextsAndControlsInsideItsFrame) {
    int32_t framed = 0;
    forEveryPanel([&](GGameLevelScene& level, GLocationNode& machine, BaseNode& panel,
                      const std::string& where) {
        CRect controls(1e9f, 1e9f, -1e9f, -1e9f);
        std::vector<DrawnRect> shown;
        const DrawnRect* frame = nullptr;
        const std::vector<DrawnRect> drawn = drawnRects(machine, level);
        for (const DrawnRect& entry : drawn) {
            if (!panel.isAncestorOf(entry.node))
                continue;
            shown.push_back(entry);
            controls.left = std::min(controls.left, entry.rect.left);
            controls.top = std::min(controls.top, entry.rect.top);
            controls.right = std::max(controls.right, entry.rect.right);
            controls.bottom = std::max(controls.bottom, entry.rect.bottom);
        }
        const float middleX = (controls.left + controls.right) / 2;
        const float middleY = (controls.top + controls.bottom) / 2;
        for (const DrawnRect& entry : drawn) {
            const CRect& r = entry.rect;
            if (!panel.isAncestorOf(entry.node) && !entry.text && r.left <= middleX &&
                middleX <= r.right && r.top <= middleY && middleY <= r.bottom &&
                (frame == nullptr || area(r) > area(frame->rect)))
                frame = &entry;
        }
        if (frame == nullptr)
            return;
        ++framed;
        for (const DrawnRect& entry : shown) {
            EXPECT_TRUE(
                inside(entry.rect, inset(frame->rect, entry.text ? kTextMargin : kButtonMargin)))
                << where << ": " << pathOf(*entry.node, &machine) << " at " << describe(entry.rect)
                << " leaves its frame " << pathOf(*frame->node, &machine) << " at "
                << describe(frame->rect);
        }
    });
    EXPECT_GT(framed, 0);
}

// Each pair of a panel's controls whose pictures are of one size (a picture of another size
// is told by its shape).
TEST_F(MachinePanelLayoutTest, EveryChoiceOfAPanelDiffersFromTheOthersAtAGlance) {
    std::set<std::string> compared;
    forEveryPanel([&](GGameLevelScene&, GLocationNode&, BaseNode& panel, const std::string& where) {
        const std::vector<const BaseNode*> controls = controlsOf(panel);
        for (size_t i = 0; i < controls.size(); ++i) {
            const Picture one = pictureOf(*controls[i]);
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Picture two = pictureOf(*controls[j]);
                if (one.pixels.empty() || one.width != two.width || one.height != two.height)
                    continue;
                compared.insert(where);
                EXPECT_GE(glanceDifference(one, two), kGlanceDifference)
                    << where << ": " << nameOf(*controls[i]) << " and " << nameOf(*controls[j]);
            }
        }
    });
    EXPECT_FALSE(compared.empty());
}

} // namespace machine_panel
