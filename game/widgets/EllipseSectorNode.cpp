/*
 * Draws a pie sector as a triangle fan that is rebuilt at every render. buildFan fits the ellipse
 * to the node's bounds scaled by the absolute matrix and steps from Angle1 to Angle2 by 360 /
 * MaxVerticesCount, reading rim points from sinTable. collectDrawables adds a render-list entry,
 * and render flushes pending quads, sets an identity world matrix and draws the fan. Both the
 * property table and loadProperties set the count through setMaxVerticesCount.
 */
#include "game/widgets/EllipseSectorNode.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/Properties.h"
#include "engine/core/Utf.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/video/IRenderDriver.h"

namespace {

// Degrees of any size, truncated, into 0 to 359.
int32_t tableIndex(float degrees) {
    // The cast truncates toward zero and % keeps the dividend's sign, so negatives are shifted up:
    // -90.5 becomes -90, then 270.
    const int64_t whole = int64_t(degrees);
    const int64_t remainder = whole % 360;
    return int32_t(remainder < 0 ? remainder + 360 : remainder);
}

// Centre and half axes in screen pixels.
struct Ellipse {
    float cx;
    float cy;
    float hw;
    float hh;
};

CVertex rimPoint(const Ellipse& ellipse, float degrees, CColor color) {
    const int32_t i = tableIndex(degrees);
    const float sine = sinTable[i];
    // The entry 90 degrees further on serves as the cosine.
    const float cosine = sinTable[(i + 90) % 360];
    // y is subtracted, so angle 0 is the top point (cx, cy - hh) and 90 is the right point (cx +
    // hw, cy): clockwise with y pointing down.
    return {{ellipse.cx + sine * ellipse.hw, ellipse.cy - cosine * ellipse.hh, 0}, color, {0, 0}};
}

} // namespace

GEllipseSectorNode::GEllipseSectorNode(const CContentKey& key, BaseNode* parent,
                                       SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // A flat 2D material: vertex colour and alpha, no lighting, no depth test or write.
    m_material.type = MATERIAL_TRANS_VERTEX_ALPHA;
    m_material.layerCount = 1;
    m_material.smoothShading = false;
    m_material.lighting = false;
    m_material.depthWrite = false;
    m_material.depthTest = 0;
}

const PropertyTable& GEllipseSectorNode::classPropertyTable() {
    static const PropertyTable table = extendPropertyTable(
        BaseNode::classPropertyTable(),
        {
            fieldProperty<&GEllipseSectorNode::m_fillColor>("FillColor"),
            fieldProperty<&GEllipseSectorNode::m_angle1>("Angle1"),
            fieldProperty<&GEllipseSectorNode::m_angle2>("Angle2"),
            accessorProperty<&GEllipseSectorNode::getMaxVerticesCount,
                             &GEllipseSectorNode::setMaxVerticesCount>("MaxVerticesCount"),
        });
    return table;
}

void GEllipseSectorNode::setMaxVerticesCount(int32_t count) {
    if (count < 1) {
        // Without a positive count the rim would never end.
        CLogger::instance()->log(CStringW(u"GEllipseSectorNode \"") +
                                     utf8ToUtf16(getName().toString().c_str()) +
                                     CStringW(u"\": MaxVerticesCount below 1 refused"),
                                 CLogger::LevelWarning);
        return;
    }
    m_maxVerticesCount = std::min(count, kMaxVerticesCount);
}

// Drawing

