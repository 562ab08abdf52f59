/*
 * Draws an atlas image as one textured quad inside a node's bounds, and hit-tests points against
 * that quad and the image's alpha. Setters store a mode and rebuild the quad. computeSpans lays
 * out each axis with layoutAxis, giving the quad's edges in the node's space and the texture
 * coordinates at those edges. updateQuad then turns these into four world-space vertices. hitTest
 * uses the same spans: it maps a point back through the inverse of the node's matrix to a texture
 * coordinate and then to a texel. The vertices hold world positions and the absolute colour, so
 * transform and colour updates rewrite them.
 */
#include "engine/scene/SpriteNode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Properties.h"
#include "engine/scene/NodeClipPlanes.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/image/SoftwareImage.h"

namespace {

// Pixels whose alpha is at most this are not hit.
constexpr uint32_t kHitAlphaThreshold = 20;

// One axis of the layout, as computeSpans fills it in; mode is one of the node's stretch
// constants.
struct AxisLayout {
    int32_t mode;
    // The node's bounds on this axis.
    float extent;
    // The image's margins before and after it, and its pivot.
    float before;
    float after;
    float pivot;
    // The texture's size on this axis, and whether it repeats.
    float textureSize;
    bool repeats;
};

// Gives the low and high edge of the drawn image on one axis, and the texture coordinates at those
// edges. The inputs are the texture rectangle's edges as fractions of the texture. The image
// starts at its before margin less the pivot. It ends after its own size, or at the extent less
// the after margin when stretched to the bounds. Example: a whole repeating 64-texel texture
// stretched over 200 units gets texHigh 200 / 64 = 3.125, so it repeats 3.125 times.
template <typename Span>
Span layoutAxis(const AxisLayout& axis, float texLow, float texHigh) {
    // The rectangle's size in texels: 0.25 to 0.75 of a 128-texel texture gives 64.
    const float imageSize = (texHigh - texLow) * axis.textureSize;
    Span span{axis.before - axis.pivot, 0, texLow, texHigh};
    if (axis.mode == SpriteNode::STRETCH_TO_BOUNDS) {
        span.high = axis.extent - axis.after;
        // A whole repeating texture is tiled across the bounds at its own size.
        if (axis.repeats && texLow == 0 && texHigh == 1 && imageSize > 0)
            span.texHigh = axis.extent / imageSize;
        return span;
    }
    // Without stretching to the bounds, the image keeps its texel size, one unit per texel.
    span.high = span.low + imageSize;
    // Cropping cuts the span to 0 through extent and moves each texture coordinate in step.
    // Example: low -10, image 100, texture 0 to 1 and extent 80. texLow becomes 0.1 and low
    // becomes 0; high 90 becomes 80, with texHigh 0.9.
    if (axis.mode == SpriteNode::STRETCH_CROP && imageSize > 0) {
        const float texSpan = texHigh - texLow;
        if (span.low < 0) {
            span.texLow = texLow - texSpan * (span.low / imageSize);
            span.low = 0;
        }
        if (axis.extent < span.high) {
            span.texHigh = texHigh + texSpan * ((axis.extent - span.high) / imageSize);
            span.high = axis.extent;
        }
    }
    return span;
}

// The texture coordinate drawn at the coordinate of the node's space; false off the span.
template <typename Span>
bool textureCoordinateAt(const Span& span, float coordinate, bool flip, float& texCoord) {
    // The coordinate's place between the span's edges, as a fraction. A span of zero width gives a
    // NaN or infinite fraction, which the test below rejects.
    const float t = (coordinate - span.low) / (span.high - span.low);
    if (!(t >= 0 && t < 1))
        return false;
    // A mirrored axis reads the texture from its high edge back.
    texCoord = flip ? span.texHigh - t * (span.texHigh - span.texLow)
                    : span.texLow + t * (span.texHigh - span.texLow);
    return true;
}

// The texel column or row at a texture coordinate, held within the image's own texels; beyond
// them a repeating texture starts again.
int32_t texelAt(float texCoord, bool repeats, float texLow, float texHigh, float textureSize) {
    // With repetition, a coordinate past the rectangle wraps around the texture's full size: 2.5
    // on a 64-texel texture is 160, then 32. The result is then capped at the rectangle's last
    // texel and raised to its first; the second test also catches NaN.
    float texel = texCoord * textureSize;
    if (repeats && texCoord > texHigh)
        texel = std::fmod(texel, textureSize);
    texel = std::min(texel, texHigh * textureSize - 1);
    if (!(texel >= texLow * textureSize))
        texel = texLow * textureSize;
    return int32_t(texel);
}

} // namespace

