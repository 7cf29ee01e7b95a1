// SDL events into the stage: taps through the letterbox, touches, the IME, keys and focus.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/sdl/input.h"
#include "sdl_env.h"

namespace wexo::sdl {
namespace {

// Positions are cut to whole points, as SDL's button events hold ints. Everything not set here
// stays zero.
SDL_Event mouse(Uint32 type, double x, double y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = int(x);
    e.button.y = int(y);
    return e;
}

// nx and ny are fractions of the window, 0 to 1, as SDL reports touches. The default finger and
// device ids let a down and an up pair without naming them; a test of a second finger passes
// another id.
SDL_Event finger(Uint32 type, float nx, float ny, SDL_FingerID id = 7, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

// The zeroed event and the size less one keep the text terminated. SDL's buffers hold 32 bytes, so
// 31 bytes of UTF-8 fit, which is ten Chinese characters of three bytes each; longer text would be
// cut, perhaps inside a character.
SDL_Event textEvent(Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT)
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    else
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    return e;
}

// Only the scancode is filled in; keysym.sym stays 0, so these tests rest on the router reading
// scancodes.
SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A stage with a button (100..300 x 100..180) counting clicks, and a name field.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = testing::makeStage();
        button = std::make_shared<Clip>();
        button->extraShapes.push_back(testing::rectShape(100, 100, 200, 80, "#F2B632"));
        button->addEventListener(EventType::Click, "count", [this] { ++clicks; });
        stage->addChild(button);
        field = std::make_shared<TextField>();
        // Spans 400..700 x 300..340, well clear of the button, so a tap on one cannot land on the
        // other.
        field->x = 400, field->y = 300, field->width = 300, field->height = 40;
        field->editable = true;
        field->maxChars = 20;
        field->text = "";
        stage->addChild(field);
        // Made last because it is handed a reference to the stage. It is also declared after the
        // stage, so it is destroyed first.
        router = std::make_unique<InputRouter>(*stage);
    }
    // Application is one instance shared by the whole process, and a test below gives it listeners
    // that refer to that test's own local vector. Hence the reset after each test.
    void TearDown() override { Application::instance().reset(); }

    InputAction send(const SDL_Event& e, const ViewSize& v = kPlain) {
        return router->handle(e, v);
    }
    void tapWindow(const ViewSize& v, double x, double y) {
        send(mouse(SDL_MOUSEBUTTONDOWN, x, y), v);
        send(mouse(SDL_MOUSEBUTTONUP, x, y), v);
    }
    // The point (450, 320) lies inside the field. A failed ASSERT leaves only this helper, and the
    // calling test runs on.
    void focusField() {
        tapWindow(kPlain, 450, 320);
        ASSERT_EQ(stage->focus(), field.get());
    }

    // Window size in points, then in pixels. Both equal the stage's 1280x720, so event positions
    // are stage positions in tests that use this view.
    static constexpr ViewSize kPlain{1280, 720, 1280, 720};
    std::shared_ptr<Stage> stage;
    ClipPtr button;
    std::shared_ptr<TextField> field;
    std::unique_ptr<InputRouter> router;
    int clicks = 0;
};

// Where the button's middle (200, 140) lies in each window, and a point in a bar if any.
struct TapCase {
    const char* name;
    ViewSize view;
    // In window points, not pixels: the HiDPI rows keep the same values as a plain window of that
    // size.
    Point onButton;
    // Empty where the window has the stage's 16:9 shape and so no bars.
    std::optional<Point> inBar;
};
// GoogleTest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

// Input is already a Test, so the parameter comes through WithParamInterface; TestWithParam would
// bring in a second Test base.
class Taps : public Input, public ::testing::WithParamInterface<TapCase> {};

// The first tap shows the mapping hits the button, so the unchanged count after the second can be
// put down to the bar. The bar points keep the button's x or y: in 1000x1000, (156, 100) is above
// the stage, which starts near y 218.
TEST_P(Taps, ReachTheButtonThroughTheLetterboxAndNeverFromTheBars) {
    const auto& c = GetParam();
    tapWindow(c.view, c.onButton.x, c.onButton.y);
    EXPECT_EQ(clicks, 1) << c.name;
    if (c.inBar) {
        tapWindow(c.view, c.inBar->x, c.inBar->y);
        EXPECT_EQ(clicks, 1) << c.name << ": a tap in the bar";
    }
}

