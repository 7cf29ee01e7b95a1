// The hub screen: its staged start, buttons, notices, messages and the screens it opens.
#include "hub/hub.h"

#include "career/index.h"
#include "career/season.h"
#include "hub/boards.h"
#include "hub/calendar.h"
#include "hub/leaderboard.h"
#include "hub/standings.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "screens/match/career_match.h"
#include "screens/match/press.h"
#include "screens/modes/betting.h"
#include "screens/modes/duel.h"
#include "screens/online/lobby.h"
#include "screens/squad/lineup.h"
#include "screens/squad/market.h"
#include "screens/squad/selfmade.h"
#include "screens/squad/training.h"
#include "ui/strip.h"

namespace wexo {

namespace {
constexpr const char* kWelcome =
    "你已经正式进入《Torvane》的游戏世界，请点击“新消息”按钮，查看最新信息。";
constexpr const char* kLineupRefusal =
    "你还没有一个基本的布阵思路，请先点击“战术布置”按钮布置一个阵容。";
constexpr const char* kBetNoMoney = "金钱不足5万元，";
constexpr const char* kSelfMadeNoMoney = "金钱不足5万元，钱不够！";
constexpr const char* kSelfMadeFee = "将在你的资金中扣除5万元，请慎重决定。";
constexpr const char* kTrainingNotice =
    "这次训练将进行到下周日的比赛日，根据下一个对手，请你制定一下训练的目标。训练后将得到升级卡牌，"
    "你可以使用升级卡牌提升队员能力。";
constexpr const char* kNoMessages = "没有新的消息";
constexpr double kMinFunds = 5;
constexpr double kSelfMadeFeeAmount = 5;  // 万
}  // namespace

GAME::GAME() : Clip("GAME") {
    xlan = child<ANN>("xlan");
    bzan = child<ANN>("bzan");
    ryan = child<ANN>("ryan");
    zhan = child<ANN>("zhan");
    phb = child<ANN>("phb");
    xiaoan = child<ANN>("xiaoan");
    dtms = child<ANN>("dtms");
    DC = child<ANN>("DC");
    zzdy = child<ANN>("zzdy");
    webpk = child<ANN>("webpk");
    zdmc = child<TextField>("zdmc");
    fstext = child<TextField>("fstext");
    zjz = child<TextField>("zjz");
    gzz = child<TextField>("gzz");
    xldz = child<TextField>("xldz");
    zgls = child<TextField>("zgls");
    zglb = child<TextField>("zglb");
    zsc = child<TextField>("zsc");
    riqi = child<RILI>("riqi");
    zrzhong = child<Clip>("zrzhong");
    jfb1 = child<lspm>("jfb1");
    jfb2 = child<lspmz>("jfb2");
    ggb = std::make_shared<GGB>();
    nxiao = std::make_shared<XIAOX>();
    nsc = std::make_shared<BLDZ>();

    // 1. As at the end of a refresh: week label, no pending request, the strip if due.
    newxsFun();
    // 2.
    delayedCall(*this, 2, [this] { delayedStart(); });
    // 3. A preload only; a failing advertising service is no concern of the hub.
    try {
        services().ads->requestInterstitial(settings::kInterstitialUnit);
    } catch (...) {
    }
}

GAME::~GAME() = default;

void GAME::delayedStart() {
    if (services().ads->interstitialReady()) services().ads->showInterstitial();
    xlan->setLabel("训练");
    bzan->setLabel("战术布置");
    ryan->setLabel("查看赛程");
    zhan->setLabel("转会市场");
    phb->setLabel("排行榜");
    xiaoan->setLabel("新消息");
    dtms->setLabel("SOLO战");
    zzdy->setLabel("自制队员");
    webpk->setLabel("网络战队PK");
    onClick(*dtms, "dtmsFun", [this] { dtmsFun(); });
    onClick(*DC, "dcFun", [this] { dcFun(); });
    onClick(*zzdy, "zzdyFun", [this] { zzdyFun(); });
    onClick(*webpk, "webFun", [this] { webFun(); });
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
    // The first refresh gives `xlan` its action.
    delayedCall(*this, 1, [this] { suaxing(); });
}

void GAME::kai() {
    onClick(*bzan, "bzFun", [this] { bzFun(); });
    onClick(*xiaoan, "xiaoFun", [this] { xiaoFun(); });
    onClick(*ryan, "ryFun", [this] { ryFun(); });
    onClick(*phb, "phFun", [this] { phFun(); });
    onClick(*zhan, "zhFun", [this] { zhFun(); });
    if (index::gamedyc == 0) showWelcome();
}

// A hub off screen (the prepared one, or one a newer hub replaced) leaves the request to the
// hub on screen.
void GAME::shpdFrameHandler() {
    if (!onStage()) return;
    if (newxs == 1) suaxing();
}

// ---------------------------------------------------------------- notices

void GAME::showWelcome() {
    showNotice(kWelcome, std::nullopt, "确定", {}, [this] { commonClose(); });
}

void GAME::showNotice(std::string text, std::optional<std::string> a1Label, std::string a2Label,
                      std::function<void()> onA1, std::function<void()> onA2) {
    addChild(ggb);
    ggb->setNotice(std::move(text), std::move(a1Label), std::move(a2Label), std::move(onA1),
                   std::move(onA2));
}

void GAME::closeNotice() {
    ggb->detachActions();
    ggb->removeFromParent();
}

void GAME::commonClose() {
    index::gamedyc = 1;
    index::putAndSave("gamedyc", 1);
    closeNotice();
}

void GAME::refuse(std::string text) {
    showNotice(std::move(text), std::nullopt, "确定", {}, [this] { commonClose(); });
}

// ---------------------------------------------------------------- the sliding panel

void GAME::slideInPanel(std::string text, double seconds) {
    nxiao->wz().text = std::move(text);
    nxiao->x = kOffRight;
    nxiao->y = kPanelY;
    addChild(nxiao);
    tweenTo(*nxiao, seconds, {.x = kPanelX});
}

// Training week: the notice first; a tap on it opens the training screen.
void GAME::xlFun() {
    offClick(*nxiao, "xiaoxFun");
    slideInPanel(kTrainingNotice, 0.2);
    onClick(*nxiao, "xlzrFun", [this] { xlzrFun(); });
}

void GAME::xlzrFun() {
    // Training advances the week and raises the refresh request when it ends.
    offClick(*nxiao, "xlzrFun");
    nxiao->removeFromParent();
    addChild(std::make_shared<XLZR>());
}

// Messages: each one leaves the queue only after it was shown and tapped.
void GAME::xiaoFun() {
    offClick(*nxiao, "xlzrFun");
    Value first = index::xxArr.at(0);
    slideInPanel(first.isString() ? first.str() : kNoMessages, 0.2);
    onClick(*nxiao, "xiaoxFun", [this] { xiaoxFun(); });
}

void GAME::xiaoxFun() {
    nxiao->removeFromParent();
    // One step per reading: a second tap before the step ran must not remove a message that
    // was never shown.
    if (m_messageStep) Runtime::current().cancel(m_messageStep);
    m_messageStep = delayedCall(*this, 0.5, [this] { nextMessage(); });
}

void GAME::nextMessage() {
    m_messageStep = 0;
    if (index::xxArr.size() == 0) return;
    index::xxArr.removeAt(0);
    index::putAndSave("xxArr", index::xxArr);
    Value first = index::xxArr.at(0);
    offClick(*nxiao, "xlzrFun");
    slideInPanel(first.isString() ? first.str() : kNoMessages, 0.5);
    onClick(*nxiao, "xiaoxFun", [this] { xiaoxFun(); });
}

// ---------------------------------------------------------------- buttons

void GAME::bsFun() {
    if (!index::hasKey("zrArr")) {
        refuse(kLineupRefusal);
        return;
    }
    Value stored = index::read("dsint");
    index::dsint = stored.present() ? stored.toInt() : 0;
    auto match = std::make_shared<BISHAI>();
    addChild(match);
    if (index::dqz < season::kAfterGroupWeek) {
        addChild(nsc);
        nsc->creat();
        onClick(*nsc, "bldFun", [this] { nsc->removeFromParent(); });
    }
    match->addChild(std::make_shared<DUIHUA>());
}

void GAME::bzFun() {
    addChild(std::make_shared<BZMV>());
}

void GAME::ryFun() {
    addChild(std::make_shared<CKSC>());
}

void GAME::zhFun() {
    addChild(std::make_shared<ZHUI>());
}

void GAME::phFun() {
    addChild(std::make_shared<DUC>());
}

void GAME::dtmsFun() {
    addChild(std::make_shared<DTMS>());
}

void GAME::dcFun() {
    if (index::zhiji < kMinFunds) {
        refuse(kBetNoMoney);
        return;
    }
    addChild(std::make_shared<DZT>());
}

void GAME::zzdyFun() {
    if (index::zhiji < kMinFunds) {
        refuse(kSelfMadeNoMoney);
        return;
    }
    showNotice(
        kSelfMadeFee, "自制选手", "放弃", [this] { zzdyConfirm(); }, [this] { closeNotice(); });
}

void GAME::zzdyConfirm() {
    closeNotice();
    auto screen = std::make_shared<ZZDY>();
    addChild(screen);
    ZZDY::mxdj = 40;
    screen->kaishi();
    index::zhiji = subtractTenths(index::zhiji, kSelfMadeFeeAmount);
    index::putAndSave("zhiji", index::zhiji);
}

void GAME::webFun() {
    if (!index::hasKey("zrArr")) {
        refuse(kLineupRefusal);
        return;
    }
    addChild(std::make_shared<WEBGAME>());
}

void GAME::addPlayerStrip() {
    // Just above the placeholder, so a notice or screen opened meanwhile stays on top.
    addChildAt(std::make_shared<MYZR>(), static_cast<std::size_t>(childIndex(zrzhong.get()) + 1));
    zrzhong->visible = false;
}

}  // namespace wexo