// The quad keeps a pointer to the image's own material, so wrap and blend changes made through
// m_image reach it without copying. The vertices start at depth 1 until updateQuad places them.
SpriteNode::SpriteNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    m_quad.material = &m_image.getMaterial();
    for (CVertex& vertex : m_quad.vertices)
        vertex.position.z = 1;
}

// Built once, on the first call, from the base node's table plus this class's accessors. Each
// accessor is bound to its getter and setter under the name used in saved properties.
const PropertyTable& SpriteNode::classPropertyTable() {
    static const PropertyTable table = extendPropertyTable(
        BaseNode::classPropertyTable(),
        {
            accessorProperty<&SpriteNode::getImageStretchX, &SpriteNode::setImageStretchX>(
                "ImageStretchX"),
            accessorProperty<&SpriteNode::getImageStretchY, &SpriteNode::setImageStretchY>(
                "ImageStretchY"),
            accessorProperty<&SpriteNode::getImagePivotPoint, &SpriteNode::setImagePivotPoint>(
                "ImagePivotPoint"),
            accessorProperty<&SpriteNode::getWrapType, &SpriteNode::setWrapType>("WrapType"),
            accessorProperty<&SpriteNode::getFlipX, &SpriteNode::setFlipX>("FlipX"),
            accessorProperty<&SpriteNode::getFlipY, &SpriteNode::setFlipY>("FlipY"),
            accessorProperty<&SpriteNode::getBlendType, &SpriteNode::setBlendType>("BlendType"),
            accessorProperty<&SpriteNode::getImage, &SpriteNode::setImage>("AtlasTexture"),
        });
    return table;
}

// Every layout input's setter rebuilds the quad at once, so the quad always matches the current
// settings.
void SpriteNode::setImage(CAtlasTexture* image) {
    m_image.set(image);
    updateQuad();
}

void SpriteNode::setImageStretchX(int32_t mode) {
    m_stretchX = mode;
    updateQuad();
}

void SpriteNode::setImageStretchY(int32_t mode) {
    m_stretchY = mode;
    updateQuad();
}

// The pivot moves the quad, but it is not rebuilt here. Marking the transform dirty leads to
// updateAbsoluteTransform, which rebuilds the quad through updateQuad.
void SpriteNode::setImagePivotPoint(const CVector2d& pivot) {
    m_imagePivot = pivot;
    markTransformDirty();
}

// Values outside 0 to 4 are ignored. Wrap type 0 is the one that computeSpans and hitTest treat as
// repeating.
void SpriteNode::setWrapType(int32_t wrap) {
    if (wrap >= 0 && wrap <= 4)
        m_image.getMaterial().layers[0].wrapMode = uint8_t(wrap);
}

// Any value but 1 is stored as 0; 1 selects the additive material type.
void SpriteNode::setBlendType(int32_t blend) {
    m_blendType = blend == 1 ? 1 : 0;
    m_image.getMaterial().type = m_blendType == 1 ? MATERIAL_TRANS_ALPHACH_VERTEXALPHA_ADD
                                                  : MATERIAL_TRANS_ALPHACH_VERTEXALPHA;
}

// Drawing

bool SpriteNode::computeSpans(Span& x, Span& y) const {
    // With no driver texture there is no layout: updateQuad then keeps its old vertices and
    // hitTest reports no hit. When a texture is present, the image pointer is taken to be set.
    const IDriverTexture* texture = m_image.getDriverTexture();
    if (texture == nullptr)
        return false;
    const CPixelSize size = texture->getSize();
    const CAtlasTexture& image = *m_image.get();
    const CRect& rect = image.getRect();
    const bool repeats = getWrapType() == 0;
    const CVector3d& bounds = getBounds();
    // The rectangle's left and right are the x axis's texture coordinates; its top and bottom are
    // the y axis's.
    x = layoutAxis<Span>({m_stretchX, bounds.x, image.getBefore().x, image.getAfter().x,
                          m_imagePivot.x, float(size.width), repeats},
                         rect.left, rect.right);
    y = layoutAxis<Span>({m_stretchY, bounds.y, image.getBefore().y, image.getAfter().y,
                          m_imagePivot.y, float(size.height), repeats},
                         rect.top, rect.bottom);
    return true;
}