// Scale is the smaller of width/1280 and height/720, and the rest is split between two bars. For
// 4000x1000 it is 1000/720 = 1.389: the stage is 1778 wide, each bar 1111, and the button's middle
// is at 1111 + 278 and 194. The names go through testName because GoogleTest does not take spaces
// in them.
INSTANTIATE_TEST_SUITE_P(
    Table, Taps,
    ::testing::Values(
        TapCase{"1280x720", {1280, 720, 1280, 720}, {200, 140}, std::nullopt},
        TapCase{"1920x1080", {1920, 1080, 1920, 1080}, {300, 210}, std::nullopt},
        TapCase{"1000x1000", {1000, 1000, 1000, 1000}, {156, 218 + 109}, Point{156, 100}},
        TapCase{"800x600", {800, 600, 800, 600}, {125, 75 + 87}, Point{125, 40}},
        TapCase{"4000x1000", {4000, 1000, 4000, 1000}, {1111 + 278, 194}, Point{1000, 194}},
        TapCase{"HiDPI 1280x720", {1280, 720, 2560, 1440}, {200, 140}, std::nullopt},
        TapCase{"HiDPI 1000x1000", {1000, 1000, 2000, 2000}, {156, 327}, Point{156, 150}}),
    [](const ::testing::TestParamInfo<TapCase>& i) { return testing::testName(i.param.name); });

TEST_F(Input, TapsOnATinyWindowStillLand) {
    // 4x4 window: the stage is 4 wide and 2.25 high from y 0. Mouse positions are whole
    // points there; a touch's are fractions of the window.
    const ViewSize tiny{4, 4, 4, 4};
    // One window point is 320 stage units here, so the window's height of 4 spans 1280 of them.
    // That is why ny is divided by 1280 and not by 720.
    const float nx = 200.0f / 1280, ny = 140.0f / 1280;
    send(finger(SDL_FINGERDOWN, nx, ny), tiny);
    send(finger(SDL_FINGERUP, nx, ny), tiny);
    EXPECT_EQ(clicks, 1);
    // y 3 is stage y 960, past the stage's 720.
    tapWindow(tiny, 2, 3);  // below the stage
    EXPECT_EQ(clicks, 1);
}

// The release has to reach the stage even though it lies outside the picture. If it were dropped,
// the button would stay pressed.
TEST_F(Input, AReleaseInTheBarEndsThePressWithoutAClick) {
    const ViewSize square{1000, 1000, 1000, 1000};
    send(mouse(SDL_MOUSEBUTTONDOWN, 156, 327), square);
    EXPECT_EQ(stage->pressed(), button.get());
    send(mouse(SDL_MOUSEBUTTONUP, 156, 50), square);
    EXPECT_EQ(stage->pressed(), nullptr);
    EXPECT_EQ(clicks, 0);
}

