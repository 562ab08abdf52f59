// One tick of a particle system with 10,000 live particles: age and move them, size the
// geometry and rewrite one quad per particle. Ours is the particle system node's own update,
// beside the same job written plainly with the standard library (std::vector, std::erase_if,
// std::sin and std::cos). Allocations per tick are counted over untimed warm ticks.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Color.h"
#include "engine/core/RefPointer.h"
#include "engine/ui/ParticleSystemNode.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/textures/AtlasTexture.h"
#include "engine/video/textures/ImageTexture.h"

namespace {

constexpr uint32_t kParticles = 10000;
constexpr uint32_t kTickMs = 30;
constexpr int kCountedTicks = 10;

// Both benchmarks start from this same set: the fixed seed 28 repeats every position, speed and
// spin exactly from run to run, so the node and the plain system tick identical particles.
std::vector<Particle> startParticles() {
    std::mt19937 random(28);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Particle> particles(kParticles);
    for (Particle& p : particles) {
        // Resets each particle to what Particle{} gives, so fields not set below, such as ax,
        // angularAcceleration, the colour speeds and age, start from that default.
        p = Particle{};
        p.x = unit(random) * 800;
        p.y = unit(random) * 600;
        // With unit in [0, 1), vx lands in [-20, 20) and vy in (-60, 0]; with ay = 30 and a 30 ms
        // tick, vy grows by 0.9 per tick in the plain system.
        p.vx = unit(random) * 40 - 20;
        p.vy = unit(random) * -60;
        p.ay = 30;
        p.angle = unit(random) * 360;
        p.angularVelocity = unit(random) * 90 - 45;
        // Size lands in [0.5, 1.5); at sizeSpeed -0.01 and dt 0.03 the plain tick shrinks it by
        // only 0.0003 per tick.
        p.size = 0.5f + unit(random);
        p.sizeSpeed = -0.01f;
        p.r = p.g = p.b = p.a = 1;
        p.aSpeed = -0.001f;
        // Alive for the whole run.
        p.lifetime = 0xF0000000u;
    }
    return particles;
}

// Width and height are the quad size the plain tick scales by p.size: a particle of size 1 gets
// half-extents of 8 by 8.
ParticleFrame frame() {
    ParticleFrame f;
    f.right = 0.25f;
    f.bottom = 0.25f;
    f.width = 16;
    f.height = 16;
    return f;
}

// A 64 x 64 page that only tells its size: the node reads nothing else of it while updating.
class PageTexture : public IDriverTexture {
public:
    void* mapPixels(bool) override { return nullptr; }
    void unmapPixels() override {}
    // Only the sizes matter here: a quarter of 64 is 16, matching the frame's 16-pixel width and
    // height.
    CPixelSize getSourceSize() const override { return {64, 64}; }
    CPixelSize getSize() const override { return {64, 64}; }
    uint32_t getDriverKind() const override { return 0; }
    int32_t getColorFormat() const override { return 0; }
    uint32_t getPitch() const override { return 0; }
    bool hasMipLevels() const override { return false; }
    void regenerateMipLevels() override {}
    bool isRenderTarget() const override { return false; }
    CSoftwareImage* getSourceImage() const override { return nullptr; }
    void dropSourceImage() override {}
};

// The node with the particles and a frame of a quarter of the page (16 x 16 pixels).
CRefPointer<ParticleSystemNode> particleSystem() {
    CRefPointer<ParticleSystemNode> node(new ParticleSystemNode(CContentKey(), nullptr, nullptr));
    const CRefPointer<IDriverTexture> texture(new PageTexture());
    const CRefPointer<CImageTexture> page(new CImageTexture(CContentKey(), u"", texture.get()));
    const ParticleFrame f = frame();
    node->setTexture(
        CRefPointer<CAtlasTexture>(
            new CAtlasTexture(CContentKey(), page, CRect(f.left, f.top, f.right, f.bottom), {}, {}))
            .get());
    CArray<Particle>& particles = node->getParticles();
    // Sizes the particle array's storage for all 10,000 before the appends below.
    particles.reallocate(kParticles);
    // Copies the same seeded particles the plain system starts with.
    for (const Particle& p : startParticles())
        particles.append(p);
    return node;
}

void reportPerTick(benchmark::State& state, uint64_t allocations) {
    // Items count particle updates: 1,000 iterations report 10,000,000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticles);
    // The counted total covers kCountedTicks ticks, so 30 allocations over 10 ticks report 3 per
    // tick.
    state.counters["allocs/tick"] = double(allocations) / kCountedTicks;
}

void BM_ParticleTickVantor(benchmark::State& state) {
    const CRefPointer<ParticleSystemNode> node = particleSystem();
    // One untimed tick before counting, so whatever the first update allocates is not charged to
    // the counted ticks.
    node->OnUpdate(kTickMs);
    startCountingAllocations();
    for (int i = 0; i < kCountedTicks; ++i)
        node->OnUpdate(kTickMs);
    const uint64_t allocations = stopCountingAllocations();
    for (auto _ : state) {
        node->OnUpdate(kTickMs);
        // Keeps the vertex data observable, so the update cannot be optimised away.
        benchmark::DoNotOptimize(node->getGeometry().getVertices());
    }
    reportPerTick(state, allocations);
}

// The same tick as it is commonly written: erase the dead in order, rebuild the vertex list
// from empty and turn each quad with the library's sine and cosine.
struct PlainParticleSystem {
    std::vector<Particle> particles = startParticles();
    std::vector<CVertex> vertices;
    std::vector<uint16_t> indices;

