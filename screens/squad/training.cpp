// Weekly training: attempts, the card grid, applying the card and the end of the week.
#include "screens/squad/training.h"

#include <climits>
#include <cmath>

#include "career/hub_state.h"
#include "career/index.h"
#include "career/season.h"
#include "data/player_fields.h"
#include "data/ranks.h"
#include "platform/runtime.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {

int XLZR::sjInt = 1;
int XLZR::jjInt = 1;

namespace {

// The keys of the season reset as it leaves them, put for one flush. "zdjf13".."zdjf16" are
// left out: every refresh from week 38 on has stored 0.
void putSeasonReset(const Value& tids) {
    index::put("tidsarr", tids);
    for (int i = 1; i <= 12; ++i) index::put("zdjf" + std::to_string(i), 0.0);
    for (int i = 1; i <= 10; ++i) index::put("pm" + std::to_string(i), std::string());
    index::put("dsint", 0);
    index::put("sj", 0);
    index::put("dqz", 1);
    index::put("tijs", 0);
    index::put("jhspm", 0);
}

constexpr const char* kUpgrade = "升级";
constexpr const char* kDone = "完成";
constexpr const char* kClose = "关闭";
constexpr const char* kOk = "确定";
constexpr const char* kRaisedStart = "上升：1";
constexpr const char* kLoweredStart = "下降：1";
constexpr const char* kRaisedLabel = "上升:";
constexpr const char* kLoweredLabel = "降低:";
constexpr const char* kRateFirst = "升级成功率为100%";
constexpr const char* kRateAfterFirst = "升级成功率约80%";
constexpr const char* kRatePrefix = "升级成功率约";
constexpr const char* kRateSuffix = "%.";
constexpr const char* kSuccessHead = "升级成功，现在这张卡牌已经可以升级一个队员的";
constexpr const char* kSuccessTail = "项能力。";
constexpr const char* kSuccessWarning =
    "提醒：升级有风险，成功机率已经降低，如果升级失败你将失去这次训练的成果。请慎重决定是否继续升级"
    "。";
constexpr const char* kFailure = "升级失败，这次的训练成果全白费了，谁的能力也没有得到提升。";
constexpr const char* kShowCard =
    "现在你能看到这升级卡牌的升级属性，请选择升级对象。你的选择队员的能力就能得到提升。";
constexpr const char* kResultOf = "的";
constexpr const char* kRaisedItem = "属性、";
constexpr const char* kRaisedEnd = "得到了提升,";
constexpr const char* kLoweredEnd = "属性被降低了.";

constexpr int kMaxRaised = 10;
constexpr double kAttemptSeconds = 2;
constexpr double kSlideSeconds = 0.5;

// Where the panel rests once it has slid in.
constexpr double kPanelX = 24, kPanelY = 330;
// The grid's bars, in the screen's coordinates (the grid sits at the origin).
constexpr double kBarX = 36, kBarY = 402, kBarStepX = 168, kBarStepY = 64;

// Attribute changes carry no bound, but never wrap a 32-bit value.
int stepped(int v, int by) {
    if (by > 0 && v == INT_MAX) return v;
    if (by < 0 && v == INT_MIN) return v;
    return v + by;
}

}  // namespace

SJJT::SJJT() : Clip("SJJT") {}
JJJT::JJJT() : Clip("JJJT") {}

SJKP::SJKP() : Clip("SJKP") {
    sjan = child<ANN>("sjan");
    fqan = child<ANN>("fqan");
    sjt = child<SJJT>("sjt");
    jjt = child<JJJT>("jjt");
    sjts = child<TextField>("sjts");
    ss = child<TextField>("ss");
    xj = child<TextField>("xj");
    sjan->setLabel(kUpgrade);
    ss->text = kRaisedStart;
    xj->text = kLoweredStart;
}

SJTIAO::SJTIAO() : Clip("SJTIAO") {
    text("wz").mouseEnabled = false;
}

SJCK::SJCK() : Clip("SJCK") {}

