// The scene: art-built clips, children, frames, hit testing, clicks, text input and filters.
#include <gtest/gtest.h>

#include "platform/art.h"
#include "platform/display.h"
#include "platform/runtime.h"

namespace wexo {
namespace {

// Builds clips from a small set of art symbols and drives them through the stage with taps, typed
// text and frame steps. The fixture loads the art and makes an empty stage for each test; a test
// adds the clips it needs, and pointer positions then find their target through the shapes and
// child positions given here. Tests of ownership and coordinates work on clips directly, without
// the stage. The last tests check the colour matrix and the text comparison helpers, which need no
// scene at all.
constexpr const char* kTestArt = R"([
  {"symbol": "t.Button", "buttonMode": true,
   "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 100, "h": 40, "r": 10, "fill": "#F2B632"}],
   "children": [{"name": "wz", "kind": "text", "x": 0, "y": 8, "w": 100, "h": 24, "mouse": false,
                 "text": "label"}]},
  {"symbol": "t.Popup",
   "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1280, "h": 720, "fill": "#0000008C"}],
   "children": [{"name": "wz", "kind": "text", "x": 32, "y": 32, "w": 600, "h": 200},
                {"name": "a1", "symbol": "t.Button", "x": 400, "y": 300},
                {"name": "a2", "symbol": "t.Button", "x": 520, "y": 300}]},
  {"symbol": "t.Card",
   "frames": [
     {"shapes": [{"type": "rect", "w": 150, "h": 210, "fill": "#222C42"}]},
     {"shapes": [{"type": "rect", "w": 150, "h": 110, "fill": "#222C42"}],
      "place": {"line": {"y": 20}}}],
   "children": [{"name": "line", "kind": "text", "x": 10, "y": 120, "w": 130, "h": 20},
                {"name": "badge", "symbol": "t.Badge", "x": 120, "y": 4, "frame": 3}]},
  {"symbol": "t.Badge", "frames": [{}, {}, {}, {}, {}],
   "shapes": [{"type": "circle", "x": 10, "y": 10, "r": 10, "fill": "#B0793D"}]},
  {"symbol": "t.Field", "shapes": [{"type": "rect", "w": 300, "h": 40, "fill": "#222C42"}],
   "children": [{"name": "name", "kind": "input", "w": 300, "h": 40, "text": "默认", "maxChars": 5}]}
])";

// Gives each test a fresh runtime and stage. The art library is a shared instance, so the same art
// is loaded again before each test under one origin, which replaces the earlier load instead of
// clashing with it.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::reset(30);
        ArtLibrary::instance().loadJson(kTestArt, "scene_test");
        stage = std::make_shared<Stage>(1280, 720);
    }
    void TearDown() override {
        // The stage goes first, so its clips are let go while the runtime they ran under is still
        // current.
        stage.reset();
        Runtime::reset(30);
    }
    // Presses and releases at one point, which makes a click on whatever lies there. In t.Popup
    // placed at the origin, a1 covers x 400..500 and a2 x 520..620, both at y 300..340.
    void tap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    std::shared_ptr<Stage> stage;
};

