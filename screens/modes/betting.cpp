// The betting table.
#include "screens/modes/betting.h"

#include "platform/runtime.h"
#include "screens/modes/watched_match.h"

namespace wexo {

namespace {

// Draws fifteen teams into a bracket, announces one pairing with its odds, takes a stake press and
// opens the watched match. Control runs through popups: closing the rules shuffles `my_Array` and
// fills ten slots, a delayed call shows the pairing, either side's button opens the stakes, and a
// stake leads to `nextFun`. The bracket, the announcement and the match all read the shuffled
// order of `my_Array`, so it must not change after `kaishi`.
struct TeamRow {
    const char* zd;
    int pl;
};

// In the order the draw starts from.
constexpr TeamRow kRows[15] = {
    {"HELLRAISERS", 10}, {"ASUS", 10}, {"NEWBEE", 10}, {"HGT", 10}, {"NV", 20},
    {"ALLIANCE", 30},    {"NiP", 20},  {"LGD", 50},    {"TE", 50},  {"C9", 60},
    {"EHOME", 30},       {"IG", 100},  {"EG", 150},    {"VG", 150}, {"TS", 150},
};

constexpr const char* kLaterSlots[9] = {"d1l1", "d1l2", "d2l1", "d2l2", "d3l1",
                                        "d3l2", "d4l1", "d4l2", "d5l1"};
constexpr const char* kStakes[3] = {"1万元", "5万元", "10万元"};

// Weights are tenths of the payout: `pl` 10 gives 1, 150 gives 15.
std::string odds(const Value& row) {
    return formatNumber(row.get("pl").num() / 10);
}

}  // namespace

std::string DZT::bszdA;
std::string DZT::bszdB;

void DZT::classLoad() {
    bszdA.clear();
    bszdB.clear();
}

Value DZT::teamRows() {
    Value rows = Value::list();
    for (const TeamRow& r : kRows) {
        Value row = Value::record();
        row.set("zd", r.zd);
        row.set("pl", r.pl);
        rows.push(row);
    }
    return rows;
}

// Each team is quoted the other's weight, so the heavier one pays less: EG (150) against NEWBEE
// (10) shows EG at 1:1 and NEWBEE at 1:15.
std::string DZT::pairingText(const Value& a, const Value& b) {
    const std::string nameA = a.get("zd").toString(), nameB = b.get("zd").toString();
    const std::string eleven(11, ' '), sixteen(16, ' ');
    return "第一轮竞猜，TI冒泡赛，由 " + nameA + " 对阵 " + nameB + " \n\n" + "赔率为: " + nameA +
           eleven + "1:" + odds(b) + " \n\n" + sixteen + nameB + eleven + "1:" + odds(a);
}

DZT::DZT() : Clip("DZT") {
    name = "DZT";
    clo = child<Clip>("clo");
    winz = child<Clip>("winz");
    ggb = std::make_shared<GGB>();
    ggb->name = "ggb";
    cggb = std::make_shared<GGB>("DZTGGB");
    cggb->name = "cggb";
    caiggb = std::make_shared<XZJL>();
    caiggb->name = "caiggb";
    // 1. The close button and the rows.
    onClick(*clo, "cloFun", [this] { cloFun(); });
    my_Array = teamRows();
    // 2. The rules.
    ggb->setNotice(kRules, std::nullopt, "确定", {}, [this] { ggbFun(); });
    addChild(ggb);
    keepCloseOnTop();
    // The stakes keep one action each, however often the popup shows.
    for (int k = 1; k <= 3; ++k) GGB::label(caiggb->button(k), kStakes[k - 1]);
    onClick(caiggb->button(1), "dz1Fun", [this] { dz1Fun(); });
    onClick(caiggb->button(2), "dz2Fun", [this] { dz2Fun(); });
    onClick(caiggb->button(3), "dz3Fun", [this] { dz3Fun(); });
}

DZT::~DZT() = default;

// The pairing popup never leaves, so the way out stays above every popup of the table.
void DZT::keepCloseOnTop() {
    addChild(clo);
}

void DZT::cloFun() {
    removeFromParent();
}

void DZT::ggbFun() {
    if (ggb->parent() != this) return;  // one press
    ggb->removeFromParent();
    kaishi();
}

void DZT::kaishi() {
    rng().shuffle(my_Array);
    // Slot a10 takes row 0 and a1 takes row 9; rows 10 to 14 of the shuffled list get no slot.
    for (int slot = 10; slot >= 1; --slot) {
        winz->text("a" + std::to_string(slot) + ".wz").text =
            my_Array.at(static_cast<std::size_t>(10 - slot)).get("zd").toString();
    }
    GGB::label(*winz->child<Clip>("bzgj"), "查看");
    const ColorMatrix grey =
        ColorMatrix::fromSaturationBrightness(kGreySaturation, kGreyBrightness);
    for (const char* slot : kLaterSlots) {
        auto clip = winz->child<Clip>(slot);
        clip->text("wz").text = "待定";
        clip->filters = {grey};
    }
    delayedCall(*this, kPairingDelay, [this] { dyl(); });
}

void DZT::dyl() {
    // Rows 1 and 2 stand in slots a9 and a8. `nextFun` must read the same two rows, or the match
    // would differ from the announcement.
    const Value a = my_Array.at(1), b = my_Array.at(2);
    cggb->setNotice(
        pairingText(a, b), a.get("zd").toString(), b.get("zd").toString(), [this] { yzaFun(); },
        [this] { yzbFun(); });
    addChild(cggb);
    keepCloseOnTop();
}

void DZT::yzaFun() {
    showStakes();
}
void DZT::yzbFun() {
    showStakes();
}

// The pairing popup stays up beneath, so a side can be pressed again after a stake and this shows
// the same popup anew.
void DZT::showStakes() {
    addChild(caiggb);
    keepCloseOnTop();
}

void DZT::dz1Fun() {
    stake();
}
void DZT::dz2Fun() {
    stake();
}
void DZT::dz3Fun() {
    stake();
}

// The table settles no bet: side and stake are not kept; the match's own prize is the payout.
void DZT::stake() {
    if (caiggb->parent() != this) return;  // one press
    caiggb->removeFromParent();
    nextFun();
}

void DZT::nextFun() {
    // Both names must be set before the `DCZJ` is made: its constructor reads them for its
    // headings and to find each team's roster block.
    bszdA = my_Array.at(1).get("zd").toString();
    bszdB = my_Array.at(2).get("zd").toString();
    addChild(std::make_shared<DCZJ>());
}

}  // namespace wexo