void SJCK::creat() {
    nArr.clear();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            auto bar = std::make_shared<SJTIAO>();
            bar->name = "bar" + std::to_string(c) + std::to_string(r);
            bar->x = kBarX + kBarStepX * c;
            bar->y = kBarY + kBarStepY * r;
            addChild(bar);
            nArr.push_back(std::move(bar));
        }
    }
}

SJTIAO& SJCK::bar(int column, int row) const {
    return *nArr.at(static_cast<std::size_t>(column * 3 + row));
}

int XLZR::divisor(int level) {
    switch (level) {
        case 2:
            return 1500;
        case 3:
            return 2000;
        case 4:
            return 3000;
        case 5:
            return 4000;
        case 6:
            return 5000;
        case 7:
            return 6000;
        case 8:
            return 10000;
        case 9:
            return 20000;
        default:
            return 0;
    }
}

long long XLZR::ratePercent(int sum, int divisor) {
    if (divisor == 0) return 0;
    const double share = static_cast<double>(sum) / static_cast<double>(divisor);
    return static_cast<long long>(std::trunc(share * 100));
}

int XLZR::trainingSum() {
    long long sum = 0;
    for (std::size_t slot = 0; slot < 5; ++slot) {
        Value rec = index::heroArr.at(slot);
        sum += rec.get("xltl").toInt();
        sum += rec.get("jy").toInt();
        sum += rec.get("yex").toInt();
    }
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

XLZR::XLZR() : Clip("XLZR") {
    creat();
    creatsz();
}

XLZR::~XLZR() = default;

int XLZR::entry(int e) const {
    if (e < 1 || static_cast<std::size_t>(e) > szArr.size()) return 0;
    return szArr[static_cast<std::size_t>(e - 1)];
}

const std::string& XLZR::label(int e) const {
    static const std::string none;
    if (e < 2 || static_cast<std::size_t>(e - 2) >= ssArr.size()) return none;
    return ssArr[static_cast<std::size_t>(e - 2)];
}

void XLZR::creat() {
    // The five cards, by slot.
    for (int k = 1; k <= 5; ++k) {
        auto& card = A[static_cast<std::size_t>(k - 1)];
        card = child<ZHK>("A" + std::to_string(k));
        GEIZI(*card, index::heroArr.at(static_cast<std::size_t>(k - 1)), CardView::XLZ);
        onClick(*card, "arrFun", [this, k] { arrFun(k); });
    }

    // The panel slides in from the left.
    sjkp = std::make_shared<SJKP>();
    sjkp->name = "sjkp";
    addChild(sjkp);
    sjkp->sjt->gotoAndStop(1);
    sjkp->jjt->gotoAndStop(1);
    sjkp->sjts->text = kRateFirst;
    sjkp->x = kOffLeft;
    sjkp->y = kPanelY;
    tweenTo(*sjkp, kSlideSeconds, TweenProps{.x = kPanelX});
    onClick(*sjkp->sjan, "sjanFun", [this] { sjanFun(); });
    onClick(*sjkp->fqan, "fqanFun", [this] { fqanFun(); });
    sjkp->fqan->visible = false;
    sjkp->fqan->setLabel(kDone);

    // The counts follow the card on every frame.
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });

    // The popup has one button; the badges show the ranks.
    ggb = std::make_shared<GGB>();
    ggb->name = "ggb";
    ggb->a1().visible = false;
    for (std::size_t k = 0; k < 5; ++k)
        if (auto frame = badgeFrame(index::herodjArr.at(k))) A[k]->nml->gotoAndStop(*frame);

    nxuan = std::make_shared<XUANS>();
    nxuan->name = "nxuan";
    anngm = std::make_shared<ANN>();
    anngm->name = "anngm";
    onClick(*anngm, "gmFun", [this] { gmFun(); });
    anngb = std::make_shared<ANN>();
    anngb->name = "anngb";
    onClick(*anngb, "delFun", [this] { delFun(); });

    m_shield = makeClip("XLZR_shield");
    m_shield->name = "shield";
}

