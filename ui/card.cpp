// The compact card: one table of views, the click dimming, the record copies and the tag.
#include "ui/card.h"

#include <array>
#include <initializer_list>

#include "platform/runtime.h"
#include "ui/widgets.h"

namespace wexo {

namespace {

constexpr const char* kNameLabel = "姓名:   ";
constexpr const char* kMoneyUnit = "万元";
constexpr int kAvatarFrames = 13;
constexpr double kDimSeconds = 0.5;

// One figure of a line: a label and a whole-number or money field.
struct Figure {
    std::string_view label;
    int PlayerFields::*whole = nullptr;
    double PlayerFields::*money = nullptr;

    std::string text(const PlayerFields& f) const {
        if (money) return std::string(label) + formatNumber(f.*money) + kMoneyUnit;
        return std::string(label) + std::to_string(f.*whole);
    }
};

constexpr Figure whole(std::string_view label, int PlayerFields::*m) {
    return {label, m, nullptr};
}
constexpr Figure money(std::string_view label, double PlayerFields::*m) {
    return {label, nullptr, m};
}

struct ViewDef {
    bool refills;
    std::array<Figure, 3> lines;  // lines 2 to 4
};

using P = PlayerFields;
constexpr Figure kJs = whole("技术:   ", &P::js);
constexpr Figure kDxnl = whole("对线能力:   ", &P::dxnl);
constexpr Figure kFee = money("转会费:   ", &P::zhf);
constexpr Figure kWage = money("工资:   ", &P::yux);
constexpr Figure kOverall = whole("能力:   ", &P::pzz);

// In the order of CardView.
constexpr std::array<ViewDef, 13> kViews = {{
    {true, {whole("1号位:   ", &P::wz1), kJs, whole("预判:   ", &P::yp)}},
    {true, {whole("2号位:   ", &P::wz2), kJs, kDxnl}},
    {true, {whole("3号位:   ", &P::wz3), kJs, whole("勇猛:   ", &P::ym)}},
    {true, {whole("4号位:   ", &P::wz4), kJs, whole("GANK:   ", &P::gank)}},
    {true, {whole("5号位:   ", &P::wz5), kJs, whole("团队合作:   ", &P::tdhz)}},
    {true, {whole("1号位:   ", &P::wz1), kJs, kDxnl}},
    {true, {whole("2号位:   ", &P::wz2), kJs, kDxnl}},
    {true, {whole("3号位:   ", &P::wz3), kJs, kDxnl}},
    {true, {whole("4号位:   ", &P::wz4), kJs, kDxnl}},
    {true, {whole("5号位:   ", &P::wz5), kJs, kDxnl}},
    {true,
     {whole("训练投入:   ", &P::xltl), whole("敬业:   ", &P::jy), whole("野心:   ", &P::yex)}},
    {true, {kFee, kWage, kOverall}},
    {false, {kFee, kWage, kOverall}},
}};

const ViewDef& viewDef(CardView v) {
    return kViews.at(static_cast<std::size_t>(v));
}

// The 40 record fields and the card number onto a card or sheet.
void copyRecord(XUANS& target, const Value& record) {
    target.setDh(record.get("IDa"));
    static_cast<PlayerFields&>(target) = fieldsFromRecord(record);
}

}  // namespace

CardView positionView(int position) {
    if (position < 1 || position > 5) return CardView::ONE1;
    return static_cast<CardView>(static_cast<int>(CardView::ONE1) + position - 1);
}

CardView duelView(int position) {
    if (position < 1 || position > 5) return CardView::ONEn;
    return static_cast<CardView>(static_cast<int>(CardView::ONEn) + position - 1);
}

ZHK::ZHK() : XUANS("ZHK") {
    xmtext = child<TextField>("xmtext");
    zhtext = child<TextField>("zhtext");
    gztext = child<TextField>("gztext");
    nltext = child<TextField>("nltext");
    nml = child<Clip>("nml");
    tx = child<Clip>("tx");
    // A click anywhere on the card is the card's own, so screens read the clicked card.
    for (DisplayObject* part : std::initializer_list<DisplayObject*>{
             xmtext.get(), zhtext.get(), gztext.get(), nltext.get(), nml.get(), tx.get()})
        part->mouseEnabled = false;
    // The avatar is drawn once, as the card first shows its full face.
    ramzb = rng().draw(kAvatarFrames);
    tx->gotoAndStop(static_cast<int>(ramzb));
    m_dim = ColorMatrix::identity();
    listen();
}

void ZHK::show(CardView view) {
    if (viewDef(view).refills) FUZHI();
    writeLines(view, *this);
}

void ZHK::showRecord(int position, const Value& record) {
    FUZHI();
    writeLines(positionView(position), fieldsFromRecord(record));
}

void ZHK::writeLines(CardView view, const PlayerFields& figures) {
    const ViewDef& def = viewDef(view);
    xmtext->text = kNameLabel + namea;
    zhtext->text = def.lines[0].text(figures);
    gztext->text = def.lines[1].text(figures);
    nltext->text = def.lines[2].text(figures);
}

void ZHK::listen() {
    addEventListener(EventType::Click, "djFun", [this] { djFun(); });
}

void ZHK::djFun() {
    removeEventListener(EventType::Click, "djFun");
    m_dim = ColorMatrix::fromSaturationBrightness(0.4, -20);
    filters = {m_dim};
    m_dimming = true;
    // Owned by the card: skipped when the card is gone by then.
    delayedCall(*this, kDimSeconds, [this] { huifu(); });
}

void ZHK::huifu() {
    filters.clear();
    m_dimming = false;
    listen();
}

void GEIZI(ZHK& card, const Value& record, CardView view) {
    copyRecord(card, record);
    card.show(view);
}

void GEIZIz(XUANS& sheet, const Value& record, SheetShow show) {
    copyRecord(sheet, record);
    if (show == SheetShow::SjxsFun)
        sheet.sjxsFun();
    else
        sheet.xianshi();
}

void GEITT(ZHK& card, const Value& record, std::string_view /*handle*/, int position,
           PositionViews views) {
    // The view refills by the record's card number; the copy after it leaves the record's own
    // values on the card, which the match plays.
    card.setDh(record.get("IDa"));
    if (position >= 0 && position <= 4) {
        if (views == PositionViews::Record)
            card.showRecord(position + 1, record);
        else
            card.show(positionView(position + 1));
    }
    copyRecord(card, record);
}

GRZST::GRZST() : Clip("GRZST") {
    // The tag takes no touches: they fall to the card it lies on.
    mouseEnabled = false;
    mouseChildren = false;
    child<TextField>("wz")->mouseEnabled = false;
}

}  // namespace wexo
