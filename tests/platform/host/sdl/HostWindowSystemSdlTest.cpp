/*
 * Tests the SDL host window system on a real 320x240 window by pushing hand-built SDL events into
 * SDL's queue and checking the Windows-style HostMessage values that peekMessage turns them into.
 * The fixture's helpers stamp each event with the window's SDL id, and translate pushes a whole
 * sequence before reading every message back, so each case sees its own output in queue order.
 * SetUp drains whatever creating the window queued, so later counts start from an empty queue.
 * Further cases cover keyboard state, close handling through a window procedure, a wake from
 * another thread, display modes and the clipboard.
 */
#include "engine/platform/host/HostWindowSystemSdl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/host/ClipboardSdl.h"

// Runs under SDL's offscreen video driver: real windows, events pushed into SDL's queue.
namespace {

// One expected message. lParam has no field here, so expectMessages never compares it; the resize
// case checks lParam on its own.
struct Expected {
    uint32_t message;
    uint64_t wParam;
    int32_t x;
    int32_t y;
    char16_t character;
};

class HostWindowSystemSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body, so no case runs without a ready host or a
        // window.
        ASSERT_TRUE(host.isReady());
        HostWindowDesc desc;
        desc.title = "Velmora";
        desc.x = 40;
        desc.y = 30;
        desc.width = 320;
        desc.height = 240;
        window = host.createWindow(desc);
        ASSERT_NE(window, kNoHostWindow);
        // Without this drain, the messages from window creation would be counted by the first case
        // and shift every index.
        drain();
    }

    // Reads and discards messages until peekMessage reports an empty queue; nothing is dispatched,
    // so no window procedure sees them.
    void drain() {
        HostMessage message;
        while (host.peekMessage(message)) {
        }
    }

    // The host maps an event to a window by this id, so every helper writes it into the event it
    // builds.
    uint32_t sdlId() const { return SDL_GetWindowID(host.sdlWindow(window)); }

    // data1 and data2 default to zero and matter only for events that carry values, such as a size
    // change's new width and height.
    SDL_Event windowEvent(uint8_t id, int32_t data1 = 0, int32_t data2 = 0) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = sdlId();
        event.window.event = id;
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }

    SDL_Event mouseButton(uint32_t type, uint8_t button, int32_t x, int32_t y) const {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = sdlId();
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    SDL_Event key(uint32_t type, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = 0) const {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = sdlId();
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    SDL_Event text(const char* utf8) const {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = sdlId();
        // Copies at most one byte less than the buffer; the zeroed event leaves that last byte 0,
        // so the text stays terminated and longer input is cut.
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        return event;
    }

    // All events are pushed before any message is read, so the messages of one sequence, such as
    // key-down, text, key-up, come back together in one vector in queue order.
    std::vector<HostMessage> translate(const std::vector<SDL_Event>& events) {
        for (SDL_Event event : events) {
            EXPECT_EQ(SDL_PushEvent(&event), 1);
        }
        std::vector<HostMessage> messages;
        HostMessage message;
        while (host.peekMessage(message)) {
            messages.push_back(message);
        }
        return messages;
    }

    // A size mismatch triggers the ASSERT, which returns from this helper only, so the per-message
    // checks are skipped and the caller's loop goes on with the next case. Each failure is tagged
    // with the case name and message index.
    void expectMessages(const std::vector<SDL_Event>& events, const std::vector<Expected>& expected,
                        const std::string& name) {
        const std::vector<HostMessage> messages = translate(events);
        ASSERT_EQ(messages.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(messages[i].window, window) << name << " " << i;
            EXPECT_EQ(messages[i].message, expected[i].message) << name << " " << i;
            EXPECT_EQ(messages[i].wParam, expected[i].wParam) << name << " " << i;
            EXPECT_EQ(messages[i].x, expected[i].x) << name << " " << i;
            EXPECT_EQ(messages[i].y, expected[i].y) << name << " " << i;
            EXPECT_EQ(int(messages[i].character), int(expected[i].character)) << name << " " << i;
        }
    }

    CHostWindowSystemSdl host;
    HostWindow window = kNoHostWindow;
};

TEST_F(HostWindowSystemSdlTest, OpensAnOpenGlWindowWithTitleAndClientSize) {
    SDL_Window* sdl = host.sdlWindow(window);
    ASSERT_NE(sdl, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL, 0u);
    HostRect client;
    ASSERT_TRUE(host.getClientRect(window, client));
    EXPECT_EQ(client.width(), 320);
    EXPECT_EQ(client.height(), 240);
    // Preset to -1 so a call that left the value untouched would fail the comparison.
    int32_t showCommand = -1;
    ASSERT_TRUE(host.getShowCommand(window, showCommand));
    EXPECT_EQ(showCommand, SW_SHOWNORMAL);

    // The char16_t title is converted, and SDL must report the UTF-8 bytes of the same text.
    EXPECT_TRUE(host.setWindowTitle(window, u"Velmora \u00e9t\u00e9"));
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Velmora \xc3\xa9t\xc3\xa9");
}

TEST_F(HostWindowSystemSdlTest, WindowAndMouseEventsBecomeWindowsMessages) {
    HostPoint origin;
    // Converts the client origin (a zero point) to screen coordinates; the wheel case below
    // expects its position relative to this point.
    ASSERT_TRUE(host.clientToScreen(window, origin));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = sdlId();
    motion.motion.x = -5; // captured drag left of the window
    motion.motion.y = 7;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = sdlId();
    // A wheel y of -1 is expected as the 16-bit value shown in the high word of wParam, with the
    // position moved into screen coordinates: origin.x + 4, origin.y + 5.
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.f;
    wheel.wheel.mouseX = 4;
    wheel.wheel.mouseY = 5;

    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<Expected> messages;
    };
    // Mouse motion and buttons keep client coordinates, including the negative x of a drag
    // outside. An X1 button gives no message. Focus gained gives WM_ACTIVATEAPP before
    // WM_ACTIVATE, and focus lost gives them in the reverse order.
    const Case cases[] = {
        {"move", {motion}, {{WM_MOUSEMOVE, 0, -5, 7, 0}}},
        {"left down",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)},
         {{WM_LBUTTONDOWN, 0, 10, 20, 0}}},
        {"right up",
         {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2)},
         {{WM_RBUTTONUP, 0, 1, 2, 0}}},
        {"middle down",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4)},
         {{WM_MBUTTONDOWN, 0, 3, 4, 0}}},
        {"extra button", {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 4)}, {}},
        {"wheel towards the user",
         {wheel},
         {{WM_MOUSEWHEEL, uint64_t(0xFF88) << 16, origin.x + 4, origin.y + 5, 0}}},
        {"resize",
         {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480)},
         {{WM_SIZE, SIZE_RESTORED, 0, 0, 0}}},
        {"minimise",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
         {{WM_SIZE, SIZE_MINIMIZED, 0, 0, 0}}},
        {"restore", {windowEvent(SDL_WINDOWEVENT_RESTORED)}, {{WM_SIZE, SIZE_RESTORED, 0, 0, 0}}},
        {"expose", {windowEvent(SDL_WINDOWEVENT_EXPOSED)}, {{WM_PAINT, 0, 0, 0, 0}}},
        {"focus gained",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{WM_ACTIVATEAPP, 1, 0, 0, 0}, {WM_ACTIVATE, WA_ACTIVE, 0, 0, 0}}},
        {"focus lost",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         {{WM_ACTIVATE, WA_INACTIVE, 0, 0, 0}, {WM_ACTIVATEAPP, 0, 0, 0, 0}}},
        {"close", {windowEvent(SDL_WINDOWEVENT_CLOSE)}, {{WM_SYSCOMMAND, SC_CLOSE, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        expectMessages(c.events, c.messages, c.name);
    }

    // The size arrives in lParam, which expectMessages does not compare: low word 640 is the
    // width, high word 480 the height.
    const std::vector<HostMessage> resize =
        translate({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480)});
    ASSERT_EQ(resize.size(), 1u);
    EXPECT_EQ(loWord(uint64_t(resize[0].lParam)), 640u);
    EXPECT_EQ(hiWord(uint64_t(resize[0].lParam)), 480u);
}

