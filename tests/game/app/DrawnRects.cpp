/*
 * Finds the screen rectangles that a scene's nodes really cover, for layout checks in tests.
 * drawnRects first refreshes absolute transforms and colors, then collects and sorts drawables the
 * way rendering does, and walks that list. A node that clips its children is not recorded itself:
 * its children are walked again with the clip narrowed. Sprites shrink to their texels above an
 * alpha threshold, frames with a clear middle give four edge strips, and text gives its glyph box.
 * Each rectangle then goes into the coordinates of the given space. The remaining helpers measure
 * overlap and overflow and format rectangles and node paths for failure messages.
 */
#include "tests/game/app/DrawnRects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NineGridSpriteNode.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TextNode.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/image/SoftwareImage.h"
#include "engine/video/textures/AtlasTexture.h"
#include "engine/video/textures/ImageTexture.h"

namespace {

// Pixels fainter than this are a picture's soft edge or glow, not what a player sees of it.
constexpr uint32_t kSeenAlpha = 48;

// A box of texels that includes left and top but excludes right and bottom; operator< orders it
// field by field so it can be part of a map key.
struct TexelBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool operator<(const TexelBox& other) const {
        return std::tie(left, top, right, bottom) <
               std::tie(other.left, other.top, other.right, other.bottom);
    }
};

// count must be at least 1, since corners[0] seeds the rectangle.
CRect boundsOf(const CVector3d* corners, int count) {
    CRect rect(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (int i = 1; i < count; ++i) {
        rect.left = std::min(rect.left, corners[i].x);
        rect.top = std::min(rect.top, corners[i].y);
        rect.right = std::max(rect.right, corners[i].x);
        rect.bottom = std::max(rect.bottom, corners[i].y);
    }
    return rect;
}

// A rotated node gives the axis-aligned box around its four transformed corners.
CRect throughMatrix(const BaseNode& node, float left, float top, float right, float bottom) {
    CVector3d corners[4] = {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}};
    for (CVector3d& corner : corners)
        node.getAbsoluteMatrix().transformPoint(corner);
    return boundsOf(corners, 4);
}

// The window shows the space fitted to its size: a rectangle of the window goes back to the
// space's own coordinates.
CRect intoSpace(const CRect& rect, const BaseNode& space) {
    CMatrix4 inverse;
    // With a singular matrix there is no way back, and the rectangle is returned as it is.
    if (!space.getAbsoluteMatrix().getInverse(inverse))
        return rect;
    // Only two opposite corners are mapped; boundsOf reorders them, so a flipped axis still gives
    // left <= right.
    CVector3d corners[2] = {{rect.left, rect.top, 0}, {rect.right, rect.bottom, 0}};
    for (CVector3d& corner : corners)
        inverse.transformPoint(corner);
    return boundsOf(corners, 2);
}

// The box of the seen texels inside the box of the page, or one with left >= right when all
// are faint. Pages are told apart by their serial, which no later page takes again.
TexelBox seenTexels(const CImageTexture& page, const CSoftwareImage& pixels, const TexelBox& box) {
    // The cache is static and lasts for the whole test program; a page's serial together with the
    // box identifies a result.
    static std::map<std::pair<uint32_t, TexelBox>, TexelBox> found;
    const auto key = std::make_pair(page.getSerial(), box);
    const auto known = found.find(key);
    if (known != found.end())
        return known->second;
    // The box starts inverted, so the first seen texel sets every edge. If no texel is seen, left
    // >= right marks the result as empty.
    TexelBox seen{box.right, box.bottom, box.left, box.top};
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) {
            // For example, with a box of 0,0 to 4,4 where only texel (2,1) has alpha above 48, the
            // result is 2,1 to 3,2.
            if (pixels.pixelAt(x, y).getAlpha() <= kSeenAlpha)
                continue;
            seen.left = std::min(seen.left, x);
            seen.top = std::min(seen.top, y);
            // The +1 keeps right and bottom exclusive.
            seen.right = std::max(seen.right, x + 1);
            seen.bottom = std::max(seen.bottom, y + 1);
        }
    }
    found[key] = seen;
    return seen;
}