void XLZR::creatsz() {
    szArr.clear();
    for (int n = 1; n <= kAttributeCount; ++n) szArr.push_back(n);
    rng().shuffle(szArr);
    ssArr.clear();
    for (std::size_t i = 1; i < szArr.size(); ++i)
        ssArr.emplace_back(kAttributes[static_cast<std::size_t>(szArr[i] - 1)].label);
}

void XLZR::shpdFrameHandler() {
    sjkp->ss->text = kRaisedLabel + std::to_string(sjInt);
    sjkp->xj->text = kLoweredLabel + std::to_string(jjInt);
}

bool XLZR::inputLocked() const {
    return m_pending || m_dead || m_ended || ggb->parent() || nxuan->parent();
}

// ---- attempts

void XLZR::sjanFun() {
    if (inputLocked()) return;
    m_pending = true;
    sjkp->sjt->gotoAndPlay(1);
    sjkp->jjt->gotoAndPlay(1);
    offClick(*sjkp->sjan, "sjanFun");
    addChild(m_shield);
    delayedCall(*this, kAttemptSeconds, [this] { sjjgFun(); });
}

void XLZR::sjjgFun() {
    sjkp->sjt->gotoAndStop(1);
    sjkp->jjt->gotoAndStop(1);
    m_shield->removeFromParent();
    m_pending = false;
    sjjsFun();
    if (!m_dead) onClick(*sjkp->sjan, "sjanFun", [this] { sjanFun(); });
}

void XLZR::sjjsFun() {
    const int level = sjInt;
    if (level == 1) {
        sjcg();
        sjkp->sjts->text = kRateAfterFirst;
        return;
    }
    if (level >= kMaxRaised) return;  // the card is full: the arrows only played
    const int d = divisor(level);
    const int s = trainingSum();
    const int r = rng().draw(d);
    if (r < s)
        sjcg();
    else
        sjsb();
    sjkp->sjts->text = kRatePrefix + std::to_string(ratePercent(s, d)) + kRateSuffix;
}

void XLZR::sjcg() {
    ++sjInt;
    showMessage(kSuccessHead + std::to_string(sjInt) + kSuccessTail + "\n\n" + kSuccessWarning,
                [this] { ggbFun(); });
    sjkp->fqan->visible = true;
}

void XLZR::sjsb() {
    killCardsAndPanel();
    showMessage(kFailure, [this] { jiesFun(); });
}

void XLZR::ggbFun() {
    ggb->detachActions();
    closeMessage();
}

// ---- the card

void XLZR::fqanFun() {
    if (inputLocked() || sjck) return;
    showMessage(kShowCard, [this] { jieFun(); });
}

void XLZR::jieFun() {
    ggb->detachActions();
    closeMessage();
    sjkp->removeFromParent();
    if (sjck) return;
    sjck = std::make_shared<SJCK>();
    sjck->name = "sjck";
    sjck->creat();
    addChild(sjck);
    for (int j = 1; j <= 9; ++j) {
        SJTIAO& bar = sjck->bar((j - 1) % 3, (j - 1) / 3);
        if (j <= sjInt) {
            bar.wz().text = label(j + 2) + "+1";
            bar.aa().gotoAndStop(1);
        } else if (j == sjInt + 1) {
            bar.wz().text = label(j + 2) + "-1";
            bar.aa().gotoAndStop(2);
        } else {
            bar.visible = false;
        }
    }
}

// ---- applying the card

void XLZR::arrFun(int slot) {
    if (inputLocked()) return;
    nxuan->openOn(*this);
    // The attributes the card leaves alone show their own grades (frame 3 for all of them
    // would show every one as low, against the sheet's legend); the card's own show its arrows.
    GEIZIz(*nxuan, index::heroArr.at(static_cast<std::size_t>(slot - 1)));
    for (int e = 3; e <= sjInt + 2; ++e)
        nxuan->mark(entry(e)).gotoAndStop(static_cast<int>(Grade::Raised));
    nxuan->mark(entry(sjInt + 3)).gotoAndStop(static_cast<int>(Grade::Lowered));
    sjNum = slot;
    anngm->setLabel(kUpgrade);
    anngm->visible = true;
    anngb->setLabel(kClose);
    nxuan->placeButtons(anngb, anngm);
}

