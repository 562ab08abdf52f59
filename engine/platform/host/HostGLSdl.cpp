/*
 * Serves OpenGL for the SDL window layer. A pixel format is tested by making a hidden 1×1 window
 * and context with the wanted attributes and reading back what SDL granted. Results are cached in
 * m_formats, and a format's id is its index plus one, so 0 always means none. setPixelFormat
 * applies a format's attributes and has the window layer rebuild the window; createContext then
 * uses the format recorded for that window. Contexts are kept in a map under counter ids, and SDL
 * calls are skipped once the window layer is disconnected.
 */
#include "engine/platform/host/HostGLSdl.h"

#include "engine/platform/host/GLFunctions.h"
#include "engine/platform/host/HostWindowSystemSdl.h"

namespace {

bool samePixelFormat(const HostGLPixelFormat& a, const HostGLPixelFormat& b) {
    return a.colorBits == b.colorBits && a.alphaBits == b.alphaBits && a.depthBits == b.depthBits &&
           a.stencilBits == b.stencilBits && a.samples == b.samples &&
           a.doubleBuffer == b.doubleBuffer;
}

void applyAttributes(const HostGLPixelFormat& format) {
    // At 24 or more colour bits each channel asks for 8; below that, 5, with green at 6 for
    // exactly 16 bits. So 32 gives 8/8/8, 16 gives 5/6/5 and 15 gives 5/5/5.
    const int red = format.colorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.colorBits == 16 ? 6 : red);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, format.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.samples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
}

int attribute(SDL_GLattr which) {
    int value = 0;
    // A failed query reads as 0, which lets satisfies reject the format.
    return SDL_GL_GetAttribute(which, &value) == 0 ? value : 0;
}

// The window system may give more than asked, never less.
bool satisfies(const HostGLPixelFormat& obtained, const HostGLPixelFormat& wanted) {
    // Colour depth is judged by the red channel alone, against the same 8-or-5 threshold
    // applyAttributes asks for.
    return obtained.redBits >= (wanted.colorBits >= 24 ? 8 : 5) &&
           obtained.alphaBits >= wanted.alphaBits && obtained.depthBits >= wanted.depthBits &&
           obtained.stencilBits >= wanted.stencilBits && obtained.samples >= wanted.samples;
}

} // namespace

