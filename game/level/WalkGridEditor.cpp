/*
 * Drives the walk-grid editor from the keys, the mouse and the level's drawing. onKeyUp cycles the
 * mode and saves the grid; onMouse turns the middle, left and right buttons into picking a
 * location and painting or erasing cells through paintCell. A region entry packs the cell's column
 * and row offsets from the location's own cell with a weight in the low byte, and drawRegion
 * decodes the same layout. Both overlays are built in window coordinates and drawn under an
 * identity world matrix after the level's batched quads are flushed.
 */
#include "game/level/WalkGridEditor.h"

#include <cstdlib>

#include "engine/core/Matrix4.h"
#include "engine/platform/InputEvents.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/QuadBatcher.h"
#include "engine/video/RenderMaterial.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

namespace {

// Virtual-key codes of F1 and F2.
constexpr uint32_t kKeyF1 = 112;
constexpr uint32_t kKeyF2 = 113;
// Opaque green for grid lines; the region's red has zero alpha here because each cell's weight
// supplies its alpha byte.
constexpr uint32_t kGridColor = 0xFF00FF00;
constexpr uint32_t kRegionColor = 0x00FF0000;
// Offsets are signed bytes: a cell further out would wrap onto another one.
constexpr int32_t kMaxRegionOffset = 127;
// Bits 8-23 of a region entry: the cell's offsets.
constexpr uint32_t kOffsetBits = 0x00FFFF00;

// Vertex-alpha blending without depth or lighting, so the overlays lie over the level whatever its
// depth.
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

GWalkGridEditor::GWalkGridEditor(GGameLevelScene& level) : m_level(level) {}

GWalkGridEditor::~GWalkGridEditor() = default;

void GWalkGridEditor::onKeyUp(uint32_t virtualKey) {
    if (virtualKey == kKeyF1) {
        // Off, Grid, Region, then Off again. The brush is reset so a stroke held across the switch
        // stops painting.
        m_mode = WalkGridEditorMode((int32_t(m_mode) + 1) % 3);
        m_brush = Brush::None;
        if (m_mode == WalkGridEditorMode::Off)
            m_location = nullptr;
    } else if (virtualKey == kKeyF2 && isOn()) {
        m_level.saveWalkGrid();
    }
}

void GWalkGridEditor::onMouse(const CEventInputMousePosition& event) {
    if (m_mode != WalkGridEditorMode::Region)
        return;
    // Converted before the switch, so every painting case works in the level's frame.
    const CVector3d point = m_level.toLevel(event.getX(), event.getY());
    switch (event.getTypeId()) {
    case CEventInputMouseMiddleDown::Id:
        // Picking replaces the previous location with whatever locationAt finds under the pointer.
        m_location = CRefPointer<GLocationNode>::share(m_level.locationAt(event));
        break;
    case CEventInputMouseLeftDown::Id:
    case CEventInputMouseRightDown::Id:
        if (!m_location)
            break;
        // The cell under a press is painted at once, so a click without moving still paints it;
        // left uses weight 255, right erases with 0.
        m_brush = event.getTypeId() == CEventInputMouseLeftDown::Id ? Brush::Paint : Brush::Erase;
        paintCell(point, brushWeight());
        break;
    case CEventInputMouseMove::Id:
        // Each move event while a button is held paints the cell it lands in.
        if (m_location && m_brush != Brush::None)
            paintCell(point, brushWeight());
        break;
    case CEventInputMouseLeftUp::Id:
    case CEventInputMouseRightUp::Id:
        m_brush = Brush::None;
        break;
    default:
        break;
    }
}

void GWalkGridEditor::paintCell(const CVector3d& point, uint8_t weight) {
    GLocationNode* location = m_location.get();
    WalkGrid& grid = m_level.getWalkGrid();
    // Without a grid there are no cells to paint.
    if (location == nullptr || location->getTemplateName() == CNameId() || grid.getCellSize() <= 0)
        return;
    const CVector3d& at = location->getPosition();
    const WalkGridCell origin = grid.cellAt(CVector2d(at.x, at.y));
    const WalkGridCell cell = grid.cellAt(CVector2d(point.x, point.y));
    // Offsets are relative to the location's own cell: a location in column 10, row 4 and a point
    // in column 12, row 3 give column 2, row -1.
    const int32_t column = cell.column - origin.column;
    const int32_t row = cell.row - origin.row;
    if (std::abs(column) > kMaxRegionOffset || std::abs(row) > kMaxRegionOffset)
        return;
    // With weight 0 the entry holds only the offsets, so it is compared against each entry's
    // offset bits to find the cell.
    const uint32_t key = WalkGrid::makeRegionEntry(column, row, 0);
    // The region belongs to the template, so every location of that template shares what is
    // painted here.
    WalkGrid::Region& region = grid.getRegion(location->getTemplateName());
    for (uint32_t i = 0; i < region.size(); ++i) {
        if ((region[i] & kOffsetBits) != key)
            continue;
        // An existing cell takes the new weight or, with weight 0, is removed; the unordered erase
        // does not keep the entries' order.
        if (weight != 0)
            region[i] = key | weight;
        else
            region.eraseAtUnordered(i);
        return;
    }
    // Erasing a cell that is not in the region changes nothing.
    if (weight != 0)
        region.append(key | weight);
}

// Drawing

void GWalkGridEditor::draw(IRenderDriver& driver) const {
    if (!isOn() || m_level.getWalkGrid().getCellSize() <= 0)
        return;
    drawGrid(driver);
    if (m_mode == WalkGridEditorMode::Region)
        drawRegion(driver);
}

// The level's point as the window shows it, where the overlays are drawn under the identity.
CVertex GWalkGridEditor::overlayVertex(float x, float y, CColor color) const {
    CVector3d point(x, y, 0);
    // The level's absolute matrix takes the point to window coordinates, with z 0, to match the
    // identity world matrix drawOverlay sets.
    m_level.getAbsoluteMatrix().transformPoint(point);
    return {{point.x, point.y, 0}, color, {0, 0}};
}

void GWalkGridEditor::drawOverlay(IRenderDriver& driver, const CArray<CVertex>& vertices,
                                  uint32_t primitiveType, uint32_t primitiveCount) {
    // What the level's own drawing batched goes first, under its own matrix.
    if (CQuadBatcher* batcher = driver.getQuadBatcher())
        batcher->flush();
    // After the flush, the identity matrix and overlay material affect only the overlay vertices.
    driver.setMatrix(TRANSFORM_WORLD, CMatrix4::identity());
    driver.applyMaterial(overlayMaterial());
    driver.setRenderStates2D();
    // A plain list without indices: primitiveCount lines or triangles read straight from the
    // vertices.
    driver.drawPrimitives(vertices.data(), vertices.size(), nullptr, primitiveCount,
                          VERTEX_TYPE_STANDARD, INDEX_TYPE_16_BIT, primitiveType);
}

void GWalkGridEditor::drawGrid(IRenderDriver& driver) const {
    const WalkGrid& grid = m_level.getWalkGrid();
    const float size = float(grid.getCellSize());
    const CVector3d& bounds = m_level.getBounds();
    const CColor green(kGridColor);
    CArray<CVertex> vertices;
    // rows + 1 horizontal lines across the level's width and columns + 1 vertical ones down its
    // height, two vertices each; 3 rows and 2 columns give 7 lines from 14 vertices.
    for (int32_t row = 0; row <= grid.getRows(); ++row) {
        vertices.append(overlayVertex(0, float(row) * size, green));
        vertices.append(overlayVertex(bounds.x, float(row) * size, green));
    }
    for (int32_t column = 0; column <= grid.getColumns(); ++column) {
        vertices.append(overlayVertex(float(column) * size, 0, green));
        vertices.append(overlayVertex(float(column) * size, bounds.y, green));
    }
    if (vertices.size() > 2)
        drawOverlay(driver, vertices, PRIMITIVE_LINES, vertices.size() / 2);
}

// Every cell of the region, a single one too: the first cell painted shows at once.
void GWalkGridEditor::drawRegion(IRenderDriver& driver) const {
    const GLocationNode* location = m_location.get();
    if (location == nullptr || location->getTemplateName() == CNameId())
        return;
    WalkGrid& grid = m_level.getWalkGrid();
    const float size = float(grid.getCellSize());
    const CVector3d& at = location->getPosition();
    const WalkGridCell origin = grid.cellAt(CVector2d(at.x, at.y));
    CArray<CVertex> vertices;
    for (uint32_t entry : grid.getRegion(location->getTemplateName())) {
        // Bits 16-23 hold the column offset and bits 8-15 the row, each read as a signed byte, so
        // 0xFF gives -1.
        const float left = float(origin.column + int8_t(entry >> 16)) * size;
        const float top = float(origin.row + int8_t(entry >> 8)) * size;
        // The weight in the low byte becomes the alpha, so a cell painted at 255 shows fully
        // opaque red.
        const CColor red(kRegionColor | (entry & 0xFF) << 24);
        const CVertex corners[4] = {
            overlayVertex(left, top, red), overlayVertex(left + size, top, red),
            overlayVertex(left + size, top + size, red), overlayVertex(left, top + size, red)};
        // Each cell is two triangles, corners 0-1-2 and 0-2-3 of its square.
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            vertices.append(corners[corner]);
    }
    if (vertices.size() >= 6)
        drawOverlay(driver, vertices, PRIMITIVE_TRIANGLES, vertices.size() / 3);
}