// A key-down followed by a text event must give exactly two messages: the text gives no message of
// its own but supplies the character, and the key-up reports the same character as its key-down.
// The virtual key follows the scancode; in "layout letter" the left-bracket scancode gives
// VK_OEM_4 while the character follows the text. Without text, the character comes from the key
// itself: '\r' for enter, 0x03 for Ctrl+C, 0 for shift and arrows. With AltGr the text's '@' wins
// over the control modifier.
TEST_F(HostWindowSystemSdlTest, KeysCarryTheirCharacterOnKeyDownAndKeyUp) {
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        uint16_t mod;
        const char* text; // what SDL's text input gives after the key-down, or null
        uint32_t virtualKey;
        char16_t character;
    };
    const Case cases[] = {
        {"letter", SDL_SCANCODE_A, SDLK_a, 0, "a", 'A', u'a'},
        {"shifted letter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", 'A', u'A'},
        {"digit", SDL_SCANCODE_7, SDLK_7, 0, "7", '7', u'7'},
        {"layout letter", SDL_SCANCODE_LEFTBRACKET, 0xFC, 0, "\xc3\xbc", VK_OEM_4, u'\u00fc'},
        {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, nullptr, VK_RETURN, u'\r'},
        {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, nullptr, VK_BACK, u'\b'},
        {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, nullptr, VK_TAB, u'\t'},
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr, VK_ESCAPE, 0x1B},
        {"control letter", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, nullptr, 'C', 0x03},
        {"AltGr", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, "@", 'Q', u'@'},
        {"shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr, VK_SHIFT, 0},
        {"arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, nullptr, VK_LEFT, 0},
    };
    for (const Case& c : cases) {
        std::vector<SDL_Event> events{key(SDL_KEYDOWN, c.scancode, c.sym, c.mod)};
        if (c.text) {
            events.push_back(text(c.text));
        }
        events.push_back(key(SDL_KEYUP, c.scancode, c.sym, c.mod));
        expectMessages(events,
                       {{WM_KEYDOWN, c.virtualKey, 0, 0, c.character},
                        {WM_KEYUP, c.virtualKey, 0, 0, c.character}},
                       c.name);
    }
}