// Each group adds exactly one click to the running count or, for the right button, none, so a
// group's expected number depends on those before it.
TEST_F(Input, TouchesCountOnceWhateverSDLSynthesises) {
    const ViewSize v{1280, 720, 1280, 720};
    const float nx = 200.0f / 1280, ny = 140.0f / 720;
    // A touch arrives as finger events plus SDL's mouse events made from it.
    send(finger(SDL_FINGERDOWN, nx, ny), v);
    // SDL_TOUCH_MOUSEID marks a mouse event made from a touch. Counting it as well as the finger
    // would give two clicks for one tap.
    send(mouse(SDL_MOUSEBUTTONDOWN, 200, 140, SDL_TOUCH_MOUSEID), v);
    send(finger(SDL_FINGERUP, nx, ny), v);
    send(mouse(SDL_MOUSEBUTTONUP, 200, 140, SDL_TOUCH_MOUSEID), v);
    EXPECT_EQ(clicks, 1);
    // A mouse click, with touch events made from the mouse.
    send(mouse(SDL_MOUSEBUTTONDOWN, 200, 140), v);
    // The mirror case: SDL_MOUSE_TOUCHID marks a touch made from the mouse.
    send(finger(SDL_FINGERDOWN, nx, ny, 0, SDL_MOUSE_TOUCHID), v);
    send(mouse(SDL_MOUSEBUTTONUP, 200, 140), v);
    send(finger(SDL_FINGERUP, nx, ny, 0, SDL_MOUSE_TOUCHID), v);
    EXPECT_EQ(clicks, 2);
    // A second finger while the first is down is not a press of its own.
    send(finger(SDL_FINGERDOWN, nx, ny, 1), v);
    // Finger 2 is at stage (1152, 648), over nothing. Were its down or up taken for finger 1's,
    // the press on the button would end early and the third click be lost.
    send(finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2), v);
    send(finger(SDL_FINGERUP, 0.9f, 0.9f, 2), v);
    send(finger(SDL_FINGERUP, nx, ny, 1), v);
    EXPECT_EQ(clicks, 3);
    // The right button does nothing.
    send(mouse(SDL_MOUSEBUTTONDOWN, 200, 140, 0, SDL_BUTTON_RIGHT), v);
    send(mouse(SDL_MOUSEBUTTONUP, 200, 140, 0, SDL_BUTTON_RIGHT), v);
    EXPECT_EQ(clicks, 3);
}

// The fractions are of the whole window, bars included: 0.327 of 1000 points is 327, the same
// place a mouse would report, whatever the pixel count.
TEST_F(Input, FingersUseNormalisedWindowCoordinates) {
    const ViewSize hidpiSquare{1000, 1000, 2000, 2000};
    send(finger(SDL_FINGERDOWN, 0.156f, 0.327f), hidpiSquare);
    send(finger(SDL_FINGERUP, 0.156f, 0.327f), hidpiSquare);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, TheCoveredStripTakesTouchesMeantForWhatLiesBelow) {
    router->setCovered(Rect{100, 100, 50, 80});  // over the button's left end
    tapWindow(kPlain, 120, 140);
    EXPECT_EQ(clicks, 0);
    // No press was begun at all, rather than one begun and then cancelled.
    EXPECT_EQ(stage->pressed(), nullptr);
    tapWindow(kPlain, 200, 140);
    EXPECT_EQ(clicks, 1);
    // Pressed beside the strip and released on it: no click.
    send(mouse(SDL_MOUSEBUTTONDOWN, 200, 140));
    // (120, 140) is still over the button, so only the strip stops this click.
    send(mouse(SDL_MOUSEBUTTONUP, 120, 140));
    EXPECT_EQ(clicks, 1);
}

// The event's button state stays 0, so the router has to remember for itself that a press is going
// on.
SDL_Event motion(double x, double y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = int(x);
    e.motion.y = int(y);
    return e;
}

// Positive y is away from the user. With SDL_MOUSEWHEEL_FLIPPED the sign is the other way round
// and must be turned back. The precise fields stay 0, so whole notches are what counts.
SDL_Event wheelEvent(int y, double mx, double my, Uint32 which = 0,
                     Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.y = y;
    e.wheel.direction = direction;
    e.wheel.mouseX = int(mx);
    e.wheel.mouseY = int(my);
    return e;
}

