/*
 * Feeds hand-made SDL events to SdlInputPump and checks what arrives in Input and Application.
 * Pointer events become touches and mouse state, keys become the back key or typed text, and
 * window events become pause, resize and quit notifications. The pump never ends a frame itself
 * here; the tests call EndFrame where they need the next one. The fixture gives every test a fresh
 * Input, Application and pump.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/input/input.h"
#include "engine/input/sdl_input_pump.h"
#include "engine/platform/application.h"

using namespace engine;

namespace {

// SDL events built by hand: the pump's translation needs no window or display.
class SdlInputPumpTest : public ::testing::Test {
protected:
    // Window units and drawable pixels differ by a factor of two here, so a position that skips
    // the scaling shows up as wrong.
    void SetUp() override { pump.SetWindowSize({640, 360}, {1280, 720}); }  // a HiDPI window

    // SDL_Event is a union, so only the member that belongs to the type is filled in. The button's
    // state field stays zero, which is SDL_RELEASED, even for a press: the pump has to tell down
    // from up by the event type.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from its top left corner, not in
    // pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    // For SDL_WINDOWEVENT_SIZE_CHANGED, data1 and data2 are the new width and height; the other
    // window events used here leave them at zero.
    static SDL_Event Window(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        return e;
    }

    Input input;
    Application application;
    // Declared last because it is built from the two members above: members are constructed in
    // order of declaration and destroyed in reverse.
    SdlInputPump pump{input, application};
};

}  // namespace

TEST_F(SdlInputPumpTest, TheMouseIsFingerZeroInDrawablePixelsFromTheBottom) {
    pump.Handle(Mouse(SDL_MOUSEMOTION, 100, 60));
    // x is 100 * 2 = 200. y is flipped after scaling: 720 - 60 * 2 = 600.
    EXPECT_EQ(input.MousePosition(), Vector2(200, 600));
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(input.FindTouch(0)->position, Vector2(200, 600));
    input.EndFrame();
    pump.Handle(Mouse(SDL_MOUSEMOTION, 110, 60));
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
    // Other buttons and mouse events made up from touches are not the mouse.
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 60, SDL_BUTTON_RIGHT));
    // SDL marks mouse events it makes up from touches with SDL_TOUCH_MOUSEID. Taking them as well
    // would report one finger twice.
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(input.GetMouseButton());
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 60));
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(0)->position, Vector2(240, 600));
}

TEST_F(SdlInputPumpTest, TouchesTakeTheLowestFreeFingerIds) {
    application.SetMultiTouch(true);
    pump.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f));
    pump.Handle(Finger(SDL_FINGERDOWN, 7002, 0.5f, 0.5f));
    ASSERT_EQ(input.TouchCount(), 2);
    // 0.25 * 1280 = 320 across, and 720 - 0.25 * 720 = 540 up from the bottom.
    EXPECT_EQ(input.FindTouch(0)->position, Vector2(320, 540));
    EXPECT_EQ(input.FindTouch(1)->position, Vector2(640, 360));
    EXPECT_TRUE(pump.HasSeenTouches());
    pump.Handle(Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f));
    // Finger 0 was lifted in this frame and leaves the list here, which frees its id; finger 1
    // keeps its own id although a lower one is free.
    input.EndFrame();
    pump.Handle(Finger(SDL_FINGERMOTION, 7002, 0.75f, 0.5f));
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
    pump.Handle(Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
    EXPECT_NE(input.FindTouch(0), nullptr);  // the freed id again

    // Without multi-touch a second finger is ignored while one is down.
    Input single;
    Application plain;
    SdlInputPump only(single, plain);
    only.Handle(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    only.Handle(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    // The lift of a finger that was never taken in must not add a touch either.
    only.Handle(Finger(SDL_FINGERUP, 2, 0.9f, 0.9f));
    EXPECT_EQ(single.TouchCount(), 1);
}

TEST_F(SdlInputPumpTest, EscapeIsTheBackKeyAndEditingKeysAreTyped) {
    pump.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(input.GetBackKey());
    pump.Handle(Key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(input.GetBackKeyUp());
    input.EndFrame();
    pump.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    // A held key sends repeated key-downs; the single release after them still counts as usual.
    pump.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK, 1));
    pump.Handle(Key(SDL_KEYUP, SDLK_AC_BACK));
    EXPECT_TRUE(input.GetBackKeyUp());
    input.EndFrame();

    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "hé");
    pump.Handle(text);
    pump.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    pump.Handle(Key(SDL_KEYDOWN, SDLK_RETURN));
    pump.Handle(Key(SDL_KEYDOWN, SDLK_a));
    // Letters come from SDL_TEXTINPUT only, so the key-down of "a" adds nothing, while Backspace
    // and Return are typed as \b and \n.
    EXPECT_EQ(input.TypedText(), "hé\b\n");
    EXPECT_FALSE(input.GetBackKey());
}

TEST_F(SdlInputPumpTest, TheWindowPausesResumesResizesAndQuits) {
    std::vector<bool> pauses;
    auto connection = application.Paused.Subscribe([&](bool paused) { pauses.push_back(paused); });
    pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    pump.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    // Four window events give two notifications: repeating the state already reached is not
    // announced.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    pump.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(input.ScreenWidth(), 800);
    EXPECT_EQ(input.ScreenHeight(), 600);

    int quitting = 0;
    auto quit = application.Quitting.Subscribe([&] { ++quitting; });
    EXPECT_FALSE(application.QuitRequested());
    SDL_Event close;
    std::memset(&close, 0, sizeof close);
    close.type = SDL_QUIT;
    pump.Handle(close);
    EXPECT_TRUE(application.QuitRequested());
    EXPECT_EQ(quitting, 1);
    // The subscribers hold pauses and quitting by reference, and application outlives both, so
    // they are disconnected before the locals go.
    connection.Disconnect();
    quit.Disconnect();
}