// Gives null when the image, its page, its driver texture or its CPU-side copy is missing.
const CSoftwareImage* pixelsOf(const CAtlasTexture* image) {
    const CImageTexture* page = image != nullptr ? image->getPage() : nullptr;
    const IDriverTexture* texture = page != nullptr ? page->getTexture() : nullptr;
    return texture != nullptr ? texture->getSourceImage() : nullptr;
}

// The quad's corners 0, 1 and 3 span it; a texel point maps linearly along them.
bool spriteRect(const SpriteNode& sprite, CRect& rect) {
    const CQuadRecord& quad = sprite.getQuad();
    CVector3d corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = quad.vertices[i].position;
    rect = boundsOf(corners, 4);
    const CAtlasTexture* image = sprite.getImage();
    const CSoftwareImage* pixels = pixelsOf(image);
    // Without pixels to read, the sprite counts as covering its whole quad.
    if (pixels == nullptr)
        return true;
    // A non-null pixels value means the image, page and texture all exist, so these dereferences
    // follow from that check.
    const IDriverTexture* texture = image->getPage()->getTexture();
    const float width = float(texture->getSize().width);
    const float height = float(texture->getSize().height);
    const CVector2d& t0 = quad.vertices[0].texCoord;
    const CVector2d& t1 = quad.vertices[1].texCoord;
    const CVector2d& t3 = quad.vertices[3].texCoord;
    const CRect& frame = image->getRect();
    // Texture coordinates run from 0 to 1 and are scaled to texels; for example, u = 0.25 on a
    // 512-wide page gives 128.
    const TexelBox box{int32_t(std::lround(std::min(t0.x, t1.x) * width)),
                       int32_t(std::lround(std::min(t0.y, t3.y) * height)),
                       int32_t(std::lround(std::max(t0.x, t1.x) * width)),
                       int32_t(std::lround(std::max(t0.y, t3.y) * height))};
    // A tiled or cropped image shows other texels than its frame's: its quad stands.
    if (box.left < std::lround(frame.left * width) - 1 ||
        box.right > std::lround(frame.right * width) + 1 || box.right <= box.left ||
        box.bottom <= box.top)
        return true;
    const TexelBox seen = seenTexels(*image->getPage(), *pixels, box);
    // A sprite that is faint everywhere returns false, and collect records nothing for it.
    if (seen.right <= seen.left || seen.bottom <= seen.top)
        return false;
    // Inverts the texture mapping: s is the fraction from t0 toward t1 and t is the fraction from
    // t0 toward t3, so u = t0.x * width lands on corner 0.
    const auto along = [&](float u, float v) {
        const float s = (u / width - t0.x) / (t1.x - t0.x);
        const float t = (v / height - t0.y) / (t3.y - t0.y);
        const CVector3d& p0 = corners[0];
        return CVector3d(p0.x + s * (corners[1].x - p0.x) + t * (corners[3].x - p0.x),
                         p0.y + s * (corners[1].y - p0.y) + t * (corners[3].y - p0.y), 0);
    };
    const CVector3d seenCorners[4] = {
        along(float(seen.left), float(seen.top)), along(float(seen.right), float(seen.top)),
        along(float(seen.right), float(seen.bottom)), along(float(seen.left), float(seen.bottom))};
    rect = boundsOf(seenCorners, 4);
    return true;
}