// A dotted path goes down through nested children. findChild answers a missing name with null,
// while child throws, so a caller of child needs no null check.
TEST_F(SceneTest, ArtGivesNamedChildrenAlsoNestedAndMissingNamesFailClearly) {
    auto popup = std::make_shared<Clip>("t.Popup");
    EXPECT_EQ(popup->text("a2.wz").text, "label");
    EXPECT_EQ(popup->child<Clip>("a1")->symbolName(), "t.Button");
    EXPECT_EQ(popup->findChild("a3"), nullptr);
    try {
        // The first part of the path is already missing; the error must still give the whole path
        // and the symbol it was looked up in.
        popup->child("a3.wz");
        FAIL() << "expected an error";
    } catch (const ArtError& e) {
        EXPECT_NE(std::string(e.what()).find("t.Popup"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("a3.wz"), std::string::npos);
    }
    EXPECT_THROW(Clip("t.NoSuchSymbol"), ArtError);
    EXPECT_THROW(popup->child<TextField>("a1"), ArtError) << "wrong kind is an error too";
}

// One name, one symbol: a second definition from anywhere else is a load error naming both
// places, and the failed load leaves the library as it was.
TEST_F(SceneTest, ArtRefusesASymbolNameDefinedTwice) {
    auto& lib = ArtLibrary::instance();
    // Returns the text of the load error, or an empty string when the load went through.
    auto message = [&](std::string_view json, std::string_view origin) -> std::string {
        try {
            lib.loadJson(json, origin);
        } catch (const ArtError& e) {
            return e.what();
        }
        return "";
    };
    // This definition has no buttonMode, so the flag checked below shows which of the two the
    // library kept.
    std::string e = message(R"({"symbol": "t.Button", "width": 9})", "other.json");
    EXPECT_NE(e.find("t.Button"), std::string::npos) << e;
    EXPECT_NE(e.find("scene_test"), std::string::npos) << "names the first place: " << e;
    EXPECT_TRUE(lib.require("t.Button").buttonMode) << "the first definition stays";

    // A name repeated inside one file is refused as well, and the load is all or nothing: not even
    // the first of the pair is registered.
    e = message(R"([{"symbol": "t.Twice"}, {"symbol": "t.Twice"}])", "twice.json");
    EXPECT_NE(e.find("t.Twice"), std::string::npos) << e;
    EXPECT_EQ(lib.find("t.Twice"), nullptr);

    EXPECT_EQ(message(kTestArt, "scene_test"), "") << "the same file loaded again replaces itself";
}

TEST_F(SceneTest, AddChildMovesToTopAndDetachesFromTheOldParent) {
    auto a = std::make_shared<Clip>();
    auto b = std::make_shared<Clip>();
    auto c = std::make_shared<Clip>();
    a->addChild(c);
    b->addChild(std::make_shared<Clip>());
    b->addChild(c);
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(c->parent(), b.get());
    // The children of b are an unnamed clip and then c; moving the unnamed one to the top leaves c
    // at index 0.
    b->addChild(b->children()[0]);  // re-adding moves it to the top
    EXPECT_EQ(b->childIndex(c.get()), 0);
    c->removeFromParent();
    c->removeFromParent();  // nothing to do
    EXPECT_EQ(c->parent(), nullptr);
    c->x = 5;
    b->addChild(c);  // a removed clip keeps its state and can come back
    EXPECT_EQ(c->x, 5);
    EXPECT_EQ(b->addChild(b), nullptr) << "a clip can't contain itself";
    c->addChild(std::make_shared<Clip>());
    // c is a child of b here, so b inside c would close a ring of owners that are never freed, and
    // a walk up the parents would never end.
    EXPECT_EQ(c->addChild(b), nullptr) << "nor one of its ancestors";
}

// The label has its mouse flag off, so the press falls through to the button's own shape and the
// button is the target. The click reaches the button's listener first and the popup's after it.
// The popup was given no instance name, and its name reads as its symbol.
TEST_F(SceneTest, ClickBubblesFromTheButtonWhenItsLabelIsTouched) {
    auto popup = std::make_shared<Clip>("t.Popup");
    stage->addChild(popup);
    std::vector<std::string> got;
    auto a2 = popup->child<Clip>("a2");
    a2->addEventListener(EventType::Click, "a2",
                         [&](Event& e) { got.push_back("a2:" + e.target->name); });
    popup->addEventListener(EventType::Click, "popup",
                            [&](Event& e) { got.push_back("popup:" + e.currentTarget->name); });
    tap(570, 320);  // on the label text, which takes no touches
    EXPECT_EQ(got, (std::vector<std::string>{"a2:a2", "popup:t.Popup"}));
}

// The popup's rectangle covers the whole stage and takes the tap even though nobody listens on it.
// Without that, buttons under an open popup would still react.
TEST_F(SceneTest, PopupBackdropTakesTouchesMeantForWhatLiesBelow) {
    auto below = std::make_shared<Clip>("t.Button");
    stage->addChild(below);
    int belowClicks = 0;
    below->addEventListener(EventType::Click, "b", [&] { ++belowClicks; });
    tap(50, 20);
    EXPECT_EQ(belowClicks, 1);
    auto popup = std::make_shared<Clip>("t.Popup");
    stage->addChild(popup);
    tap(50, 20);
    EXPECT_EQ(belowClicks, 1);
    popup->visible = false;
    tap(50, 20);
    EXPECT_EQ(belowClicks, 2) << "a hidden clip takes nothing";
}

// The same tap at (450, 320) lands on a1 both times. With mouseChildren off the popup is reported
// as the target; with it on the target is a1, and the popup's listener hears of it by bubbling.
TEST_F(SceneTest, MouseChildrenOffMakesTheContainerTheTarget) {
    auto popup = std::make_shared<Clip>("t.Popup");
    stage->addChild(popup);
    DisplayObject* target = nullptr;
    popup->addEventListener(EventType::Click, "p", [&](Event& e) { target = e.target; });
    popup->mouseChildren = false;
    tap(450, 320);
    EXPECT_EQ(target, popup.get());
    popup->mouseChildren = true;
    tap(450, 320);
    EXPECT_EQ(target, popup->child("a1").get());
}

// The press is on a1 and the release on a2, so sliding off a button before letting go cancels its
// click.
TEST_F(SceneTest, PressAndReleaseOnDifferentObjectsIsNoClick) {
    auto popup = std::make_shared<Clip>("t.Popup");
    stage->addChild(popup);
    int clicks = 0;
    popup->child("a1")->addEventListener(EventType::Click, "c", [&] { ++clicks; });
    stage->pointerDown(450, 320);
    stage->pointerUp(570, 320);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SceneTest, HandlerRemovingItsScreenIsSafe) {
    auto holder = std::make_shared<Clip>();
    stage->addChild(holder);
    holder->addChild(std::make_shared<Clip>("t.Popup"));
    // A raw pointer, so that the holder stays the popup's only owner; a shared_ptr here would keep
    // the popup alive and the test would prove nothing.
    auto* popup = static_cast<Clip*>(holder->children()[0].get());
    bool after = false;
    popup->child("a1")->addEventListener(EventType::Click, "close", [&, popup] {
        popup->removeFromParent();  // drops the last owner
        popup->name = "still-alive-until-return";
        after = true;
    });
    tap(450, 320);
    EXPECT_TRUE(after);
    EXPECT_EQ(holder->numChildren(), 0u);
}

// Frame 2 places the line at y 20; frame 1 places nothing, so the line returns to the 120 of its
// child entry. Placements are absolute, which is why showing frame 2 twice doesn't move the line
// further.
TEST_F(SceneTest, FramesPlaceChildrenIdempotentlyAndStartFramesFromArt) {
    auto card = std::make_shared<Clip>("t.Card");
    auto line = card->child("line");
    EXPECT_EQ(line->y, 120);
    EXPECT_EQ(card->child<Clip>("badge")->currentFrame(), 3);
    card->gotoAndStop(2);
    EXPECT_EQ(line->y, 20);
    card->gotoAndStop(2);
    EXPECT_EQ(line->y, 20);
    card->gotoAndStop(1);
    EXPECT_EQ(line->y, 120);
    card->gotoAndStop(99);
    EXPECT_EQ(card->currentFrame(), 2) << "frames clamp to the art's";
}

// The clip starts stopped on frame 1, so its script runs once and not again while the frame stays.
// Playing for five steps passes frames 2, 3, 4, 5 and comes back to 1, which runs the script a
// second time. gotoAndStop also ends the playing, so the next step stays on 4.
TEST_F(SceneTest, FrameScriptRunsWhenTheFrameShowsAndPlayingClipsLoop) {
    auto badge = std::make_shared<Clip>("t.Badge");
    int runs = 0;
    badge->addFrameScript(1, [&] { ++runs; });
    Runtime::current().step();
    Runtime::current().step();
    EXPECT_EQ(runs, 1);
    badge->play();
    for (int i = 0; i < 5; ++i) Runtime::current().step();
    EXPECT_EQ(badge->currentFrame(), 1);
    EXPECT_EQ(runs, 2);
    badge->gotoAndStop(4);
    Runtime::current().step();
    EXPECT_EQ(badge->currentFrame(), 4);
}

TEST_F(SceneTest, EditableFieldKeepsItsCapAndDropsControlCharacters) {
    auto form = std::make_shared<Clip>("t.Field");
    stage->addChild(form);
    auto& field = form->text("name");
    tap(10, 10);
    ASSERT_TRUE(field.focused());
    // Clears the default text from the art, which would otherwise use up two of the five
    // characters.
    field.text.clear();
    stage->textComposition("zhan");
    EXPECT_EQ(field.composition, "zhan");
    stage->backspace();
    EXPECT_EQ(field.composition, "zhan") << "backspace belongs to the IME while composing";
    // Committed text ends the composition; the line break, tab and delete character in it are
    // dropped.
    stage->textInput("战\n队\t\x7f");
    EXPECT_EQ(field.text, "战队");
    EXPECT_TRUE(field.composition.empty());
    stage->textInput("ABCDEFG");
    // The cap counts characters, not bytes: the two Chinese characters alone take six bytes in
    // UTF-8, yet three letters still fit.
    EXPECT_EQ(field.text, "战队ABC");
    stage->backspace();
    stage->backspace();
    stage->backspace();
    stage->backspace();
    // Four backspaces take C, B, A and then one whole Chinese character, not just its last byte.
    EXPECT_EQ(field.text, "战");
    // The literal is split because a hex escape takes in all hex digits that follow, so the letter
    // a would become part of \xfe. Neither 0xff nor 0xfe can occur in UTF-8.
    stage->textInput(
        "\xff\xfe"
        "a");
    EXPECT_EQ(field.text, "战a") << "broken UTF-8 is dropped";
    tap(1000, 600);
    EXPECT_FALSE(field.focused());
}

TEST_F(SceneTest, ColourMatrixFromSaturationAndBrightness) {
    auto id = ColorMatrix::fromSaturationBrightness(1, 0);
    // Saturation 1 with brightness 0 must change nothing.
    EXPECT_EQ(id.apply(Color{10, 200, 30, 255}), (Color{10, 200, 30, 255}));
    auto grey = ColorMatrix::fromSaturationBrightness(0, 0);
    Color g = grey.apply(Color{255, 0, 0, 255});
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // 0.3086 * 255 is 78.69, which rounds to 79.
    EXPECT_EQ(g.r, 79);  // 0.3086 of full red
    auto dim = ColorMatrix::fromSaturationBrightness(0.4, -20);
    Color d = dim.apply(Color{242, 182, 50, 255});
    EXPECT_LT(d.r, 242);
    EXPECT_GT(d.b, 50) << "paler: channels move toward the grey";
    Color white = dim.apply(Color{255, 255, 255, 128});
    // White has no colour to lose, so only the brightness shows: 255 - 20 = 235. Alpha passes
    // through unchanged.
    EXPECT_EQ(white.r, 235);
    EXPECT_EQ(white.a, 128);
    auto both = ColorMatrix::fromSaturationBrightness(1, -20).after(
        ColorMatrix::fromSaturationBrightness(1, 10));
    // Both offsets apply in the combined matrix: 100 + 10 - 20 = 90.
    EXPECT_EQ(both.apply(Color{100, 100, 100, 255}).r, 90);
}

// Local bounds are in the button's own coordinates, so its place in the popup doesn't count, and
// the label lies inside the 100x40 shape. Going to global coordinates adds the offsets of the
// parents: 10 + 400 = 410.
TEST_F(SceneTest, BoundsCoverChildrenForTapping) {
    auto popup = std::make_shared<Clip>("t.Popup");
    auto b = popup->child("a1")->localBounds();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->w, 100);
    EXPECT_EQ(b->h, 40);
    popup->x = 10;
    Point g = popup->child("a1")->localToGlobal({0, 0});
    EXPECT_EQ(g.x, 410);
    EXPECT_EQ(popup->child("a1")->globalToLocal(g).x, 0);
}