TEST_F(HostWindowSystemSdlTest, KeyboardStateFollowsTheKeyMessagesTaken) {
    // Only the S key event is pushed, so control and shift can be set in the state only through
    // its modifier bits.
    SDL_Event down = key(SDL_KEYDOWN, SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT);
    SDL_PushEvent(&down);
    HostMessage message;
    // The state is read after this message is taken: it follows the messages peeked, not the
    // physical keyboard.
    ASSERT_TRUE(host.peekMessage(message));
    // Indexed by virtual-key code; a pressed key has its high bit (0x80) set.
    uint8_t state[256];
    host.getKeyboardState(state);
    EXPECT_EQ(state['S'] & 0x80, 0x80);
    EXPECT_EQ(state[VK_CONTROL] & 0x80, 0x80);
    EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);

    SDL_Event up = key(SDL_KEYUP, SDL_SCANCODE_S, SDLK_s, 0);
    SDL_PushEvent(&up);
    ASSERT_TRUE(host.peekMessage(message));
    host.getKeyboardState(state);
    // The key-up carries mod 0, which clears control as well as S.
    EXPECT_EQ(state['S'], 0);
    EXPECT_EQ(state[VK_CONTROL], 0);
}

// Refuses the first close request, then lets the default procedure close the window and ends
// the loop from WM_DESTROY, as the device does.
struct ClosingProcedure : IHostWindowProcedure {
    explicit ClosingProcedure(IHostWindowSystem& host) : host(host) {}