// A frame whose middle is (nearly) transparent draws its four edges only; any other grid
// covers its bounds.
std::vector<CRect> gridRects(const NineGridSpriteNode& grid) {
    const CVector3d& bounds = grid.getBounds();
    const CVector2d& first = grid.getTopLeftDelta();
    const CVector2d& last = grid.getBottomRightDelta();
    const CAtlasTexture* image = grid.getImage();
    const CSoftwareImage* pixels = pixelsOf(image);
    if (pixels != nullptr) {
        const IDriverTexture& texture = *image->getPage()->getTexture();
        const float width = float(texture.getSize().width);
        const float height = float(texture.getSize().height);
        const CRect& frame = image->getRect();
        // The middle cell is the frame in texels, shrunk by the top-left and bottom-right deltas.
        const TexelBox middle{int32_t(std::lround(frame.left * width + first.x)),
                              int32_t(std::lround(frame.top * height + first.y)),
                              int32_t(std::lround(frame.right * width - last.x)),
                              int32_t(std::lround(frame.bottom * height - last.y))};
        // An empty middle counts as fully faint, so it also yields four edges.
        const TexelBox seen = middle.right > middle.left && middle.bottom > middle.top
                                  ? seenTexels(*image->getPage(), *pixels, middle)
                                  : TexelBox{0, 0, 0, 0};
        if (seen.right <= seen.left || seen.bottom <= seen.top) {
            // Top and bottom strips span the full width, and the side strips fill only the height
            // between them, so no corner is listed twice.
            return {throughMatrix(grid, 0, 0, bounds.x, first.y),
                    throughMatrix(grid, 0, bounds.y - last.y, bounds.x, bounds.y),
                    throughMatrix(grid, 0, first.y, first.x, bounds.y - last.y),
                    throughMatrix(grid, bounds.x - last.x, first.y, bounds.x, bounds.y - last.y)};
        }
    }
    // Reached when there are no pixels or when the middle is visible.
    return {throughMatrix(grid, 0, 0, bounds.x, bounds.y)};
}

// The box of the glyphs of one line, or of all with no line given; false when there are none.
bool textRect(const TextNode& text, CRect& rect, int64_t line = -1) {
    // The box starts inverted so that right < left shows no glyphs matched.
    CRect local(1e9f, 1e9f, -1e9f, -1e9f);
    for (const TextGlyphQuad& glyph : text.getGlyphQuads()) {
        // A negative line takes glyphs of every line.
        if (line >= 0 && glyph.line != uint32_t(line))
            continue;
        for (const CVertex& vertex : glyph.quad.vertices) {
            local.left = std::min(local.left, vertex.position.x);
            local.top = std::min(local.top, vertex.position.y);
            local.right = std::max(local.right, vertex.position.x);
            local.bottom = std::max(local.bottom, vertex.position.y);
        }
    }
    if (local.right < local.left)
        return false;
    // Half a pixel frames each glyph for filtering.
    rect = throughMatrix(text, local.left + 0.5f, local.top + 0.5f, local.right - 0.5f,
                         local.bottom - 0.5f);
    return true;
}

// The result can be empty or inverted; callers check its size.
CRect clipped(const CRect& rect, const CRect& clip) {
    return CRect(std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                 std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom));
}

void collect(const RenderList& list, const CRect* clip, std::vector<DrawnRect>& found);

// A node that clips its children is one entry of the pass: its children are looked at here.
void collectClipped(BaseNode& node, const CRect* outerClip, std::vector<DrawnRect>& found) {
    // The clip is the node's own bounds, narrowed by any clip from outside.
    const CRect own = throughMatrix(node, 0, 0, node.getBounds().x, node.getBounds().y);
    const CRect clip = outerClip != nullptr ? clipped(own, *outerClip) : own;
    RenderList list;
    // A control's template root is collected alongside the children, and sortRenderList orders
    // them all together.
    if (node.isKindOf(ControlNode::kTypeId)) {
        if (ControlNode* root = static_cast<ControlNode&>(node).getTemplateRoot())
            root->collectDrawables(list);
    }
    for (uint32_t i = 0; i < node.getChildCount(); ++i)
        node.getChild(i)->collectDrawables(list);
    sortRenderList(list);
    collect(list, &clip, found);
}