// Needs a current context.
void CHostGLSdl::readRendererTexts() {
    // glGetString is fetched through SDL's loader rather than called directly.
    const auto getString =
        reinterpret_cast<decltype(&::glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    const auto* renderer = getString ? getString(GL_RENDERER) : nullptr;
    const auto* version = getString ? getString(GL_VERSION) : nullptr;
    m_renderer = renderer ? reinterpret_cast<const char*>(renderer) : "";
    m_version = version ? reinterpret_cast<const char*>(version) : "";
}

bool CHostGLSdl::describeRenderer(CString& renderer, CString& version) {
    HostGLPixelFormat obtained;
    // The texts are filled lazily by probing a default format; if the probe fails they stay empty
    // and false is returned, and a later call probes again.
    if (m_version.isEmpty() && m_windows.isConnected())
        probe(HostGLPixelFormat(), obtained);
    renderer = m_renderer;
    version = m_version;
    return !m_version.isEmpty();
}

void CHostGLSdl::deleteAllContexts() {
    // The loop stops at once when the layer is disconnected, but the map is cleared either way.
    for (auto it = m_contexts.begin(); it != m_contexts.end() && m_windows.isConnected(); ++it)
        SDL_GL_DeleteContext(it->value);
    m_contexts.clear();
}

bool CHostGLSdl::probe(const HostGLPixelFormat& wanted, HostGLPixelFormat& obtained) {
    // The caller's current window and context are saved here and made current again after the
    // probe, whether or not it succeeded.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    applyAttributes(wanted);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context) {
        obtained.redBits = attribute(SDL_GL_RED_SIZE);
        obtained.colorBits =
            obtained.redBits + attribute(SDL_GL_GREEN_SIZE) + attribute(SDL_GL_BLUE_SIZE);
        obtained.alphaBits = attribute(SDL_GL_ALPHA_SIZE);
        obtained.depthBits = attribute(SDL_GL_DEPTH_SIZE);
        obtained.stencilBits = attribute(SDL_GL_STENCIL_SIZE);
        obtained.samples =
            attribute(SDL_GL_MULTISAMPLEBUFFERS) ? attribute(SDL_GL_MULTISAMPLESAMPLES) : 0;
        obtained.doubleBuffer = attribute(SDL_GL_DOUBLEBUFFER) != 0;
        // The texts are read only once, while the probe's context is current.
        if (m_version.isEmpty())
            readRendererTexts();
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_GL_MakeCurrent(previousWindow, previousContext);
    return context != nullptr;
}

int32_t CHostGLSdl::choosePixelFormat(const HostGLPixelFormat& wanted) {
    // A repeated request returns the cached answer, and an unavailable format stays cached as 0,
    // so it is never probed again.
    for (uint32_t i = 0; i < m_formats.size(); ++i) {
        if (samePixelFormat(m_formats[i].wanted, wanted))
            return m_formats[i].available ? int32_t(i + 1) : 0;
    }
    Format entry;
    entry.wanted = wanted;
    // When the layer is disconnected the format is recorded as unavailable without a probe.
    entry.available = m_windows.isConnected() && probe(wanted, entry.obtained) &&
                      satisfies(entry.obtained, wanted);
    m_formats.append(entry);
    // A new entry's id is the size after appending; the third entry cached gets id 3.
    return entry.available ? int32_t(m_formats.size()) : 0;
}

const CHostGLSdl::Format* CHostGLSdl::format(int32_t id) const {
    // Ids run from 1 up to the number cached, and an id whose format was unavailable also yields
    // null.
    if (id <= 0 || uint32_t(id) > m_formats.size() || !m_formats[uint32_t(id - 1)].available)
        return nullptr;
    return &m_formats[uint32_t(id - 1)];
}

bool CHostGLSdl::describePixelFormat(int32_t id, HostGLPixelFormat& described) const {
    const Format* entry = format(id);
    if (!entry)
        return false;
    described = entry->obtained;
    return true;
}

bool CHostGLSdl::setPixelFormat(HostWindow window, int32_t id) {
    const Format* entry = format(id);
    if (!entry || !m_windows.sdlWindow(window))
        return false;
    // The wanted attributes are set just before reopenWindow creates the replacement window.
    applyAttributes(entry->wanted);
    if (!m_windows.reopenWindow(window))
        return false;
    // A window's format is kept by id so createContext can apply the same attributes again.
    m_windowFormats[window] = id;
    return true;
}

HostGLContext CHostGLSdl::createContext(HostWindow window) {
    SDL_Window* sdl = m_windows.sdlWindow(window);
    auto found = m_windowFormats.find(window);
    if (!sdl || found == m_windowFormats.end())
        return kNoHostGLContext;
    // Attributes are set again because probes or other windows may have changed them since
    // setPixelFormat.
    applyAttributes(format(found->value)->wanted);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (!context)
        return kNoHostGLContext;
    m_contexts.insert(m_nextContext, context);
    // Context ids come from a counter and are not reused.
    return m_nextContext++;
}

bool CHostGLSdl::makeCurrent(HostWindow window, HostGLContext context) {
    SDL_Window* sdl = m_windows.sdlWindow(window);
    if (!m_windows.isConnected())
        return false;
    // Releasing leaves another window's current context alone.
    if (context == kNoHostGLContext)
        return SDL_GL_GetCurrentWindow() != sdl || SDL_GL_MakeCurrent(sdl, nullptr) == 0;
    auto found = m_contexts.find(context);
    // Fails for an unknown window or an unknown context id.
    return sdl && found != m_contexts.end() && SDL_GL_MakeCurrent(sdl, found->value) == 0;
}

bool CHostGLSdl::deleteContext(HostGLContext context) {
    auto found = m_contexts.find(context);
    if (found == m_contexts.end())
        return false;
    // The entry is dropped even when disconnected, so the id is forgotten either way.
    if (m_windows.isConnected())
        SDL_GL_DeleteContext(found->value);
    m_contexts.erase(context);
    return true;
}

// A buffer swap gives no success report from SDL, so it counts as done once the window is found.
bool CHostGLSdl::swapBuffers(HostWindow window) {
    SDL_Window* sdl = m_windows.sdlWindow(window);
    if (!sdl)
        return false;
    SDL_GL_SwapWindow(sdl);
    return true;
}

bool CHostGLSdl::setSwapInterval(int32_t interval) {
    return m_windows.isConnected() && SDL_GL_SetSwapInterval(interval) == 0;
}

void* CHostGLSdl::getProcAddress(const char* name) {
    if (!name || !SDL_GL_GetCurrentContext())
        return nullptr;
    // SDL's lookup answers for any name its GL library knows, so ask the context what it offers.
    auto getString =
        reinterpret_cast<decltype(&::glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return nullptr;
    const auto* version = reinterpret_cast<const char*>(getString(GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*>(getString(GL_EXTENSIONS));
    // isGLFunctionOffered decides from the name, the parsed version text and the extension string.
    if (!isGLFunctionOffered(name, parseGLVersion(version), extensions))
        return nullptr;
    return SDL_GL_GetProcAddress(name);
}