// Moves of the held mouse or finger drag what they pressed, mapped through the letterbox; the
// wheel reaches what lies under the mouse in notches away from the user.
TEST_F(Input, DragsAndWheelReachTheStage) {
    // One log for both listeners, so that the order of moves and wheel turns is checked too.
    std::vector<std::string> seen;
    button->addEventListener(EventType::MouseMove, "m", [&](Event& e) {
        seen.push_back("move " + std::to_string(int(e.stageX)) + "," +
                       std::to_string(int(e.stageY)));
    });
    button->addEventListener(EventType::MouseWheel, "w", [&](Event& e) {
        seen.push_back("wheel " + std::to_string(int(e.delta)));
    });
    const ViewSize wide{1920, 1080, 1920, 1080};  // 1.5 times the stage
    send(motion(300, 210), wide);                 // no press: nothing
    send(mouse(SDL_MOUSEBUTTONDOWN, 300, 210), wide);
    // 450 / 1.5 = 300 and 300 / 1.5 = 200. That is below the button, which ends at y 180, yet the
    // button still gets the move because it is held.
    send(motion(450, 300), wide);
    send(motion(450, 300, SDL_TOUCH_MOUSEID), wide);  // made from a touch: dropped
    send(mouse(SDL_MOUSEBUTTONUP, 450, 300), wide);
    send(finger(SDL_FINGERDOWN, 0.15f, 0.18f), kPlain);
    send(finger(SDL_FINGERMOTION, 0.2f, 0.2f, 8), kPlain);  // another finger
    // 0.2 of 1280 and of 720 gives 256,144. The same move by finger 8 just before left no entry,
    // as finger 7 holds the press.
    send(finger(SDL_FINGERMOTION, 0.2f, 0.2f), kPlain);
    send(finger(SDL_FINGERUP, 0.2f, 0.2f), kPlain);
    send(wheelEvent(1, 300, 210), wide);
    send(wheelEvent(2, 300, 210, 0, SDL_MOUSEWHEEL_FLIPPED), wide);
    send(wheelEvent(1, 300, 210, SDL_TOUCH_MOUSEID), wide);
    send(wheelEvent(1, 1800, 1000), wide);  // over nothing
    EXPECT_EQ(seen,
              (std::vector<std::string>{"move 300,200", "move 256,144", "wheel 1", "wheel -2"}));
    // The strip is in stage units: the wheel at window (300, 210) is stage (200, 140), inside it,
    // while the raw window y of 210 would be below it.
    router->setCovered(Rect{100, 100, 200, 80});
    send(wheelEvent(1, 300, 210), wide);
    EXPECT_EQ(seen.size(), 4u) << "the covered strip takes the wheel too";
}

// Steps of typing through an IME: each the event and the field afterwards.
struct ImeStep {
    Uint32 type;  // SDL_TEXTEDITING, SDL_TEXTINPUT, or SDL_KEYDOWN for Backspace
    // Unused for SDL_KEYDOWN steps, which send Backspace.
    const char* text;
    const char* wantText;
    const char* wantComposition;
};

TEST_F(Input, ImeCompositionShowsAndCommits) {
    focusField();
    // The steps run on one field, so each row starts from the state the row before left.
    // Committing text replaces the composition, and Backspace takes a whole character of three
    // bytes, not one byte.
    const ImeStep steps[] = {
        {SDL_TEXTEDITING, "z", "", "z"},
        {SDL_TEXTEDITING, "zhan", "", "zhan"},
        {SDL_KEYDOWN, "", "", "zhan"},  // Backspace belongs to the IME while composing
        {SDL_TEXTEDITING, "zhan'dui", "", "zhan'dui"},
        {SDL_TEXTINPUT, "战队", "战队", ""},
        {SDL_TEXTEDITING, "ming", "战队", "ming"},
        {SDL_TEXTEDITING, "", "战队", ""},  // composition cancelled
        {SDL_TEXTINPUT, "名称", "战队名称", ""},
        {SDL_KEYDOWN, "", "战队名", ""},
        {SDL_TEXTINPUT, "WEXO", "战队名WEXO", ""},
        {SDL_TEXTINPUT, "\t\n", "战队名WEXO", ""},  // no control characters
    };
    for (const auto& s : steps) {
        if (s.type == SDL_KEYDOWN)
            send(key(SDL_SCANCODE_BACKSPACE));
        else
            send(textEvent(s.type, s.text));
        EXPECT_EQ(field->text, s.wantText) << "after '" << s.text << "'";
        EXPECT_EQ(field->composition, s.wantComposition) << "after '" << s.text << "'";
    }
}

TEST_F(Input, ExtendedCompositionIsShownWhole) {
    focusField();
    // Forty bytes are more than a plain editing event can hold, and more than the field's cap of
    // 20 characters, which therefore does not cut a composition.
    std::string longText(40, 'a');
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // The event only points at the text. The buffer belongs to longText, so the router must not
    // free it.
    e.editExt.text = longText.data();
    send(e);
    EXPECT_EQ(field->composition, longText);
}

