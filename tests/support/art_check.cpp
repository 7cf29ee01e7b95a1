// Checks of the names that screens bind in their art.
#include "support/art_check.h"

#include <gtest/gtest.h>

#include "ui/widgets.h"

namespace wexo::testing {

// Checks built clips against the names that screens bind, and checks that an opened sheet or popup
// takes the touches. numbered() and operator+ put together the list of names that expectBinds()
// looks up and tests by kind. expectTopmost() probes points on the stage, including the middle of
// every text that shownTexts() gathers by walking the display tree.
std::vector<Bound> numbered(const std::string& stem, int from, int to, ArtKind kind) {
    std::vector<Bound> out;
    for (int k = from; k <= to; ++k) out.push_back({stem + std::to_string(k), kind});
    return out;
}

std::vector<Bound> operator+(std::vector<Bound> a, const std::vector<Bound>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expectBinds(const Clip& clip, const std::vector<Bound>& names) {
    const std::string where = clip.symbolName().empty() ? clip.name : clip.symbolName();
    for (const auto& b : names) {
        // A missing name ends the whole check, so names after it go unreported; a wrong kind
        // mostly just adds a failure and the loop continues.
        DisplayObject* obj = clip.findChild(b.path);
        ASSERT_NE(obj, nullptr) << where << "." << b.path;
        switch (b.kind) {
            case ArtKind::Text:
                EXPECT_NE(dynamic_cast<TextField*>(obj), nullptr) << where << "." << b.path;
                break;
            case ArtKind::Label:
                ASSERT_NE(dynamic_cast<TextField*>(obj), nullptr) << where << "." << b.path;
                EXPECT_FALSE(obj->mouseEnabled) << where << "." << b.path << " takes touches";
                break;
            case ArtKind::Clip:
                EXPECT_NE(dynamic_cast<Clip*>(obj), nullptr) << where << "." << b.path;
                break;
            case ArtKind::Button:
                EXPECT_NE(dynamic_cast<ANN*>(obj), nullptr) << where << "." << b.path;
                break;
        }
    }
}

void expectTopmost(const Stage& stage, const DisplayObject& open) {
    const double w = stage.stageWidth, h = stage.stageHeight;
    // One unit in from each edge, so that the corner points lie inside the stage.
    std::vector<Point> points = {{1, 1}, {w - 1, 1}, {1, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    // And the middle of each of its texts, so nothing of the screen below lies over one.
    for (const ShownText& t : shownTexts(open))
        points.push_back({t.box.x + t.box.w / 2, t.box.y + t.box.h / 2});
    const std::string what = open.name;
    for (const Point& p : points) {
        const DisplayObject* hit = stage.hitTest(p.x, p.y);
        bool inside = false;
        // The hit is usually something nested in the opened object, so its parents are climbed
        // until that object turns up. Hitting nothing counts as a failure.
        for (const DisplayObject* o = hit; o && !inside; o = o->parent()) inside = o == &open;
        EXPECT_TRUE(inside) << what << " does not take the touch at (" << p.x << ", " << p.y
                            << "): " << (hit ? hit->name : std::string("nothing")) << " does";
    }
}

namespace {

void collectTexts(const DisplayObject& obj, std::vector<ShownText>& out) {
    // Leaving here skips the children too, since a hidden or fully transparent parent hides them.
    if (!obj.visible || obj.alpha <= 0) return;
    auto boxOf = [&](const Rect& local) {
        // Converting two opposite corners brings the position and scale of all parents into the
        // box.
        Point a = obj.localToGlobal({local.x, local.y});
        Point b = obj.localToGlobal({local.x + local.w, local.y + local.h});
        return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    };
    if (const auto* field = dynamic_cast<const TextField*>(&obj)) {
        if (!field->text.empty())
            out.push_back(
                {field->text, boxOf({0, 0, field->width, field->height}), field->style.color});
        return;
    }
    const auto* clip = dynamic_cast<const Clip*>(&obj);
    if (!clip) return;
    // Captions drawn in the current frame are not children of the clip, so they are collected
    // separately.
    for (const Shape* s : clip->currentShapes())
        if (s->type == Shape::Type::Text && !s->text.empty())
            out.push_back({s->text, boxOf({s->x, s->y, s->w, s->h}), s->style.color});
    for (const auto& c : clip->children()) collectTexts(*c, out);
}

}  // namespace

std::vector<ShownText> shownTexts(const DisplayObject& root) {
    std::vector<ShownText> out;
    collectTexts(root, out);
    return out;
}

}  // namespace wexo::testing