void SpriteNode::updateQuad() {
    Span x;
    Span y;
    if (!computeSpans(x, y))
        return;
    // A mode that fits the bounds to the image takes the span's size as the new bound on that
    // axis; layoutAxis leaves such a span at the image's own size.
    if (m_stretchX == STRETCH_BOUNDS_TO_IMAGE || m_stretchY == STRETCH_BOUNDS_TO_IMAGE) {
        CVector3d bounds = getBounds();
        if (m_stretchX == STRETCH_BOUNDS_TO_IMAGE)
            bounds.x = x.high - x.low;
        if (m_stretchY == STRETCH_BOUNDS_TO_IMAGE)
            bounds.y = y.high - y.low;
        // Only a change marks the transform dirty, or every update would ask for the next.
        if (!(bounds == getBounds()))
            setBounds(bounds);
    }
    // The vertices are stored in world space, so the quad has to be rebuilt whenever the absolute
    // matrix changes.
    const CMatrix4& matrix = getAbsoluteMatrix();
    // The corners go round the quad starting at low x, low y, which is the order the triangle fan
    // in render draws.
    const float xs[4] = {x.low, x.high, x.high, x.low};
    const float ys[4] = {y.low, y.low, y.high, y.high};
    // Mirroring swaps the texture's edges, not the corners.
    float uLeft = x.texLow;
    float uRight = x.texHigh;
    float vTop = y.texLow;
    float vBottom = y.texHigh;
    if (m_flipX)
        std::swap(uLeft, uRight);
    if (m_flipY)
        std::swap(vTop, vBottom);
    const float us[4] = {uLeft, uRight, uRight, uLeft};
    const float vs[4] = {vTop, vTop, vBottom, vBottom};
    for (int corner = 0; corner < 4; ++corner) {
        CVertex& vertex = m_quad.vertices[corner];
        vertex.position = nodePointToWorld(matrix, xs[corner], ys[corner], 1);
        vertex.texCoord = CVector2d(us[corner], vs[corner]);
    }
}

void SpriteNode::updateAbsoluteTransform() {
    // The base update comes first, so that updateQuad reads the new absolute matrix.
    BaseNode::updateAbsoluteTransform();
    updateQuad();
}

// Colour lives in the vertices, so each new absolute colour is copied to all four.
void SpriteNode::updateAbsoluteColor() {
    BaseNode::updateAbsoluteColor();
    for (CVertex& vertex : m_quad.vertices)
        vertex.color = getAbsoluteColor();
}

void SpriteNode::collectDrawables(RenderList& list) {
    // A node that won't draw takes its children with it. A sprite with no texture, or with fully
    // transparent colour, still lets its children draw.
    if (!prepareToDraw())
        return;
    if (m_image.getDriverTexture() != nullptr && getAbsoluteColor().getAlpha() != 0)
        list.append({this, getAbsoluteMatrix()[14], m_image.getSortKey()});
    collectChildDrawables(list);
}

void SpriteNode::render(IRenderDriver* driver, const CRect* clip) {
    if (driver == nullptr)
        return;
    // Quads batched before this one are drawn first, so the drawing order holds when this sprite
    // draws straight through the driver.
    flushQuadBatch(*driver);
    if (clip != nullptr) {
        // The vertices are already in world space, so the world matrix is reset before the clip
        // planes are set from the clip rectangle.
        driver->setMatrix(TRANSFORM_WORLD, CMatrix4::identity());
        enableNodeClipPlanes(*driver, *clip);
    }
    driver->applyMaterial(m_image.getMaterial());
    // Four vertices with no index buffer, drawn as a fan of two triangles.
    driver->drawPrimitives(m_quad.vertices, 4, nullptr, 2, VERTEX_TYPE_STANDARD, INDEX_TYPE_16_BIT,
                           PRIMITIVE_TRIANGLE_FAN);
    if (clip != nullptr)
        disableNodeClipPlanes(*driver);
}

// Hit testing

