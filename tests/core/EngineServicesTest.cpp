/*
 * Tests that the engine service container builds its four replaceable services through factory
 * callbacks in a fixed order and releases them in reverse. Services with no registered factory
 * stay null, while the dictionary, named object registry, random source and shared property type
 * registry are always present. The process-wide instance is built once from the globally
 * registered factories and is built again after destroyInstance. The captureless factory lambdas
 * reach the fixture's ProbeLog through a global pointer, and TearDown resets that pointer, the
 * global factories and the instance.
 */
#include "engine/core/EngineServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PropertyTypeRegistry.h"
#include "headless/core/StubDevice.h"

namespace {

using Log = std::vector<std::string>;

// The factories log when they are called and hand out probes that log their release.
ProbeLog* g_log = nullptr;

template <typename T>
CServiceReference<T> makeProbe(const char* name) {
    // The call is logged before the probe exists, so events show creation order and releases show
    // destruction order; g_log must be set, which only the fixture does.
    g_log->events.push_back(name);
    return Probe::reference<T>(name, *g_log);
}

EngineServiceFactories probeFactories() {
    EngineServiceFactories factories;
    factories.imageLoaderManager = [] { return makeProbe<CImageLoaderManager>("images"); };
    factories.nodeFactory = [] { return makeProbe<CNodeFactory>("nodes"); };
    factories.particleEmitterFactory = [] {
        return makeProbe<CParticleEmitterFactory>("emitters");
    };
    factories.soundLoaderManager = [] { return makeProbe<CSoundLoaderManager>("sounds"); };
    return factories;
}

class EngineServicesTest : public testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override {
        // The factories are reset before the instance is destroyed, so a later instance() builds
        // without probe factories that would read a null g_log.
        engineServiceFactories() = EngineServiceFactories();
        CEngineServices::destroyInstance();
        g_log = nullptr;
    }

    ProbeLog log;
};

TEST_F(EngineServicesTest, MakesServicesInOrderAndReleasesThemInReverse) {
    {
        CEngineServices services(probeFactories());
        // Creation order is not field order: the sound loader manager is made first.
        EXPECT_EQ(log.events, (Log{"sounds", "images", "nodes", "emitters"}));
        EXPECT_TRUE(log.releases.empty());
    }
    EXPECT_EQ(log.releases, (Log{"emitters", "nodes", "images", "sounds"}));
}

// Tests build the services with only what they need; the foundation's own are always there.
TEST_F(EngineServicesTest, UnregisteredServicesStayAbsent) {
    CEngineServices services{EngineServiceFactories()};
    EXPECT_EQ(services.getImageLoaderManager(), nullptr);
    EXPECT_EQ(services.getNodeFactory(), nullptr);
    EXPECT_EQ(services.getParticleEmitterFactory(), nullptr);
    EXPECT_EQ(services.getSoundLoaderManager(), nullptr);
    EXPECT_NE(services.getDictionary(), nullptr);
    EXPECT_NE(services.getNamedObjectRegistry(), nullptr);
    ASSERT_NE(services.getRandom(), nullptr);
    // The container hands out the shared registry, not one of its own.
    EXPECT_EQ(services.getPropertyTypeRegistry(), CPropertyTypeRegistry::shared());
}

TEST_F(EngineServicesTest, InstanceIsBuiltOnceFromTheRegisteredFactories) {
    engineServiceFactories().nodeFactory = [] { return makeProbe<CNodeFactory>("nodes"); };
    CEngineServices* services = CEngineServices::instance();
    // The second call returns the same object without calling the factory, so "nodes" is logged
    // once.
    EXPECT_EQ(CEngineServices::instance(), services);
    EXPECT_EQ(log.events, (Log{"nodes"}));

    CEngineServices::destroyInstance();
    EXPECT_EQ(log.releases, (Log{"nodes"}));
    // After destroyInstance, instance() calls the factory again and builds anew.
    CEngineServices::instance();
    EXPECT_EQ(log.events, (Log{"nodes", "nodes"}));
}

} // namespace
