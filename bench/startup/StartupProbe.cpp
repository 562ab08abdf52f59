// Started by the start-up benchmark, once per measurement, as a fresh process: either the
// game's start-up up to the first presented frame of the logos scene ("game"), or the floor
// beneath it, a window of the same window layer with an OpenGL context presenting one cleared
// frame ("window"), or that frame with one textured quad drawn ("drawn"). It writes its
// resident memory at that moment, in kilobytes, to descriptor 3 and ends at once; the benchmark
// times it from start to that line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventSystemFlowRender.h"
#include "engine/core/RefPointer.h"
#include "engine/io/Path.h"
#include "engine/platform/EngineStartup.h"
#include "engine/platform/host/GLFunctions.h"
#include "engine/platform/host/IHostGL.h"
#include "engine/platform/host/IHostWindowSystem.h"
#include "engine/platform/host/SdlPlatform.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GameApplication.h"
#include "game/app/ProgramEntry.h"
#include "game/config/ContentBasePath.h"

namespace {

// Sees the render events after the application, which has presented the frame by then.
class FirstFrameWatcher : public CEventReceiver {
public:
    FirstFrameWatcher() { setCategoryMask(CEvent::CategorySystem); }
    bool OnEvent(CEvent& event) override {
        if (event.getTypeId() == CEventSystemFlowRender::Id)
            presented = true;
        return false;
    }
    bool presented = false;
};

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

void report() {
    dprintf(3, "%ld\n", residentKilobytes());
    std::_Exit(0);
}

int runGame() {
    CEngineStartup startup(gameStartupSettings());
    contentBasePath() = currentDirectory() + u"/";
    CRefPointer<GGameApplication> application(new GGameApplication());
    if (!application->initialize(CStringW(), startup) ||
        application->getSceneManager()->getCurrentScene() == nullptr)
        return 1;
    CRefPointer<FirstFrameWatcher> watcher(new FirstFrameWatcher());
    startup.getEngine()->addReceiver(watcher.get(), 100);
    while (!watcher->presented) {
        if (!startup.runOnce())
            return 1;
    }
    report();
    return 0;
}

// One textured, blended quad the size of a logo, drawn with client arrays as the game draws
// a sprite: the first draw is what a software rasteriser compiles its pipeline for.
void drawQuad(GLFunctions& gl) {
    static uint8_t texels[512 * 256 * 4];
    for (size_t i = 0; i < sizeof(texels); ++i)
        texels[i] = uint8_t(i * 7);
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float vertices[] = {-0.5f, 0.5f,  0, 0, 0.5f,  0.5f,  1, 0,
                              0.5f,  -0.5f, 1, 1, -0.5f, -0.5f, 0, 1};
    const uint8_t colors[] = {255, 255, 255, 85, 255, 255, 255, 85,
                              255, 255, 255, 85, 255, 255, 255, 85};
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.VertexPointer(2, GL_FLOAT, 4 * sizeof(float), vertices);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.TexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), vertices + 2);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    gl.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

int runWindow(bool drawn) {
    IHostWindowSystem& host = sdlHostWindowSystem();
    IHostGL* facet = host.getGL();
    const HostWindow window = host.createWindow(HostWindowDesc{"Velmora", 0, 0, 1024, 768, false});
    GLFunctions gl;
    HostGLContext context = kNoHostGLContext;
    const int32_t format = facet != nullptr ? facet->choosePixelFormat(HostGLPixelFormat()) : 0;
    if (window == kNoHostWindow || format == 0 || !facet->setPixelFormat(window, format) ||
        (context = facet->createContext(window)) == kNoHostGLContext ||
        !facet->makeCurrent(window, context) || !gl.load(*facet))
        return 1;
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (drawn)
        drawQuad(gl);
    facet->swapBuffers(window);
    report();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "game") == 0)
        return runGame();
    if (argc == 2 && std::strcmp(argv[1], "window") == 0)
        return runWindow(false);
    if (argc == 2 && std::strcmp(argv[1], "drawn") == 0)
        return runWindow(true);
    std::fprintf(stderr, "usage: %s game|window|drawn\n", argv[0]);
    return 2;
}
