/*
 * Lets the developer mode edit walk-grid regions over the level. OnKeyUp cycles m_editorMode
 * through 0, 1 and 2 and saves on F2. editRegion turns mouse events into a selected location and a
 * paint or erase drag. paintRegionCell stores each touched cell as an entry keyed by its column
 * and row offset from the cell of the location's own position. While the editor is on,
 * collectDrawables adds the scene as one more drawable, so render draws the grid in modes 1 and 2
 * and the selected region in mode 2, in window coordinates through overlayVertex and drawOverlay.
 */
#include <cstdlib>

#include "engine/core/Matrix4.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/RenderMaterial.h"
#include "engine/video/VertexTypes.h"
#include "game/config/GameServices.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// The developer mode's walk-grid editor: F1 shows the grid, then the region of a location
// picked with the middle button, painted with the left button and erased with the right; F2
// writes the grid file.

namespace {

constexpr uint32_t kKeyF1 = 112;
constexpr uint32_t kKeyF2 = 113;
constexpr float kOverlayDepth = -100;
constexpr uint32_t kGridColor = 0xFF00FF00;
constexpr uint32_t kRegionColor = 0x00FF0000;
// Offsets are signed bytes: a cell further out would wrap onto another one.
constexpr int32_t kMaxRegionOffset = 127;
// Bits 8-23 of a region entry: the cell's offsets.
constexpr uint32_t kOffsetBits = 0x00FFFF00;

// Shared by both overlays: unlit and flat, with no depth writes, and a transparent material that
// takes its alpha from the vertices, so a region cell's weight sets how strongly it shows.
RenderMaterial overlayMaterial() {
    RenderMaterial material;
    material.type = MATERIAL_TRANS_VERTEX_ALPHA;
    material.layerCount = 1;
    material.smoothShading = false;
    material.lighting = false;
    material.depthWrite = false;
    material.depthTest = 0;
    return material;
}

} // namespace

int32_t GGameLevelScene::getEditorMode() const {
    return m_editorMode;
}

GLocationNode* GGameLevelScene::getEditorLocation() const {
    return m_editorLocation.get();
}

bool GGameLevelScene::OnKeyUp(CEventInputKeyUp& event) {
    if (SceneNode::OnKeyUp(event))
        return true;
    if (!developerMode)
        return false;
    if (event.getVirtualKey() == kKeyF1) {
        // F1 steps through off, grid, and grid with region, then back to off; going back to off
        // also drops the selected location.
        m_editorMode = (m_editorMode + 1) % 3;
        // A key press in the middle of a drag ends the stroke, so later mouse moves don't paint.
        m_editorPaint = 0;
        if (m_editorMode == 0)
            m_editorLocation = nullptr;
    } else if (event.getVirtualKey() == kKeyF2 && m_editorMode != 0) {
        // F2 saves only while the editor is showing something.
        saveWalkGrid();
    }
    // Returns false even when it handled a key.
    return false;
}

// None of these consumes the event, which still reaches the children.
void GGameLevelScene::editRegion(const CEventInputMousePosition& event) {
    // Converted once for all cases, though only the paint cases use it.
    const CVector3d point = toLevel(event.getX(), event.getY());
    switch (event.getTypeId()) {
    case CEventInputMouseMiddleDown::Id:
        // The middle button replaces the selection with whatever location is under the pointer.
        m_editorLocation = CRefPointer<GLocationNode>::share(locationAt(event));
        break;
    case CEventInputMouseLeftDown::Id:
    case CEventInputMouseRightDown::Id:
        // Without a selected location the buttons do nothing and no drag starts.
        if (!m_editorLocation)
            break;
        // 1 paints and 2 erases; that mode then carries through the mouse moves until a button
        // comes up.
        m_editorPaint = event.getTypeId() == CEventInputMouseLeftDown::Id ? 1 : 2;
        // 255 is the full weight; 0 asks paintRegionCell to remove the cell.
        paintRegionCell(point, m_editorPaint == 1 ? 255 : 0);
        break;
    case CEventInputMouseMove::Id:
        if (m_editorLocation && m_editorPaint != 0)
            paintRegionCell(point, m_editorPaint == 1 ? 255 : 0);
        break;
    case CEventInputMouseLeftUp::Id:
    case CEventInputMouseRightUp::Id:
        // Releasing either button ends either kind of drag.
        m_editorPaint = 0;
        break;
    default:
        break;
    }
}

void GGameLevelScene::paintRegionCell(const CVector3d& point, uint8_t weight) {
    GLocationNode* location = m_editorLocation.get();
    // Without a grid there are no cells to paint.
    if (location == nullptr || location->getTemplateName() == CNameId() ||
        m_walkGrid.getCellSize() <= 0)
        return;
    const CVector3d& at = location->getPosition();
    // Offsets are taken from the cell under the location's position, so the region moves with the
    // location. Example: a location in column 10, row 4 and the pointer in column 8, row 5 give
    // the offset -2, 1.
    const WalkGridCell origin = m_walkGrid.cellAt(CVector2d(at.x, at.y));
    const WalkGridCell cell = m_walkGrid.cellAt(CVector2d(point.x, point.y));
    const int32_t column = cell.column - origin.column;
    const int32_t row = cell.row - origin.row;
    // Cells beyond the range are ignored without any notice.
    if (std::abs(column) > kMaxRegionOffset || std::abs(row) > kMaxRegionOffset)
        return;
    // The key holds the offsets with a zero weight, so masking an entry with kOffsetBits compares
    // it to the key whatever its weight. drawRegionOverlay reads the column back from bits 16-23
    // and the row from bits 8-15.
    const uint32_t key = WalkGrid::makeRegionEntry(column, row, 0);
    WalkGrid::Region& region = m_walkGrid.getRegion(location->getTemplateName());
    for (uint32_t i = 0; i < region.size(); ++i) {
        if ((region[i] & kOffsetBits) != key)
            continue;
        // A repainted cell keeps its single entry and only takes the new weight, and erasing
        // removes it; because the scan stops at the first match, this code never adds a second
        // entry for an offset.
        if (weight != 0)
            region[i] = key | weight;
        else
            region.eraseAtUnordered(i);
        return;
    }
    // Erasing a cell that has no entry changes nothing.
    if (weight != 0)
        region.append(key | weight);
}