void XLZR::delFun() {
    nxuan->close();
}

void XLZR::gmFun() {
    if (m_pending || m_dead || m_ended || sjNum < 1 || sjNum > 5) return;
    sjFun();
}

void XLZR::sjFun() {
    killCardsAndPanel();
    // Raised entries 3..sjInt + 2, then the lowered entry sjInt + 3.
    const int last = sjInt + 3;
    for (int e = 3; e <= last; ++e) {
        int PlayerFields::*member = kAttributes[static_cast<std::size_t>(entry(e) - 1)].member;
        int& v = static_cast<PlayerFields&>(*nxuan).*member;
        v = stepped(v, e == last ? -1 : 1);
    }
    sjzhe = nxuan->namea + kResultOf;
    for (int e = 3; e < last; ++e) sjzhe += label(e) + kRaisedItem;
    sjzhe += kRaisedEnd + label(last) + kLoweredEnd;
    // Template copy and clone in place of the slot's record; pzz stays the purchase's.
    heroOBJ::heroSJ = static_cast<const PlayerFields&>(*nxuan);
    Value fresh = cloneRecord(heroOBJ::heroSJ);
    index::heroArr.setAt(static_cast<std::size_t>(sjNum - 1), fresh);
    GEIZIz(*nxuan, fresh, SheetShow::SjxsFun);
    // Baochun: the whole roster, as a copy, and the week's end in the same flush, so a quit
    // before the result's button cannot train this week twice.
    index::saveRoster();
    if (index::dqz < season::kSeasonWeeks)
        index::put("dqz", index::dqz + 1);
    else
        putSeasonReset(Value::list());
    index::save();
    m_weekSaved = true;
    nxuan->close();
    showMessage(sjzhe, [this] { jiesFun(); });
}

// ---- the end of the week

void XLZR::jiesFun() {
    if (m_ended) return;
    m_ended = true;
    auto keep = shared_from_this();
    ggb->detachActions();
    removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
    sjInt = 1;
    jjInt = 1;
    HubState::newxs = 1;
    removeFromParent();
    if (index::dqz < season::kSeasonWeeks) {
        ++index::dqz;
        index::put("dqz", index::dqz);
        if (!m_weekSaved) index::save();
        return;
    }
    // The season reset.
    index::dqz = 1;
    index::sj = 0;
    index::dsint = 0;
    index::tidsArr = Value::list();
    for (int i = 1; i <= 16; ++i) index::zdjf[i] = 0;
    for (int i = 1; i <= 10; ++i) index::pm[i].clear();
    index::tijs = 0;
    index::jhspm = 0;
    // Put again after an applied card too, so the store holds the live list.
    putSeasonReset(index::tidsArr);
    if (!m_weekSaved) index::save();
}

// ---- the popup

void XLZR::showMessage(std::string text, std::function<void()> action) {
    // The shield stays put while the popup slides, so nothing below answers meanwhile.
    addChild(m_shield);
    ggb->x = kOffLeft;
    addChild(ggb);
    ggb->setNotice(std::move(text), std::nullopt, kOk, {}, std::move(action));
    tweenTo(*ggb, kSlideSeconds, TweenProps{.x = 0});
}

void XLZR::closeMessage() {
    ggb->removeFromParent();
    m_shield->removeFromParent();
}

void XLZR::killCardsAndPanel() {
    m_dead = true;
    for (auto& card : A) offClick(*card, "arrFun");
    offClick(*sjkp->sjan, "sjanFun");
    offClick(*sjkp->fqan, "fqanFun");
}

}  // namespace wexo