TEST_F(Input, TextGoesNowhereWithoutAFocusedField) {
    send(textEvent(SDL_TEXTINPUT, "战队"));
    send(textEvent(SDL_TEXTEDITING, "zhan"));
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(field->composition, "");
    focusField();
    send(textEvent(SDL_TEXTEDITING, "zhan"));
    tapWindow(kPlain, 1200, 700);  // a tap elsewhere takes the focus away, and the composition
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(field->composition, "");
}

TEST_F(Input, TheCapHoldsForTypedText) {
    focusField();
    // Ten characters are 30 bytes, the most that fits one event, so the cap of 20 is reached in
    // two sends and the third must add nothing. The length is counted in characters; the text is
    // 60 bytes long.
    send(textEvent(SDL_TEXTINPUT, "一二三四五六七八九十"));
    send(textEvent(SDL_TEXTINPUT, "一二三四五六七八九十"));
    send(textEvent(SDL_TEXTINPUT, "多"));
    EXPECT_EQ(utf8Length(field->text), 20u);
}

TEST_F(Input, KeysAndWindowFocusReachTheApplication) {
    std::vector<std::string> seen;
    auto& app = Application::instance();
    app.addEventListener(EventType::KeyDown, "keys", [&](Event& e) {
        // "other" is there to show up in the log if a key with no meaning to the application gets
        // through, as the A below must not.
        seen.push_back(e.keyCode == keys::kBack   ? "back"
                       : e.keyCode == keys::kMenu ? "menu"
                                                  : "other");
    });
    app.addEventListener(EventType::Activate, "on", [&] { seen.push_back("activate"); });
    app.addEventListener(EventType::Deactivate, "off", [&] { seen.push_back("deactivate"); });

    send(key(SDL_SCANCODE_ESCAPE));
    send(key(SDL_SCANCODE_ESCAPE, true));  // a held key opens no second dialog
    send(key(SDL_SCANCODE_AC_BACK));
    send(key(SDL_SCANCODE_MENU));
    send(key(SDL_SCANCODE_A));
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(w);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    send(w);
    EXPECT_EQ(seen, (std::vector<std::string>{"back", "back", "menu", "deactivate", "activate"}));
}

// The router only names these actions in its return value. A repeated F11 gives None, or holding
// the key would flip the window back and forth. Escape gives None too, as it goes to the
// application as a key event.
TEST_F(Input, QuitAndFullscreenAreTheLoopsToHandle) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), InputAction::Quit);
    EXPECT_EQ(send(key(SDL_SCANCODE_F11)), InputAction::ToggleFullscreen);
    EXPECT_EQ(send(key(SDL_SCANCODE_F11, true)), InputAction::None);
    EXPECT_EQ(send(key(SDL_SCANCODE_ESCAPE)), InputAction::None);
}

TEST_F(Input, TheImeWindowSitsAtTheFocusedField) {
    // No focus, no rectangle: the result is an empty optional.
    EXPECT_FALSE(focusedFieldRect(*stage, kPlain));
    focusField();
    auto r = focusedFieldRect(*stage, kPlain);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 400);
    EXPECT_EQ(r->y, 300);
    EXPECT_EQ(r->w, 300);
    EXPECT_EQ(r->h, 40);
    // HiDPI square window: window points, not pixels (stage y 300 at 218.75 + 300 * 0.78125).
    auto s = focusedFieldRect(*stage, {1000, 1000, 2000, 2000});
    ASSERT_TRUE(s);
    // 400 * 0.78125 = 312.5, cut to 312. The 452 fits a bar of 437 whole pixels, 218.5 points:
    // 218.5 + 234.375 = 452.875.
    EXPECT_EQ(s->x, 312);
    EXPECT_EQ(s->y, 452);
    // Hiding the field is enough to lose the rectangle; the test does not take the focus away
    // first.
    field->visible = false;
    EXPECT_FALSE(focusedFieldRect(*stage, kPlain));
}

}  // namespace
}  // namespace wexo::sdl