bool SpriteNode::hitTest(const CVector3d& point) {
    Span x;
    Span y;
    // A tint at or under the threshold makes the whole sprite unhittable.
    if (!isVisible() || !canBeHit() || getTintColor().getAlpha() <= kHitAlphaThreshold ||
        !computeSpans(x, y))
        return false;
    CVector3d local = point;
    CMatrix4 inverse;
    // A matrix with no inverse leaves the point as given.
    if (getAbsoluteMatrix().getInverse(inverse))
        inverse.transformPoint(local);
    float u = 0;
    float v = 0;
    // The hit area is the quad as drawn, whatever the pivot, stretch and mirroring.
    if (!textureCoordinateAt(x, local.x, m_flipX, u) ||
        !textureCoordinateAt(y, local.y, m_flipY, v))
        return false;
    const IDriverTexture& texture = *m_image.getDriverTexture();
    const CSoftwareImage* pixels = texture.getSourceImage();
    // Without a CPU copy of the pixels, every point on the quad counts as a hit.
    if (pixels == nullptr)
        return true;
    const CPixelSize size = texture.getSize();
    const CRect& rect = m_image.get()->getRect();
    const bool repeats = getWrapType() == 0;
    const int32_t column = texelAt(u, repeats, rect.left, rect.right, float(size.width));
    const int32_t row = texelAt(v, repeats, rect.top, rect.bottom, float(size.height));
    return pixels->pixelAt(column, row).getAlpha() > kHitAlphaThreshold;
}

// Properties

void SpriteNode::saveProperties(CProperties& properties) const {
    // Values compared against here are left out. Loading keeps whatever the node already has for
    // any property that is absent.
    BaseNode::saveProperties(properties);
    // The bounds keep the image's size by themselves.
    if (m_stretchX != STRETCH_NONE && m_stretchX != STRETCH_BOUNDS_TO_IMAGE)
        properties.addInt("ImageStretchX", m_stretchX);
    if (m_stretchY != STRETCH_NONE && m_stretchY != STRETCH_BOUNDS_TO_IMAGE)
        properties.addInt("ImageStretchY", m_stretchY);
    if (m_imagePivot.x != 0 || m_imagePivot.y != 0)
        properties.addVector2d("ImagePivotPoint", m_imagePivot);
    // Wrap type 1 is not written; any other value, 0 included, is.
    if (getWrapType() != 1)
        properties.addInt("WrapType", getWrapType());
    if (m_flipX)
        properties.addBool("FlipX", true);
    if (m_flipY)
        properties.addBool("FlipY", true);
    if (m_blendType != 0)
        properties.addInt("BlendType", m_blendType);
    if (m_image.get() != nullptr)
        properties.addAtlasTexture("AtlasTexture", m_image.get());
}

// Each present value goes through its setter, so the quad is rebuilt as values arrive. FlipX and
// FlipY are read straight into the fields. They take effect at the next updateQuad, such as the
// one setImage runs when an image is present.
void SpriteNode::loadProperties(const CProperties& properties) {
    BaseNode::loadProperties(properties);
    int32_t number = 0;
    if (loadPropertyIfPresent(properties, "ImageStretchX", number))
        setImageStretchX(number);
    if (loadPropertyIfPresent(properties, "ImageStretchY", number))
        setImageStretchY(number);
    CVector2d pivot;
    if (loadPropertyIfPresent(properties, "ImagePivotPoint", pivot))
        setImagePivotPoint(pivot);
    if (loadPropertyIfPresent(properties, "WrapType", number))
        setWrapType(number);
    loadPropertyIfPresent(properties, "FlipX", m_flipX);
    loadPropertyIfPresent(properties, "FlipY", m_flipY);
    if (loadPropertyIfPresent(properties, "BlendType", number))
        setBlendType(number);
    CAtlasTexture* image = nullptr;
    if (loadPropertyIfPresent(properties, "AtlasTexture", image))
        setImage(image);
}

// Only a source that is a sprite has these members to copy; any other node gives only the base
// node's copy. The image is set last, so its updateQuad sees every copied setting.
void SpriteNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    BaseNode::cloneMembers(source, sceneManager);
    if (!source.isKindOf(kTypeId))
        return;
    const auto& sprite = static_cast<const SpriteNode&>(source);
    m_stretchX = sprite.m_stretchX;
    m_stretchY = sprite.m_stretchY;
    setWrapType(sprite.getWrapType());
    m_flipX = sprite.m_flipX;
    m_flipY = sprite.m_flipY;
    m_imagePivot = sprite.m_imagePivot;
    setBlendType(sprite.m_blendType);
    setImage(sprite.getImage());
}
