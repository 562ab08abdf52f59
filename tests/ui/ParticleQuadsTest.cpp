/*
 * Tests the free functions that turn particles into textured quads. sizeParticleGeometry must run
 * first: it gives a buffer four vertices and six 16-bit indices per particle and sets how many
 * triangles are drawn. refreshParticleTextureCoordinates rewrites the corner texture coordinates
 * from a frame. writeParticleQuads then sets each quad's corners from the particle's position,
 * size and angle, and its colour from the particle and a tint. Small helpers make a frame and a
 * particle and read corners back.
 */
#include "engine/ui/ParticleQuads.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RefPointer.h"

namespace {

// A 20 x 10 pixel frame in the top right quarter of its texture.
ParticleFrame quarterFrame() {
    ParticleFrame frame;
    frame.left = 0.5f;
    frame.top = 0;
    frame.right = 1;
    frame.bottom = 0.5f;
    frame.width = 20;
    frame.height = 10;
    return frame;
}

// Size 1 and full white, so a case changes position, scale or colour only through the fields it
// sets.
Particle particleAtPoint(float x, float y) {
    Particle p{};
    p.x = x;
    p.y = y;
    p.size = 1;
    p.r = p.g = p.b = p.a = 1;
    return p;
}

// Returns eight floats, x then y for each of the quad's four vertices in order; quad k owns
// vertices 4k to 4k+3.
std::vector<float> corners(CGeometryBuffer& geometry, uint32_t quad) {
    std::vector<float> xy;
    for (uint32_t v = 4 * quad; v < 4 * quad + 4; ++v) {
        xy.push_back(geometry.vertices()[v].position.x);
        xy.push_back(geometry.vertices()[v].position.y);
    }
    return xy;
}

TEST(ParticleQuadsTest, TheGeometryGrowsToOneQuadPerParticleAndNeverShrinks) {
    CRefPointer<CGeometryBuffer> geometry(new CGeometryBuffer());
    const ParticleFrame frame = quarterFrame();
    // Ten particles give 40 vertices, 60 indices and 20 triangles, two per quad.
    ASSERT_TRUE(sizeParticleGeometry(*geometry, 10, frame));
    EXPECT_EQ(geometry->getVertexCount(), 40u);
    EXPECT_EQ(geometry->getIndexCount(), 60u);
    EXPECT_EQ(geometry->primitiveCount, 20u);
    for (uint32_t k = 0; k < 10; ++k) {
        // Each quad's six indices make two triangles that share its first and third corners: q,
        // q+1, q+2 and q, q+2, q+3.
        const uint16_t* six = geometry->getIndices() + 6 * k;
        const uint16_t q = uint16_t(4 * k);
        EXPECT_EQ(std::vector<uint16_t>(six, six + 6),
                  (std::vector<uint16_t>{q, uint16_t(q + 1), uint16_t(q + 2), q, uint16_t(q + 2),
                                         uint16_t(q + 3)}))
            << k;
        const CVertex* quad = geometry->vertices() + 4 * k;
        // Corner order is top left, top right, bottom right, bottom left, each taking the matching
        // frame edges.
        EXPECT_EQ(quad[0].texCoord, CVector2d(0.5f, 0));
        EXPECT_EQ(quad[1].texCoord, CVector2d(1, 0));
        EXPECT_EQ(quad[2].texCoord, CVector2d(1, 0.5f));
        EXPECT_EQ(quad[3].texCoord, CVector2d(0.5f, 0.5f));
    }

    // Shrinking to six keeps all 40 vertices and 60 indices; only the triangle count drops, to 12,
    // so quads 6 to 9 stay held but are not drawn.
    ASSERT_TRUE(sizeParticleGeometry(*geometry, 6, frame));
    EXPECT_EQ(geometry->getVertexCount(), 40u);
    EXPECT_EQ(geometry->getIndexCount(), 60u);
    EXPECT_EQ(geometry->primitiveCount, 12u);

    ParticleFrame whole = frame;
    whole.left = 0;
    whole.bottom = 1;
    // The refresh also rewrites held quads that are not in use: vertices 38 and 39 belong to quad
    // 9.
    refreshParticleTextureCoordinates(*geometry, whole);
    EXPECT_EQ(geometry->vertices()[38].texCoord, CVector2d(1, 1));
    EXPECT_EQ(geometry->vertices()[39].texCoord, CVector2d(0, 1));
}

TEST(ParticleQuadsTest, MoreParticlesThanSixteenBitIndicesReachDrawOnlyTheQuadsHeld) {
    CRefPointer<CGeometryBuffer> geometry(new CGeometryBuffer());
    ASSERT_TRUE(sizeParticleGeometry(*geometry, 100, quarterFrame()));
    // 16384 quads would need vertex 65536, which a 16-bit index cannot hold, so the call fails and
    // the 100-quad geometry stays as it was.
    EXPECT_FALSE(sizeParticleGeometry(*geometry, 16384, quarterFrame()));
    EXPECT_EQ(geometry->getVertexCount(), 400u);
    EXPECT_EQ(geometry->primitiveCount, 200u);
    // 16383 quads is the largest that fits: 65532 vertices, the last index being 4 * 16382 + 3 =
    // 65531.
    EXPECT_TRUE(sizeParticleGeometry(*geometry, 16383, quarterFrame()));
    EXPECT_EQ(geometry->getVertexCount(), 65532u);
    EXPECT_EQ(geometry->getIndices()[6 * 16382 + 5], 65531);
}

TEST(ParticleQuadsTest, QuadsAreScaledAndTurnedByWholeDegreesTowardZero) {
    struct Case {
        float angle;
        float size;
        std::vector<float> xy;
    };
    // Around the centre (100, 50) the 20 x 10 frame spans 90 to 110 and 45 to 55. -0.9 truncates
    // to 0 degrees, so nothing turns. Size 0.5 halves both half extents to 5 and 2.5. 90.7 turns
    // by 90. -270 lands on the same quarter turn. NaN leaves the quad unturned.
    const Case cases[] = {
        {0, 1, {90, 45, 110, 45, 110, 55, 90, 55}},
        {-0.9f, 1, {90, 45, 110, 45, 110, 55, 90, 55}},
        {0, 0.5f, {95, 47.5f, 105, 47.5f, 105, 52.5f, 95, 52.5f}},
        // A quarter turn: the corners move clockwise on screen (y grows downward).
        {90.7f, 1, {105, 40, 105, 60, 95, 60, 95, 40}},
        {-270, 1, {105, 40, 105, 60, 95, 60, 95, 40}},
        {NAN, 1, {90, 45, 110, 45, 110, 55, 90, 55}},
        // Past what an int holds: 5965248 whole turns.
        {2147489280.0f, 1, {90, 45, 110, 45, 110, 55, 90, 55}},
        {-2147489280.0f, 1, {90, 45, 110, 45, 110, 55, 90, 55}},
    };
    for (const Case& c : cases) {
        CArray<Particle> particles;
        Particle p = particleAtPoint(100, 50);
        p.angle = c.angle;
        p.size = c.size;
        particles.append(p);
        CRefPointer<CGeometryBuffer> geometry(new CGeometryBuffer());
        sizeParticleGeometry(*geometry, 1, quarterFrame());
        writeParticleQuads(*geometry, particles, quarterFrame(), CColor(0xFFFFFFFF));
        const std::vector<float> xy = corners(*geometry, 0);
        ASSERT_EQ(xy.size(), c.xy.size());
        // The tolerance absorbs the rounding of sine and cosine at a quarter turn.
        for (size_t i = 0; i < xy.size(); ++i)
            EXPECT_NEAR(xy[i], c.xy[i], 1e-4) << c.angle << " corner value " << i;
    }
}

TEST(ParticleQuadsTest, TheTurnIsTheWholeDegreeBelow) {
    CArray<Particle> particles;
    Particle p = particleAtPoint(0, 0);
    p.angle = 359.9f;
    particles.append(p);
    p.angle = 359;
    particles.append(p);
    CRefPointer<CGeometryBuffer> geometry(new CGeometryBuffer());
    sizeParticleGeometry(*geometry, 2, quarterFrame());
    writeParticleQuads(*geometry, particles, quarterFrame(), CColor(0xFFFFFFFF));
    // 359.9 drops to 359, so both quads must match corner for corner.
    EXPECT_EQ(corners(*geometry, 0), corners(*geometry, 1));
}

TEST(ParticleQuadsTest, ColoursSaturateAndTakeTheTint) {
    struct Case {
        CColorf colour;
        uint32_t tint;
        uint32_t argb;
    };
    // Colour channels scale to 0 to 255 and are cut, not rounded: 0.5 gives 0x7F, not 0x80. A full
    // white particle with tint 0x80FF8000 comes out as the tint itself.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFFFFFF, 0xFFFF7F00},
        // A channel drifted past 1 (or below 0) stays full (or empty) instead of wrapping.
        {{1.2f, 1, -0.1f, 1.5f}, 0xFFFFFFFF, 0xFFFFFF00},
        {{1, 1, 1, 1}, 0x80FF8000, 0x80FF8000},
    };
    for (const Case& c : cases) {
        CArray<Particle> particles;
        Particle p = particleAtPoint(0, 0);
        p.r = c.colour.r;
        p.g = c.colour.g;
        p.b = c.colour.b;
        p.a = c.colour.a;
        particles.append(p);
        CRefPointer<CGeometryBuffer> geometry(new CGeometryBuffer());
        sizeParticleGeometry(*geometry, 1, quarterFrame());
        writeParticleQuads(*geometry, particles, quarterFrame(), CColor(c.tint));
        for (uint32_t v = 0; v < 4; ++v)
            EXPECT_EQ(geometry->vertices()[v].color.value, c.argb) << std::hex << c.argb;
    }
}

} // namespace
