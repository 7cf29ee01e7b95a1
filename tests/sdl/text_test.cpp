// Line wrapping of Chinese and Latin text, the CJK font lookup, and the text texture cache.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/sdl/screenshot.h"
#include "platform/sdl/text.h"
#include "sdl_env.h"

namespace wexo::sdl {
namespace {

// Chinese characters 10 wide, everything else 5.
double fixedAdvance(char32_t c) {
    // The full-width signs 。 and ， lie above the limit and count 10, while the ellipsis (U+2026)
    // lies below it and counts 5. Fixed widths let the expected breaks be worked out by hand,
    // without a font.
    return c >= 0x2E80 ? 10 : 5;
}

// Cuts the ranges that wrapText returns out of the original text. `begin` is included and `end` is
// not, so blanks and line breaks dropped at a break simply fall between two ranges.
std::vector<std::string> lines(std::string_view text, double width, bool wrap = true) {
    std::vector<std::string> out;
    for (const auto& r : wrapText(text, width, wrap, fixedAdvance))
        out.emplace_back(text.substr(r.begin, r.end - r.begin));
    return out;
}

// One row of the wrapping table, with `width` in the units of fixedAdvance. The name also becomes
// the test's name through testName, so two rows must not end up with the same one: GoogleTest
// refuses duplicates.
struct WrapCase {
    const char* name;
    const char* text;
    double width;
    bool wrap;
    std::vector<std::string> want;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrapCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksLines) {
    const auto& c = GetParam();
    EXPECT_EQ(lines(c.text, c.width, c.wrap), c.want) << c.name;
}

// Some rows in numbers: "转会费30万" is 30 + 10 + 10 = 50 and would fill its line exactly, yet the
// break comes before 30 so that the number stays with its whole unit. "一二三。" takes 40 in a width
// of 30, because the closing mark hangs over the edge. "Lumen_Drift.047" is 15 x 5 = 75 and fits
// 80 only without its neighbours of 20 each. In the invalid UTF-8 row the literal is split because
// "b" is a hex digit and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrap,
    ::testing::Values(
        WrapCase{"Chinese breaks between any two characters",
                 "一二三四五六七",
                 30,
                 true,
                 {"一二三", "四五六", "七"}},
        WrapCase{"a line may be filled exactly", "一二三", 30, true, {"一二三"}},
        WrapCase{"a number keeps its unit", "转会费30万元", 50, true, {"转会费", "30万元"}},
        WrapCase{"a percentage keeps its sign", "成功率为100%", 50, true, {"成功率为", "100%"}},
        WrapCase{"a hero name stays whole",
                 "镜湖舞者,沙漏旅人,焰尾灵狐",
                 100,
                 true,
                 {"镜湖舞者,沙漏旅人,", "焰尾灵狐"}},
        WrapCase{"a Latin handle with signs stays whole",
                 "队员Lumen_Drift.047加入",
                 80,
                 true,
                 {"队员", "Lumen_Drift.047", "加入"}},
        WrapCase{"a long Chinese run still breaks anywhere",
                 "现在进入队员选购阶段",
                 45,
                 true,
                 {"现在进入", "队员选购", "阶段"}},
        WrapCase{"a blank at the break is dropped", "ab cd ef", 25, true, {"ab cd", "ef"}},
        WrapCase{"a Latin word moves down whole", "hello world", 40, true, {"hello", "world"}},
        WrapCase{"a Latin word after Chinese moves down", "中文abc", 30, true, {"中文", "abc"}},
        WrapCase{
            "a word wider than the line is broken", "abcdefghij", 20, true, {"abcd", "efgh", "ij"}},
        WrapCase{
            "closing punctuation never starts a line", "一二三。四", 30, true, {"一二三。", "四"}},
        WrapCase{"a full-width comma hangs too", "一二三，四五", 30, true, {"一二三，", "四五"}},
        WrapCase{"explicit line breaks", "一\n二\n\n三", 100, true, {"一", "二", "", "三"}},
        WrapCase{"CR LF is one break", "一\r\n二", 100, true, {"一", "二"}},
        WrapCase{"a final newline leaves an empty line", "一\n", 100, true, {"一", ""}},
        WrapCase{"leading blanks are kept", "  一二", 100, true, {"  一二"}},
        WrapCase{"no wrapping: only explicit breaks",
                 "一二三四五六\n七",
                 30,
                 false,
                 {"一二三四五六", "七"}},
        WrapCase{"empty text is one empty line", "", 30, true, {""}},
        WrapCase{"no room still places one character a line", "一二", 0, true, {"一", "二"}},
        WrapCase{"invalid UTF-8 does not stop the line",
                 "a\xFF"
                 "b",
                 100,
                 true,
                 {"a\xFF"
                  "b"}}),
    [](const ::testing::TestParamInfo<WrapCase>& i) { return testing::testName(i.param.name); });

// Fit mode at size 20 (widths from fixedAdvance): shrink in half steps, never below 15 nor
// above its own size, then cut with an ellipsis that still fits.
TEST(FitLine, ShrinksThenEndsInAnEllipsis) {
    struct Case {
        const char* text;
        double size, width;
        FittedLine want;
    };
    // The advances hold at the starting size and shrink in proportion. Eight letters take 40 at
    // size 20, hence 32 at size 16. At 15 a letter takes 3.75, so nine letters and the ellipsis
    // need 37.5 of 40, and a tenth letter would make 41.25. With a blank as ninth character, the
    // blank is dropped before the ellipsis. A size of 12 is already below 15 and stays: seven
    // letters and the ellipsis take 8 x 5 = 40.
    const Case cases[] = {
        {"abcd", 20, 40, {20, "abcd"}},
        {"abcdefgh", 20, 32, {16, "abcdefgh"}},
        {"abcdefghijklmnop", 20, 40, {15, "abcdefghi…"}},
        {"一二三四五六七八九十", 20, 60, {15, "一二三四五六七…"}},
        {"abcdefgh ijklmnop", 20, 40, {15, "abcdefgh…"}},
        {"abcdefghijklmnop", 12, 40, {12, "abcdefg…"}},
        {"", 20, 0, {20, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FittedLine got = fitLine(c.text, c.size, c.width, fixedAdvance);
        // Exact comparison of doubles works here because whole and half sizes have exact binary
        // values.
        EXPECT_EQ(got.size, c.want.size);
        EXPECT_EQ(got.text, c.want.text);
    }
}

TEST(CjkFont, IsFoundAndHasChineseGlyphs) {
    const auto& font = cjkFont();
    // A machine without a Chinese font skips the test instead of failing it, and the dereferences
    // below are reached only with a font.
    if (!font) GTEST_SKIP() << kMissingFontHelp;
    // SDL_ttf has to be initialised before a font can be opened, so a failure here ends the test.
    ASSERT_TRUE(ensureTtf());
    SdlPtr<TTF_Font> f(TTF_OpenFontIndex(font->path.c_str(), 22, font->index));
    ASSERT_TRUE(f) << font->path;
    for (char32_t c : {U'战', U'队', U'名', U'称', U'电', U'竞'})
        EXPECT_TRUE(TTF_GlyphIsProvided32(f.get(), c));
}

// A canvas with a few texts, drawn frame after frame.
class TextCache : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can use `stage` and
        // `canvas` without checking them.
        if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
        stage = testing::makeStage();
        auto clip = std::make_shared<Clip>();
        for (int i = 0; i < 5; ++i) {
            auto t = std::make_shared<TextField>();
            // The number makes the five texts differ, so none can share another's cached line; the
            // counts of 5 below depend on it.
            t->text = "战队名称 " + std::to_string(i);
            t->y = 40.0 * i;
            clip->addChild(t);
            fields.push_back(t);
        }
        stage->addChild(clip);
        canvas = std::make_unique<SoftwareCanvas>(1280, 720);
    }
    std::shared_ptr<Stage> stage;
    std::vector<std::shared_ptr<TextField>> fields;
    std::unique_ptr<SoftwareCanvas> canvas;
};

TEST_F(TextCache, SteadyFramesRenderNoText) {
    canvas->render(*stage, false);
    // A copy, because the counters are running totals and the later checks need the values of this
    // moment.
    const auto first = canvas->scene().text().stats();
    EXPECT_EQ(first.rendered, 5u);
    EXPECT_EQ(first.laidOut, 5u);
    for (int i = 0; i < 10; ++i) canvas->render(*stage, false);
    const auto later = canvas->scene().text().stats();
    EXPECT_EQ(later.rendered, first.rendered);
    EXPECT_EQ(later.laidOut, first.laidOut);
    // Ten further frames with five unchanged fields each give the 50 reuses.
    EXPECT_EQ(later.reused, first.reused + 50);

    fields[2]->text = "对手";  // one changed text: one new line
    canvas->render(*stage, false);
    EXPECT_EQ(canvas->scene().text().stats().rendered, first.rendered + 1);
}

TEST_F(TextCache, StaysWithinItsBound) {
    auto& text = canvas->scene().text();
    // Draws straight through the text renderer, with a different text each time so that nothing
    // can be reused. Going 100 past the entry limit forces old entries out.
    for (std::size_t i = 0; i < TextRenderer::kMaxEntries + 100; ++i) {
        std::string week = "第" + std::to_string(i) + "周";
        TextDraw d;
        d.text = week;
        d.width = 200, d.height = 30;
        text.draw(d);
    }
    const auto s = text.stats();
    // `rendered` counts the work done and `entries` what is still held, so the first passes the
    // limit while the second must not.
    EXPECT_EQ(s.rendered, TextRenderer::kMaxEntries + 100);
    EXPECT_LE(s.entries, TextRenderer::kMaxEntries);
    EXPECT_LE(s.bytes, TextRenderer::kMaxBytes);
    EXPECT_LE(s.layouts, TextRenderer::kMaxLayouts);
    EXPECT_LE(s.paragraphs, TextRenderer::kMaxParagraphs);
}

// A battle report: each line a paragraph, the newest at the bottom of its box.
std::string reportOf(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        // The break goes between lines and not after the last one, as a final newline would add an
        // empty paragraph and upset the count of exactly one new paragraph.
        if (i) text += '\n';
        text += std::to_string(i) + "分钟,在中路我方选手试图击杀敌方选手,成功将其击杀。";
    }
    return text;
}