// Drawing

void GGameLevelScene::collectDrawables(RenderList& list) {
    // Children are collected first; while the editor is on, the scene then adds itself at
    // kOverlayDepth so that render runs for the overlays.
    SceneNode::collectDrawables(list);
    // A clipped level is one entry already, which draws the overlays too.
    if (isVisible() && !isChildrenClipped() && m_editorMode != 0)
        list.append({this, kOverlayDepth, 0});
}

void GGameLevelScene::render(IRenderDriver* driver, const CRect* clip) {
    SceneNode::render(driver, clip);
    // Nothing is drawn for a grid whose cell size is not positive.
    if (driver == nullptr || m_editorMode == 0 || m_walkGrid.getCellSize() <= 0)
        return;
    drawGridOverlay(*driver);
    if (m_editorMode == 2)
        drawRegionOverlay(*driver);
}

// The level's point as the window shows it, where the overlays are drawn under the identity.
CVertex GGameLevelScene::overlayVertex(float x, float y, CColor color) const {
    CVector3d point(x, y, 0);
    getAbsoluteMatrix().transformPoint(point);
    return {{point.x, point.y, 0}, color, {0, 0}};
}

void GGameLevelScene::drawOverlay(IRenderDriver& driver, const CArray<CVertex>& vertices,
                                  uint32_t primitiveType, uint32_t primitiveCount) {
    // Pending quads are flushed before the driver's matrix and material change.
    flushQuadBatch(driver);
    // The identity matrix is used because overlayVertex has already carried each point through the
    // scene's absolute matrix.
    driver.setMatrix(TRANSFORM_WORLD, CMatrix4::identity());
    driver.applyMaterial(overlayMaterial());
    driver.setRenderStates2D();
    driver.drawPrimitives(vertices.data(), vertices.size(), nullptr, primitiveCount,
                          VERTEX_TYPE_STANDARD, INDEX_TYPE_16_BIT, primitiveType);
}

void GGameLevelScene::drawGridOverlay(IRenderDriver& driver) {
    const float size = float(m_walkGrid.getCellSize());
    const CVector3d& bounds = getBounds();
    const CColor green(kGridColor);
    CArray<CVertex> vertices;
    // One horizontal line for each row boundary across the width of the bounds, then one vertical
    // line for each column boundary. Example: 3 rows and 4 columns give 4 + 5 lines, which is 18
    // vertices.
    for (int32_t row = 0; row <= m_walkGrid.getRows(); ++row) {
        vertices.append(overlayVertex(0, float(row) * size, green));
        vertices.append(overlayVertex(bounds.x, float(row) * size, green));
    }
    for (int32_t column = 0; column <= m_walkGrid.getColumns(); ++column) {
        vertices.append(overlayVertex(float(column) * size, 0, green));
        vertices.append(overlayVertex(float(column) * size, bounds.y, green));
    }
    // Each line takes two vertices, so the primitive count is half the vertex count.
    if (vertices.size() > 2)
        drawOverlay(driver, vertices, PRIMITIVE_LINES, vertices.size() / 2);
}

// Every cell of the region, a single one too: the first cell painted shows at once.
void GGameLevelScene::drawRegionOverlay(IRenderDriver& driver) {
    const GLocationNode* location = m_editorLocation.get();
    if (location == nullptr || location->getTemplateName() == CNameId())
        return;
    const float size = float(m_walkGrid.getCellSize());
    const CVector3d& at = location->getPosition();
    // Recomputed every frame from the location's current cell, the same way paintRegionCell does
    // it.
    const WalkGridCell origin = m_walkGrid.cellAt(CVector2d(at.x, at.y));
    CArray<CVertex> vertices;
    for (uint32_t entry : m_walkGrid.getRegion(location->getTemplateName())) {
        // The int8_t cast recovers the signed offset: a column of -1 is stored as 0xFF in bits
        // 16-23 and reads back as -1.
        const float left = float(origin.column + int8_t(entry >> 16)) * size;
        const float top = float(origin.row + int8_t(entry >> 8)) * size;
        // The entry's low byte, its weight, becomes the colour's top byte, so a weight of 255
        // draws the cell at full strength.
        const CColor red(kRegionColor | (entry & 0xFF) << 24);
        const CVertex corners[4] = {
            overlayVertex(left, top, red), overlayVertex(left + size, top, red),
            overlayVertex(left + size, top + size, red), overlayVertex(left, top + size, red)};
        // Each cell is two triangles, over corners 0-1-2 and 0-2-3.
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            vertices.append(corners[corner]);
    }
    // Each cell takes six vertices and each triangle three.
    if (vertices.size() >= 6)
        drawOverlay(driver, vertices, PRIMITIVE_TRIANGLES, vertices.size() / 3);
}