void collect(const RenderList& list, const CRect* clip, std::vector<DrawnRect>& found) {
    for (const Drawable& entry : list) {
        BaseNode& node = *entry.node;
        if (node.isChildrenClipped()) {
            collectClipped(node, clip, found);
            continue;
        }
        std::vector<CRect> rects(1);
        bool text = false;
        if (node.isKindOf(SpriteNode::kTypeId)) {
            if (!spriteRect(static_cast<const SpriteNode&>(node), rects[0]))
                continue;
        } else if (node.isKindOf(TextNode::kTypeId)) {
            text = true;
            if (!textRect(static_cast<const TextNode&>(node), rects[0]))
                continue;
        } else if (node.isKindOf(NineGridSpriteNode::kTypeId)) {
            rects = gridRects(static_cast<const NineGridSpriteNode&>(node));
        } else {
            rects[0] = throughMatrix(node, 0, 0, node.getBounds().x, node.getBounds().y);
        }
        // rect is a copy, so clipping it leaves rects untouched.
        for (CRect rect : rects) {
            if (clip != nullptr)
                rect = clipped(rect, *clip);
            // Rectangles with nothing left after clipping are dropped.
            if (rect.right > rect.left && rect.bottom > rect.top)
                found.push_back({&node, rect, text});
        }
    }
}

} // namespace

std::vector<DrawnRect> drawnRects(BaseNode& root) {
    return drawnRects(root, root);
}

std::vector<DrawnRect> drawnRects(BaseNode& root, const BaseNode& space) {
    // Absolute matrices must be current before any corners are transformed.
    root.updateAbsoluteTransform();
    root.updateAbsoluteColor();
    RenderList list;
    root.collectDrawables(list);
    sortRenderList(list);
    std::vector<DrawnRect> found;
    // At the top level there is no clip.
    collect(list, nullptr, found);
    for (DrawnRect& drawn : found)
        drawn.rect = intoSpace(drawn.rect, space);
    return found;
}

std::vector<CRect> lineRects(const TextNode& text, const BaseNode& space) {
    uint32_t lines = 0;
    // The number of lines is the highest line index plus one; a line with no glyphs adds no
    // rectangle.
    for (const TextGlyphQuad& glyph : text.getGlyphQuads())
        lines = std::max(lines, glyph.line + 1);
    std::vector<CRect> found;
    for (uint32_t line = 0; line < lines; ++line) {
        CRect rect;
        if (textRect(text, rect, line))
            found.push_back(intoSpace(rect, space));
    }
    return found;
}

CRect boundsRect(const BaseNode& node, const BaseNode& space) {
    return intoSpace(throughMatrix(node, 0, 0, node.getBounds().x, node.getBounds().y), space);
}

// Gives 0 when the rectangles do not meet horizontally.
float overlapWidth(const CRect& a, const CRect& b) {
    return std::max(0.0f, std::min(a.right, b.right) - std::max(a.left, b.left));
}

float overlapHeight(const CRect& a, const CRect& b) {
    return std::max(0.0f, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

// The largest distance past any screen edge; for example, a rect from -5,0 to 810,600 on an
// 800x600 screen gives 10.
float pastScreen(const CRect& rect, float width, float height) {
    return std::max({0.0f, -rect.left, -rect.top, rect.right - width, rect.bottom - height});
}

// Rounds each coordinate to the nearest integer and prints "left,top right,bottom".
std::string describe(const CRect& rect) {
    return std::to_string(std::lround(rect.left)) + "," + std::to_string(std::lround(rect.top)) +
           " " + std::to_string(std::lround(rect.right)) + "," +
           std::to_string(std::lround(rect.bottom));
}

// Joins names upward with "/" and stops below root, so root's own name is left out. When node is
// root, the path is just its name; with a null root, it goes up to the topmost ancestor.
std::string pathOf(const BaseNode& node, const BaseNode* root) {
    std::string path = node.getName().toString().c_str();
    for (const BaseNode* parent = node.getParent();
         &node != root && parent != nullptr && parent != root; parent = parent->getParent())
        path = std::string(parent->getName().toString().c_str()) + "/" + path;
    return path;
}