TEST_F(TextCache, AReportThatGrowsByALineLaysOutOnlyThatLine) {
    auto report = std::make_shared<TextField>();
    report->x = 700, report->y = 100, report->width = 500, report->height = 400;
    report->style.size = 18;
    report->style.tail = true;
    report->text = reportOf(500);
    stage->addChild(report);
    canvas->render(*stage, false);
    const auto before = canvas->scene().text().stats();
    // Seventeen full-width signs at size 18 take about 306 of the width of 500, so the paragraph
    // fills one line. A text long enough to wrap would raise `rendered` by more than one.
    report->text += "\n501分钟,敌方选手推掉了我方的中路外塔。";
    EXPECT_TRUE(canvas->renderChanges(*stage, false));
    const auto after = canvas->scene().text().stats();
    EXPECT_EQ(after.laidOut, before.laidOut + 1) << "one new paragraph broken into lines";
    EXPECT_EQ(after.rendered, before.rendered + 1) << "one new line rasterised";
}

TEST_F(TextCache, DropsTexturesNoFrameShowsOnceTheyAreMany) {
    // A full screen of new text on every frame: what the frames before showed goes.
    auto page = std::make_shared<TextField>();
    page->width = 1200, page->height = 700;
    page->style.size = 22;
    stage->addChild(page);
    std::size_t largestFrame = 0;
    for (int frame = 0; frame < 12; ++frame) {
        std::string text;
        for (int line = 0; line < 24; ++line)
            text += "第" + std::to_string(frame) + "页第" + std::to_string(line) +
                    "行：每张升级卡牌让一名队员的几项能力各提升一点，同时降低一项能力一点。\n";
        page->text = text;
        const std::size_t before = canvas->scene().text().stats().bytes;
        canvas->render(*stage, false);
        largestFrame = std::max(largestFrame, canvas->scene().text().stats().bytes - before);
        EXPECT_LE(canvas->scene().text().stats().bytes, TextRenderer::kKeepBytes + 3 * largestFrame)
            << "frame " << frame;
    }
    // Twelve pages of 24 lines are 288, all different because each line carries its page and line
    // number. The five fields from SetUp come on top, hence strictly greater.
    EXPECT_GT(canvas->scene().text().stats().rendered, 12u * 24u) << "every page was drawn";
    // The other texts, still on the stage, keep their textures.
    const auto kept = canvas->scene().text().stats().rendered;
    // Nothing has changed since the last frame, so a higher count would mean that a texture still
    // in use had been dropped.
    canvas->render(*stage, false);
    EXPECT_EQ(canvas->scene().text().stats().rendered, kept);
}

}  // namespace
}  // namespace wexo::sdl