    // Records every message it receives. Only the first SC_CLOSE is swallowed; after that the
    // default procedure handles SC_CLOSE, and the test expects it to go on to WM_CLOSE and
    // WM_DESTROY.
    int64_t windowProc(const HostMessage& message) override {
        seen.push_back(message.message);
        if (message.message == WM_SYSCOMMAND && message.wParam == SC_CLOSE && refuse) {
            refuse = false;
            return 0;
        }
        if (message.message == WM_DESTROY) {
            host.postQuitMessage(0);
            return 0;
        }
        return host.defWindowProc(message);
    }

    // Held by reference, so the host must outlive this procedure.
    IHostWindowSystem& host;
    bool refuse = true;
    std::vector<uint32_t> seen;
};

TEST_F(HostWindowSystemSdlTest, CloseRequestCanBeRefusedElseDestroysAndQuits) {
    ClosingProcedure procedure(host);
    host.setWindowProcedure(window, &procedure);
    SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);

    // Returns true as soon as WM_QUIT is peeked, which WM_DESTROY's postQuitMessage queues; it
    // returns false once the queue empties without one.
    auto pumpUntilQuit = [&] {
        HostMessage message;
        while (host.peekMessage(message)) {
            if (message.message == WM_QUIT) {
                return true;
            }
            host.dispatchMessage(message);
        }
        return false;
    };
    SDL_PushEvent(&close);
    // The refused close leaves no quit message and the window alive.
    EXPECT_FALSE(pumpUntilQuit());
    EXPECT_TRUE(host.isWindow(window));

    // Cleared so that the second round's log holds exactly the messages of the accepted close.
    procedure.seen.clear();
    SDL_PushEvent(&close);
    EXPECT_TRUE(pumpUntilQuit());
    EXPECT_FALSE(host.isWindow(window));
    EXPECT_EQ(procedure.seen, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

// Another thread (a later start of the program) ends the wait of a minimised game's loop.
TEST_F(HostWindowSystemSdlTest, AWakeFromAnotherThreadEndsTheWaitWithANullMessage) {
    std::thread waker([this] {
        // The delay gives the main thread time to block in getMessage before the wake arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host.wakeMessageWait();
    });
    HostMessage message;
    // Preset to a different value so the checks below show that getMessage overwrote it.
    message.message = WM_PAINT;
    // A wake returns true, unlike a quit, so a loop built on getMessage keeps running.
    EXPECT_TRUE(host.getMessage(message));
    waker.join();
    EXPECT_EQ(message.message, WM_NULL);
    EXPECT_EQ(message.window, kNoHostWindow);
    // A null message with no window dispatches to nothing and yields 0.
    EXPECT_EQ(host.dispatchMessage(message), 0);
    EXPECT_FALSE(host.peekMessage(message)) << "one wake, one message";
}

TEST_F(HostWindowSystemSdlTest, DisplayModesHaveASize) {
    HostDisplayMode mode;
    ASSERT_TRUE(host.getDesktopDisplayMode(mode));
    EXPECT_GT(mode.width, 0);
    EXPECT_GT(mode.height, 0);
    // Enumerates modes from index 0 until getDisplayMode returns false; if there are no modes, the
    // body never runs.
    for (uint32_t i = 0; host.getDisplayMode(i, mode); ++i) {
        EXPECT_GT(mode.width, 0) << i;
        EXPECT_GT(mode.height, 0) << i;
    }
}

TEST_F(HostWindowSystemSdlTest, ClipboardKeepsUtf8Text) {
    CClipboardSdl clipboard(host);
    // The literal is split because a \x escape keeps taking hex digits, and 'e' would otherwise be
    // read as part of the last escape.
    clipboard.setText(CString("Gr\xc3\xbc\xc3\x9f"
                              "e"));
    EXPECT_STREQ(clipboard.getText().c_str(), "Gr\xc3\xbc\xc3\x9f"
                                              "e");
}

} // namespace
