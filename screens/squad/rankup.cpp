// The rank-up card.
#include "screens/squad/rankup.h"

#include "career/index.h"
#include "data/player_fields.h"
#include "data/ranks.h"
#include "platform/runtime.h"
#include "screens/squad/market.h"
#include "ui/card.h"

namespace wexo {

namespace {

constexpr const char* kChances =
    "升级的概率为：青铜->白银，100%。白银->黄金，50%。黄金->白金，25%。白金->钻石，10%。"
    "失败不会降低等级。";
constexpr double kResultX = 440, kResultY = 400;
constexpr double kButtonX = 556, kButtonY = 548;
constexpr double kFeeRise = 2;

}  // namespace

HEC::HEC() : Clip("HEC") {
    A1 = std::make_shared<ZHK>();
    A1->name = "A1";
    A2 = std::make_shared<ZHK>();
    A2->name = "A2";
    an = std::make_shared<ANN>();
    an->name = "an";
    an->setLabel("确定");
    // The button gets its handler here but joins the display only in showResult, so the card
    // cannot be closed with it before the draw.
    onClick(*an, "anfun", [this] { anfun(); });
    ggb = std::make_shared<GGB>();
    addChild(ggb);
    ggb->setNotice(kChances, std::nullopt, "开始", {}, [this] { kaiFun(); });
}

HEC::~HEC() = default;

void HEC::kaiFun() {
    // One card draws once: a second call would draw again and could raise the same player twice.
    if (m_started) return;
    m_started = true;
    ggb->detachActions();
    ggb->removeFromParent();

    Value rec = index::heroArr.at(static_cast<std::size_t>(ZHUI::huan));
    for (auto* card : {A1.get(), A2.get()}) {
        card->y = kCardY;
        if (rec.isRecord()) GEIZI(*card, rec, CardView::SHUZI);
    }
    A1->x = kLeftX;
    A2->x = kRightX;
    addChild(A1);
    addChild(A2);
    // Both cards cover 260 units in the same 2 seconds, 300 up to 560 and 820 down to 560, so they
    // arrive together.
    tweenTo(*A1, kSlideSeconds, TweenProps{.x = kMeetX});
    tweenTo(*A2, kSlideSeconds, TweenProps{.x = kMeetX});

    // The draw does not wait for the slide.
    const RankStep* step = rankStep(ZHUI::huanStr);
    if (step && step->drawRange > 0) ramzb = rng().draw(step->drawRange);
    // Only a draw of exactly 1 succeeds, so a wider drawRange makes success rarer. When the rank
    // has no step or a drawRange of 0, ramzb stays empty, which does not equal 1, and the failure
    // branch runs.
    if (ramzb == 1)
        cgsj();
    else
        sjsb();
    // The fee that bought the card is saved with what the card drew, in one flush: a quit
    // with the chances still showing spends nothing.
    index::put("zhiji", index::zhiji);
    index::save();
}

void HEC::cgsj() {
    allFun();
    showResult("SJJT", "HEC_SJJT");
}

void HEC::allFun() {
    const RankStep* step = rankStep(ZHUI::huanStr);
    auto next = nextRank(ZHUI::huanStr);
    const auto slot = static_cast<std::size_t>(ZHUI::huan);
    Value rec = index::heroArr.at(slot);
    // These checks come before the first write, so a missing step, next rank or player record
    // leaves rank, attributes and fee as they were.
    if (!step || !next || !rec.isRecord()) return;
    gs = step->gain;
    if (slot < index::herodjArr.size()) index::herodjArr.setAt(slot, std::string(*next));
    // Every attribute rises by the same gain, with no upper limit here: with a gain of 3, a 70
    // becomes 73.
    for (const AttributeInfo& a : kAttributes) rec.set(a.field, rec.get(a.field).num() + gs);
    // A plain addition, not in tenths; the overall keeps its purchase value.
    rec.set("zhf", rec.get("zhf").num() + kFeeRise);
    // These calls only hand over the new values; the save at the end of kaiFun writes them out
    // together with the money.
    index::saveRoster();
    index::put("herodjArr", index::herodjArr);
}

void HEC::sjsb() {
    showResult("JJJT", "HEC_JJJT");
}

void HEC::showResult(const char* name, const char* symbol) {
    result = makeClip(symbol);
    result->name = name;
    result->x = kResultX;
    result->y = kResultY;
    addChild(result);
    an->x = kButtonX;
    an->y = kButtonY;
    addChild(an);
}

void HEC::anfun() {
    removeFromParent();
}

}  // namespace wexo