namespace wexo::sdl {
namespace {

// With the advances of fixedAdvance: Chinese 10, everything else (the "…" included) 5.
struct CutCase {
    const char* name;
    const char* text;
    double width;
    const char* want;
};

class Ellipsis : public ::testing::TestWithParam<CutCase> {};

TEST_P(Ellipsis, CutsWholeCharactersAndEndsInAnEllipsis) {
    const auto& c = GetParam();
    EXPECT_EQ(ellipsize(c.text, c.width, fixedAdvance), c.want);
}

// In numbers: "战队123…" takes 20 + 15 + 5 = 40, and a fourth digit would make 45, over 44. "闪电…"
// takes 25, and one more Chinese character would make 35, over 34. In a width of 4 the ellipsis is
// returned although it needs 5. Text after a line break is dropped without an ellipsis if the
// first line fits.
INSTANTIATE_TEST_SUITE_P(Table, Ellipsis,
                         ::testing::Values(CutCase{"fits", "战队123456", 50, "战队123456"},
                                           CutCase{"exactly", "战队12", 30, "战队12"},
                                           CutCase{"digits", "战队123456", 44, "战队123…"},
                                           CutCase{"Chinese", "闪电战队123456", 34, "闪电…"},
                                           CutCase{"no room", "战队", 4, "…"},
                                           CutCase{"first line", "战队\n第二行", 100, "战队"},
                                           CutCase{"empty", "", 10, ""}),
                         [](const ::testing::TestParamInfo<CutCase>& i) {
                             return testing::testName(i.param.name);
                         });

// A cut field leaves nothing of its text right of its box; an uncut one runs past it.
TEST(EllipsisField, DrawsNothingPastItsBox) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    // Builds its own stage and canvas on each call, so the two runs differ only in the ellipsis
    // flag.
    auto inkRightOf = [](bool ellipsis) {
        auto stage = testing::makeStage();
        auto t = std::make_shared<TextField>();
        t->text = "闪电战队闪电战队闪电战队123456";
        t->x = 100, t->y = 100, t->width = 200, t->height = 40;
        // With wrapping on, the long text would go to a second line instead of running past the
        // box.
        t->style.wrap = false;
        t->style.ellipsis = ellipsis;
        t->style.color = Color{255, 255, 255, 255};
        stage->addChild(t);
        SoftwareCanvas canvas(1280, 720);
        canvas.render(*stage, false);
        int ink = 0;
        // Counts bright pixels in the rows of the box, from x = 302 on. The box ends at 300, which
        // leaves two pixels of slack for soft glyph edges; the white text makes the red channel
        // enough to test.
        for (int y = 100; y < 140; ++y)
            for (int x = 302; x < 700; ++x) ink += canvas.pixel(x, y).r > 128;
        return ink;
    };
    EXPECT_EQ(inkRightOf(true), 0);
    // The control: uncut text does reach the counted area, so the zero above comes from the cut
    // and not from a text that was too short.
    EXPECT_GT(inkRightOf(false), 0);
}

}  // namespace
}  // namespace wexo::sdl