    // Three passes per tick: age and drop expired particles, integrate the survivors, then rebuild
    // four vertices and six indices per survivor.
    void tick(const ParticleFrame& f, CColor tint) {
        const float dt = float(kTickMs) * 0.001f;
        // The predicate ages each particle by 30 ms before testing it, so aging and removal share
        // one pass, and erase_if keeps the survivors in their original order.
        std::erase_if(particles, [](Particle& p) {
            p.age += int32_t(kTickMs);
            return uint32_t(p.age) >= p.lifetime;
        });
        for (Particle& p : particles) {
            // Velocity is updated before position, so the move uses this tick's speed: vy = -10
            // with ay = 30 and dt = 0.03 becomes -9.1, and y moves by -0.273.
            p.vx += dt * p.ax;
            p.vy += dt * p.ay;
            p.x += dt * p.vx;
            p.y += dt * p.vy;
            p.angularVelocity += dt * p.angularAcceleration;
            p.angle += dt * p.angularVelocity;
            p.size += dt * p.sizeSpeed;
            p.r += dt * p.rSpeed;
            p.g += dt * p.gSpeed;
            p.b += dt * p.bSpeed;
            p.a += dt * p.aSpeed;
        }
        // clear keeps each vector's capacity, so after the warm tick later ticks push_back without
        // reallocating while the particle count does not grow.
        vertices.clear();
        indices.clear();
        for (const Particle& p : particles) {
            const float hw = f.width * p.size * 0.5f;
            const float hh = f.height * p.size * 0.5f;
            // The angle is truncated to whole degrees before scaling into radians for std::cos and
            // std::sin: 37.9 is turned as 37.
            const float radians = float(int(p.angle)) * 0.017453292f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            const CColor color = CColorf(p.r, p.g, p.b, p.a).toColor().modulate(tint);
            // First vertex of this quad; 10,000 quads make 40,000 vertices, within uint16_t's
            // 65,535.
            const auto base = uint16_t(vertices.size());
            const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            const float uv[4][2] = {
                {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}};
            for (int k = 0; k < 4; ++k) {
                CVertex v{};
                // Each corner is rotated about the particle's centre: at c = 0, s = 1 the corner
                // (hw, -hh) lands at (x + hh, y + hw).
                v.position = CVector3d(p.x + corners[k][0] * c - corners[k][1] * s,
                                       p.y + corners[k][0] * s + corners[k][1] * c, 0);
                v.color = color;
                v.texCoord = CVector2d(uv[k][0], uv[k][1]);
                vertices.push_back(v);
            }
            // Two triangles, 0-1-2 and 0-2-3, sharing the diagonal from corner 0 to corner 2.
            for (uint16_t k : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(base + k));
        }
    }
};

void BM_ParticleTickStd(benchmark::State& state) {
    PlainParticleSystem system;
    const ParticleFrame f = frame();
    const CColor tint(0xFFFFFFFF);
    // Untimed warm tick, so the vectors reach full capacity before allocations are counted.
    system.tick(f, tint);
    startCountingAllocations();
    for (int i = 0; i < kCountedTicks; ++i)
        system.tick(f, tint);
    const uint64_t allocations = stopCountingAllocations();
    for (auto _ : state) {
        system.tick(f, tint);
        benchmark::DoNotOptimize(system.vertices.data());
    }
    reportPerTick(state, allocations);
}

BENCHMARK(BM_ParticleTickVantor)->Name("ParticleTick/vantor/10000");
BENCHMARK(BM_ParticleTickStd)->Name("ParticleTick/std/10000");

} // namespace