void GEllipseSectorNode::buildFan() {
    m_vertices.truncate(0);
    const CMatrix4& matrix = getAbsoluteMatrix();
    const CVector3d scale = matrix.getScale();
    const CVector3d& bounds = getBounds();
    // Example: bounds of 100 by 50 at scale 2 give half axes 100 and 50; with the origin (10, 20)
    // from matrix entries 12 and 13, the centre is (110, 70).
    Ellipse ellipse{0, 0, bounds.x * scale.x * 0.5f, bounds.y * scale.y * 0.5f};
    ellipse.cx = matrix[12] + ellipse.hw;
    ellipse.cy = matrix[13] + ellipse.hh;
    const CColor color = m_fillColor.modulate(getAbsoluteColor());
    // The hub of the fan comes first.
    m_vertices.append({{ellipse.cx, ellipse.cy, 0}, color, {0, 0}});
    // One turn at most, whatever the angles: a wider sector covers the same ellipse, and far
    // from 0 a float angle stops advancing by the step.
    const float end = float(std::min<int64_t>(m_angle2, int64_t(m_angle1) + 360));
    // Example: with 32 points a turn from 0 to 360, rim points fall at 0, 11.25 … 348.75, then the
    // end point at 360. k caps the loop at count + 1 points. With Angle2 at or below Angle1, only
    // the hub and the end point are added.
    const float step = 360.0f / float(m_maxVerticesCount);
    float a = float(m_angle1);
    for (int32_t k = 0; k <= m_maxVerticesCount && end > a; ++k, a += step)
        m_vertices.append(rimPoint(ellipse, a, color));
    m_vertices.append(rimPoint(ellipse, end, color));
}

void GEllipseSectorNode::collectDrawables(RenderList& list) {
    // A node that is not to be drawn adds nothing, not even its children.
    if (!prepareToDraw())
        return;
    // Drawn apart from the quad batch, so there is no texture run to join: key 0.
    if (getAbsoluteColor().getAlpha() != 0)
        list.append({this, getAbsoluteMatrix()[14], 0});
    collectChildDrawables(list);
}

void GEllipseSectorNode::render(IRenderDriver* driver, const CRect*) {
    if (driver == nullptr)
        return;
    buildFan();
    const uint32_t count = m_vertices.size();
    // An empty sector leaves only the hub and the end point, two vertices, and draws nothing.
    if (count < 3)
        return;
    // Sprites drawn before come first.
    flushQuadBatch(*driver);
    // The fan's vertices are already in screen coordinates.
    driver->setMatrix(TRANSFORM_WORLD, CMatrix4::identity());
    driver->applyMaterial(m_material);
    driver->setRenderStates2D();
    // A fan of n vertices makes n - 2 triangles.
    driver->drawPrimitives(m_vertices.data(), count, nullptr, count - 2, VERTEX_TYPE_STANDARD,
                           INDEX_TYPE_16_BIT, PRIMITIVE_TRIANGLE_FAN);
}

// Copying and properties

void GEllipseSectorNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    BaseNode::cloneMembers(source, sceneManager);
    if (!source.isKindOf(kTypeId))
        return;
    const auto& sector = static_cast<const GEllipseSectorNode&>(source);
    m_fillColor = sector.m_fillColor;
    m_angle1 = sector.m_angle1;
    m_angle2 = sector.m_angle2;
    // Loaded scenes are copies of the cached file: without this a file's count never shows.
    m_maxVerticesCount = sector.m_maxVerticesCount;
}

void GEllipseSectorNode::saveProperties(CProperties& properties) const {
    BaseNode::saveProperties(properties);
    // Only values that differ from the member defaults are written.
    if (m_fillColor.value != 0xFFFFFFFFu)
        properties.addColor("FillColor", m_fillColor);
    if (m_angle1 != 0)
        properties.addInt("Angle1", m_angle1);
    if (m_angle2 != 360)
        properties.addInt("Angle2", m_angle2);
    if (m_maxVerticesCount != 32)
        properties.addInt("MaxVerticesCount", m_maxVerticesCount);
}

void GEllipseSectorNode::loadProperties(const CProperties& properties) {
    BaseNode::loadProperties(properties);
    loadPropertyIfPresent(properties, "FillColor", m_fillColor);
    loadPropertyIfPresent(properties, "Angle1", m_angle1);
    loadPropertyIfPresent(properties, "Angle2", m_angle2);
    int32_t count = 0;
    // Goes through the setter, so a file's count below 1 is refused and a larger one is capped.
    if (loadPropertyIfPresent(properties, "MaxVerticesCount", count))
        setMaxVerticesCount(count);
}
