// The house banner: a strip in the game's own style at the bottom centre, above everything.
#include "platform/sdl/house_ads.h"

#include "platform/settings.h"

namespace wexo::sdl {

// Places and builds the banner that the frame loop hands to the renderer as an overlay.
// bannerRect() is the single source of its place: makeBanner() puts the clip there, and the loop
// gives the same rectangle to the input router as the covered area, so what is seen and what takes
// touches agree.
Rect HouseAds::bannerRect() {
    const double w = 320, h = 50;
    return Rect{(settings::kStageWidth - w) / 2, settings::kStageHeight - h, w, h};
}

void HouseAds::showBanner() {
    // Later calls keep the first clip. The renderer matches things between frames by address, so a
    // new clip would count as a change.
    if (!m_banner) m_banner = makeBanner();
}

ClipPtr HouseAds::makeBanner() {
    auto clip = std::make_shared<Clip>();
    clip->name = "houseBanner";
    const Rect r = bannerRect();
    clip->x = r.x;
    clip->y = r.y;

    auto rect = [](double x, double y, double w, double h, double radius, const char* fill) {
        Shape s;
        s.type = Shape::Type::Rect;
        s.x = x, s.y = y, s.w = w, s.h = h, s.r = radius;
        s.fill = Color::parse(fill);
        return s;
    };
    auto text = [](double x, double y, double w, double h, const char* t, double size,
                   const char* colour, Align align, bool bold) {
        Shape s;
        s.type = Shape::Type::Text;
        s.x = x, s.y = y, s.w = w, s.h = h;
        s.text = t;
        s.style.size = size;
        s.style.color = Color::parse(colour);
        s.style.align = align;
        s.style.valign = VAlign::Middle;
        s.style.bold = bold;
        s.style.wrap = false;
        return s;
    };

    Shape body = rect(0, 0, r.w, r.h, 10, "#222C42");
    body.stroke = Color::parse("#34405C");
    Shape badge;
    badge.type = Shape::Type::Circle;
    badge.x = 26, badge.y = 25, badge.r = 17;
    badge.fill = Color::parse("#F2B632");
    Shape tag = rect(258, 15, 50, 22, 6, "#3A4866");

    // The shapes use the clip's own coordinates. The first caption's 34 by 34 box starts at 9, 8,
    // so its centre is 26, 25, the centre of the badge.
    clip->extraShapes = {
        body,
        badge,
        text(9, 8, 34, 34, "W", 22, "#1A1A1A", Align::Center, true),
        text(54, 4, 200, 24, "WEXO 电竞经理", 18, "#F5F7FA", Align::Left, true),
        text(54, 26, 200, 20, "本游戏承诺没有内购", 15, "#A8B3C7", Align::Left, false),
        tag,
        text(258, 15, 50, 22, "推广", 15, "#F5F7FA", Align::Center, false),
    };
    return clip;
}

}  // namespace wexo::sdl
