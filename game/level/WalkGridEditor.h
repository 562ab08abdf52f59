#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/Color.h"
#include "engine/core/RefPointer.h"
#include "engine/core/Vector3d.h"
#include "engine/video/VertexTypes.h"

class CEventInputMousePosition;
class GGameLevelScene;
class GLocationNode;
class IRenderDriver;

enum class WalkGridEditorMode : int32_t {
    Off,
    // The grid is shown.
    Grid,
    // The grid and the region of the picked location, which the mouse paints.
    Region,
};

// The developer mode's walk-grid editor of one level: F1 cycles its modes, F2 writes the grid
// (in either mode that shows it). In the region mode the middle button picks a location, whose
// template's region the left button paints and the right erases. The level hands it the keys,
// the mouse and the drawing while it is on; meanwhile the mouse picks no client up.
class GWalkGridEditor {
public:
    // Made and ended where the location's class is known whole.
    explicit GWalkGridEditor(GGameLevelScene& level);
    ~GWalkGridEditor();

    WalkGridEditorMode getMode() const { return m_mode; }
    bool isOn() const { return m_mode != WalkGridEditorMode::Off; }
    GLocationNode* getLocation() const { return m_location.get(); }

    // A key released in the developer mode.
    void onKeyUp(uint32_t virtualKey);
    // A mouse event over the level; none is consumed, all still reach the level's children.
    void onMouse(const CEventInputMousePosition& event);
    // Gives the cell of the point (in the level's frame) the weight in the region of the picked
    // location's template; 0 takes the cell out. Nothing without a grid, or for a cell more than
    // 127 cells from the location's own.
    void paintCell(const CVector3d& point, uint8_t weight);
    // The overlays, over the level as the window shows it.
    void draw(IRenderDriver& driver) const;

private:
    enum class Brush { None, Paint, Erase };

    uint8_t brushWeight() const { return m_brush == Brush::Paint ? 255 : 0; }
    CVertex overlayVertex(float x, float y, CColor color) const;
    static void drawOverlay(IRenderDriver& driver, const CArray<CVertex>& vertices,
                            uint32_t primitiveType, uint32_t primitiveCount);
    void drawGrid(IRenderDriver& driver) const;
    void drawRegion(IRenderDriver& driver) const;

    GGameLevelScene& m_level;
    WalkGridEditorMode m_mode = WalkGridEditorMode::Off;
    CRefPointer<GLocationNode> m_location;
    Brush m_brush = Brush::None;
};