// A comparison that takes several bytes at a time can slip at the edge of a block or in the tail,
// so each length up to 40 is tried with a difference at each position.
TEST(SameText, TellsTextsApartAtEveryLength) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string a(n, 'x');
        for (std::size_t i = 0; i < n; ++i) a[i] = char('a' + (i * 7) % 26);
        // The copy has its own buffer, so comparing addresses isn't enough to pass.
        EXPECT_TRUE(sameText(a, std::string(a))) << n;
        EXPECT_FALSE(sameText(a, a + "y")) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string b = a;
            // Flips a single bit, which turns the lowercase letter into its capital and keeps the
            // length equal.
            b[i] = char(b[i] ^ 0x20);
            EXPECT_FALSE(sameText(a, b)) << n << " at " << i;
        }
    }
    EXPECT_TRUE(sameText("闪电战队", "闪电战队"));
    // The third characters differ but take three bytes each, so the length can't tell the texts
    // apart.
    EXPECT_FALSE(sameText("闪电战队", "闪电站队"));
}

TEST(SameText, SyncingTheSameTextLeavesItAlone) {
    // Long enough to live on the heap: a short string sits inside the string object, where its
    // address would stay the same even after an assignment.
    std::string text = "一段足够长的文字，长过短字符串的缓冲";
    const char* buffer = text.data();
    syncText(text, std::string("一段足够长的文字，长过短字符串的缓冲"));
    EXPECT_EQ(text.data(), buffer);
    syncText(text, "别的");
    EXPECT_EQ(text, "别的");
}

}  // namespace
}  // namespace wexo
