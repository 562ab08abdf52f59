/*
 * Turns rendering into a text log that tests can compare: a driver that records scissor changes
 * and draw calls, and a node that records when it renders and queues one quad. Both hold the
 * caller's DrawLog by reference, so the log must outlive them. Because entries are appended in the
 * order calls arrive, the log shows the order in which the engine rendered nodes and flushed
 * batches.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/BaseNode.h"
#include "headless/video/RecordingRenderDriver.h"
#include "tests/scene/SceneTestNodes.h"

// What reached the driver, in order: scissor changes, draws and the nodes that drew.
using DrawLog = std::vector<std::string>;

class ScissorDriver : public RecordingRenderDriver {
public:
    explicit ScissorDriver(DrawLog& log) : m_log(log) {}

    void setScissorRect(const CPixelRect& rect) override {
        // Written as left, top, right, bottom; a rect of 0, 0, 100 and 50 logs "scissor
        // 0,0,100,50".
        m_log.push_back("scissor " + std::to_string(rect.left) + "," + std::to_string(rect.top) +
                        "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    }
    void enableScissor(bool on) override { m_log.push_back(on ? "scissor on" : "scissor off"); }
    void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                        uint32_t primitiveCount, uint32_t vertexType, uint32_t indexType,
                        uint32_t primitiveType) override {
        // The base driver is called first so that its own recording is kept; this override only
        // adds a line.
        RecordingRenderDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount,
                                              vertexType, indexType, primitiveType);
        // Counts two primitives per quad, so a batch of 6 primitives logs "draw 3 quads".
        m_log.push_back("draw " + std::to_string(primitiveCount / 2) + " quads");
    }

private:
    // Not owned; the log must outlive the driver.
    DrawLog& m_log;
};

// Draws itself: adds its own entry with its key before its children's, and one quad.
class DrawingNode : public LoggingNode {
public:
    DrawingNode(const char* name, BaseNode* parent, float depth, uint32_t key, DrawLog& log)
        : LoggingNode(name, parent), m_key(key), m_log(log) {
        // Only the z of the position is set from the depth, so depth sorting is the only thing
        // that orders these nodes.
        setPosition({0, 0, depth});
    }

    void collectDrawables(RenderList& list) override { collectOwnAndChildDrawables(list, m_key); }

    void render(IRenderDriver* driver, const CRect*) override {
        // Logged when the node renders, which comes before the batched draw. Several "render"
        // lines can therefore precede a single "draw N quads" line.
        m_log.push_back(std::string("render ") + getName().toString().c_str());
        const CVector2d corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Queues a unit square with the same corners for position and texture coordinates. The
        // batcher, not this call, issues the draw.
        driver->getQuadBatcher()->addQuad(&m_material, corners, corners, 0, CColor(0xFFFFFFFFu));
    }

private:
    uint32_t m_key;
    DrawLog& m_log;
    // Its address is handed to the batcher, so the node must stay alive until the batch is drawn.
    RenderMaterial m_material;
};
