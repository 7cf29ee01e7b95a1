// The self-made player mini-game.
#include "screens/squad/selfmade.h"

#include <algorithm>

#include "career/hero_pools.h"
#include "career/index.h"
#include "platform/runtime.h"
#include "ui/sheet.h"

namespace wexo {

double ZZDY::mxdj = 60;

namespace {

// The report list that a top-graded attribute's label joins. None marks attributes that no list
// counts: numbers 6 to 10, which jsscFun reads as the values of the five positions.
enum class List { None, Technique, Lanes, Mind };

struct AttrLabel {
    List list;
    const char* label;
};

// By attribute number 1..30 (index 0 unused).
constexpr AttrLabel kLabels[31] = {
    {List::None, ""},          {List::Technique, "GANK"}, {List::Lanes, "中路"},
    {List::Lanes, "劣势路"},   {List::Lanes, "优势路"},   {List::Technique, "对线"},
    {List::None, ""},          {List::None, ""},          {List::None, ""},
    {List::None, ""},          {List::None, ""},          {List::Technique, "技术"},
    {List::Technique, "手速"}, {List::Technique, "预判"}, {List::Mind, "敬业"},
    {List::Mind, "镇定"},      {List::Mind, "勇猛"},      {List::Mind, "集中"},
    {List::Mind, "决断"},      {List::Technique, "防守"}, {List::Technique, "进攻"},
    {List::Mind, "团队合作"},  {List::Mind, "训练投入"},  {List::Mind, "灵活"},
    {List::Mind, "耐力"},      {List::Mind, "激励"},      {List::Mind, "适应性"},
    {List::Mind, "意识力"},    {List::Mind, "想象力"},    {List::Mind, "领导力"},
    {List::Mind, "野心"},
};

// The sheet's text and grade mark of attribute k: a1..a10, b1..b10, c1..c10.
std::string attrText(int k) {
    const char letter = k <= 10 ? 'a' : k <= 20 ? 'b' : 'c';
    return std::string(1, letter) + std::to_string((k - 1) % 10 + 1);
}

// Same grouping as attrText with the letter doubled, so 11 gives bb1.
std::string attrMark(int k) {
    const char letter = k <= 10 ? 'a' : k <= 20 ? 'b' : 'c';
    return std::string(2, letter) + std::to_string((k - 1) % 10 + 1);
}

// This screen draws 60 as low, unlike the sheet's own rule.
int gradeFrame(int v) {
    if (v >= 80) return 1;
    if (v >= 61) return 2;
    return 3;
}

struct BestPosition {
    const char* field;
    int pool;
    const char* word;
    const char* move;
};

constexpr BestPosition kBest[] = {
    {"wz1", 1, "一号位", "暴走"}, {"wz2", 2, "二号位", "三杀"}, {"wz3", 3, "三号位", "战意"},
    {"wz4", 4, "四号位", "游走"}, {"wz5", 5, "五号位", "游走"},
};

// The mark follows each label, the last one too, so one label "GANK" gives "GANK、". An empty list
// gives an empty string, but report handles that case before calling.
std::string joinWithPause(const std::vector<std::string>& labels) {
    std::string out;
    for (const auto& l : labels) out += l + "、";
    return out;
}

}  // namespace

ZZDY::ZZDY() : Clip("ZZDY") {
    zdmc = child<TextField>("zdmc");
    qd = child<ANN>("qd");
    xuans = std::make_shared<XUANS>();
    tzann = std::make_shared<ANN>();
    tzann->name = "tzann";
    tzann->x = 1060;
    tzann->y = 620;
    ggb = std::make_shared<GGB>();
    ggba = std::make_shared<GGB>();
    ggba->name = "ggba";
    ggbm = std::make_shared<XZJL>();
}

ZZDY::~ZZDY() = default;

int ZZDY::roll() {
    auto& r = rng();
    // At base 40 the profile phsz, drawn once in kaishi, sets the spread for the whole player: 1
    // and 4 add up to 60 to a floor of 40, 2 and 5 add up to 40 to the same floor, and the rest
    // add up to 40 to a floor of 60.
    if (mxdj == 40) {
        switch (phsz) {
            case 1:
            case 4:
                return r.draw(60) + 40;
            case 2:
            case 5:
                return r.draw(40) + 40;
            default:
                return r.draw(40) + 60;
        }
    }
    // For other bases the spread is the distance above 60: base 75 adds up to 15 to 75. At 60 or
    // below the span is not positive, so nothing is drawn and the roll is the base itself.
    int span = static_cast<int>(mxdj - 60);
    return (span > 0 ? r.draw(span) : 0) + static_cast<int>(mxdj);
}

void ZZDY::kaishi() {
    phsz = rng().draw(5);
    qd->setLabel("确定");
    // The button stays hidden until zdFun's frame handler sees a name that is not empty.
    qd->visible = false;
    onClick(*zdmc, "zdFun", [this] { zdFun(); });
    onClick(*qd, "qdFun", [this] { qdFun(); });
}

void ZZDY::zdFun() {
    clearPrompt(*zdmc);
    // The prompt is cleared on the first click only; were the handler kept, a later click into the
    // field would wipe the name already typed.
    offClick(*zdmc, "zdFun");
    if (m_cleared) return;
    m_cleared = true;
    addEventListener(EventType::EnterFrame, "shpdFrameHandler",
                     [this] { qd->visible = !zdmc->text.empty(); });
}

// Cancelling only takes the popup away. The name field and the button keep working, so the player
// can be renamed and the question asked again.
void ZZDY::qdFun() {
    addChild(ggb);
    ggb->setNotice(
        "      这个队员的名字是：" + zdmc->text + ".点击确认，开始制作。", "确定", "取消",
        [this] { a1Fun(); }, [this] { ggb->removeFromParent(); });
}

void ZZDY::a1Fun() {
    // Making starts once; the sheet covers the name entry from then on.
    if (m_started) return;
    m_started = true;
    // The name is fixed at this point; the report later uses this copy and not the text field.
    name = zdmc->text;
    removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
    addChild(xuans);
    xuans->text("d1").text = name;
    xuans->text("d2").text = "无";
    xuans->text("d3").text = "China";
    xuans->text("d4").text = "无";
    xuans->text("d5").text = "无";
    xuans->text("e1").text = "无";
    xuans->text("d0").text = "未计算";
    // No grade before an attribute is rolled: its mark shows once the number stops.
    for (int k = 1; k <= 30; ++k) xuans->child<Clip>(attrMark(k))->visible = false;
    addEventListener(EventType::EnterFrame, "shpdFramebb", [this] { shpdFramebb(); });
    addChild(tzann);
    tzann->setLabel("停止");
    tzann->visible = true;
    onClick(*tzann, "tzFun", [this] { tzFun(); });
}

// num counts the numbers already stopped, so num + 1 is the one rolling. Each frame overwrites its
// value and text, and the last roll before the click is the one that stays.
void ZZDY::shpdFramebb() {
    if (num >= 30) return;
    lsshu = roll();
    attr[num + 1] = lsshu;
    xuans->text(attrText(num + 1)).text = std::to_string(lsshu);
}

void ZZDY::tzFun() {
    // Hiding the button and dropping its handler lets one click stop one number. addFun brings
    // both back 0.1 seconds later, while the next attribute is already rolling.
    tzann->visible = false;
    offClick(*tzann, "tzFun");
    const int k = num + 1;
    const int frame = gradeFrame(lsshu);
    xuans->child<Clip>(attrMark(k))->gotoAndStop(frame);
    xuans->child<Clip>(attrMark(k))->visible = true;
    // Only values of 80 or more reach the lists, and the lengths of these lists decide the price
    // in report.
    if (frame == 1) {
        switch (kLabels[k].list) {
            case List::Technique:
                scndl.push_back(kLabels[k].label);
                break;
            case List::Lanes:
                flnl.push_back(kLabels[k].label);
                break;
            case List::Mind:
                jsnl.push_back(kLabels[k].label);
                break;
            case List::None:
                break;
        }
    }
    // From here shpdFramebb writes to the next attribute, so the mark and label of attribute k
    // must be settled first.
    ++num;
    if (num < 30) {
        delayedCall(*this, 0.1, [this] { addFun(); });
        return;
    }
    long long sum = 0;
    for (int i = 1; i <= 30; ++i) sum += attr[i];
    // Integer division drops the fraction: a sum of 2117 gives 70.
    pzz = static_cast<int>(sum / 30);
    xuans->text("d0").text = std::to_string(pzz);
    removeEventListener(EventType::EnterFrame, "shpdFramebb");
    jsscFun();
}

void ZZDY::addFun() {
    tzann->visible = true;
    onClick(*tzann, "tzFun", [this] { tzFun(); });
}

void ZZDY::jsscFun() {
    dywz.clear();
    // Attributes 6 to 10 hold the values for positions wz1 to wz5.
    for (int p = 1; p <= 5; ++p) dywz.push_back(Position{"wz" + std::to_string(p), attr[5 + p]});
    // Equal values keep position order, so the later position counts as the better one.
    std::stable_sort(dywz.begin(), dywz.end(),
                     [](const Position& a, const Position& b) { return a.pl < b.pl; });
    const Position& best = dywz[4];
    const Position& second = dywz[3];

    // The shuffle must come before the pool is read, because the first five entries are taken as
    // the player's heroes; a smaller pool gives fewer.
    shuffleHeroPools();

    const BestPosition* pick = &kBest[0];
    for (const auto& b : kBest)
        if (best.zd == b.field) pick = &b;
    scyx = Value::list();
    const Value& heroes = positionPool(pick->pool);
    for (std::size_t i = 0; i < 5 && i < heroes.size(); ++i) scyx.push(heroes.at(i));
    wzsmb = pick->word;
    dazhao = pick->move;
    // The lead must be more than 10 for a specialist: 86 against 75 is one, 85 against 75 is not.
    // This text uses wzsmb, so that has to be set first.
    wzsm = best.pl - second.pl > 10 ? "是一个纯正的" + wzsmb : "是一个擅打多个位置的";
    xuans->text("e1").text = scyx.toString();
    delayedCall(*this, 1, [this] { maiFun(); });
}

// The three counts are priced separately and added. Two technique labels, one lane and four mind
// labels give 1 + 1 + 1 = 3; the highest total is 3 + 2 + 10 = 15. Zero needs no technique, no
// lane and at most two mind labels.
ZZDY::Report ZZDY::report(const std::vector<std::string>& technique,
                          const std::vector<std::string>& lanes, std::size_t mindCount) {
    Report r{};
    r.value = 0;
    if (technique.empty()) {
        r.technique = "他在技术方面一无是处。";
    } else if (technique.size() <= 3) {
        r.technique = "他在技术方面的优点是：" + joinWithPause(technique);
        r.value += 1;
    } else {
        r.technique = "他在技术方面可以说是一个天才少年。";
        r.value += 3;
    }
    if (lanes.empty()) {
        r.lanes = "他不擅长在任何一路上进行比赛。";
    } else if (lanes.size() <= 2) {
        r.lanes = "他精通于在" + joinWithPause(lanes);
        r.value += 1;
    } else {
        r.lanes = "在那一路他都是一个天少选手。";
        r.value += 2;
    }
    if (mindCount <= 2) {
        r.mind = "他的精神品质不堪入目。";
    } else if (mindCount <= 5) {
        r.mind = "他还不能算是一个称职的职业选手。";
        r.value += 1;
    } else if (mindCount <= 10) {
        r.mind = "他完全具备成为一个职业选手的潜质。";
        r.value += 2;
    } else {
        // The steepest step in the table: ten mind labels add 2, eleven add 10.
        r.mind = "他的敬业与心态堪称所有职业选手学习的榜样。";
        r.value += 10;
    }
    return r;
}

void ZZDY::maiFun() {
    Report r = report(scndl, flnl, jsnl.size());
    gujia = r.value;
    std::optional<std::string> a1Label;
    std::function<void()> onA1;
    // A value of 0 offers only leaving, through jiesFun; any other value leads to baisFun, where
    // the player can be sold.
    if (gujia == 0) {
        djStr = "这样的选手根本卖不出去。你的钱白花了。";
        a1Label = "退出";
        onA1 = [this] { jiesFun(); };
    } else {
        djStr = "这个选手的价值大概在" + std::to_string(gujia) + "万左右。";
        a1Label = "转会市场";
        onA1 = [this] { baisFun(); };
    }
    addChild(ggba);
    ggba->setNotice("      " + name + wzsm + "选手，他最擅长打" + wzsmb + "," + r.technique +
                        r.lanes + r.mind + djStr,
                    a1Label, "查看能力", std::move(onA1), [this] { cknlFun(); });
}

void ZZDY::cknlFun() {
    ggba->removeFromParent();
    addChild(tzann);
    // The stop button is reused as the way back. Its tzFun handler was removed at the last stop,
    // so a click here runs backFun alone.
    tzann->setLabel("返回");
    tzann->visible = true;
    onClick(*tzann, "backFun", [this] { backFun(); });
}

void ZZDY::backFun() {
    // Dropping the handler keeps repeated visits to the sheet from relying on an old one; cknlFun
    // attaches it afresh each time.
    offClick(*tzann, "backFun");
    tzann->visible = false;
    addChild(ggba);
}

void ZZDY::baisFun() {
    ggba->removeFromParent();
    tzann->visible = false;
    addChild(ggbm);
    ggbm->wz().text =
        "你可以把这个队员转手卖出，当然也可以用他和网友单挑PK。胜负场次将保存到你的数据库中。";
    auto a1 = ggbm->child<Clip>("a1");
    auto a2 = ggbm->child<Clip>("a2");
    auto a3 = ggbm->child<Clip>("a3");
    a1->text("wz").text = "和网友PK(没做完）";
    a2->visible = false;
    a3->text("wz").text = "卖出" + std::to_string(gujia) + "万";
    onClick(*a3, "mailFun", [this] { mailFun(); });
}

void ZZDY::mailFun() {
    // The handler goes first so that one player is paid for once. The new balance is saved before
    // the screen removes itself.
    offClick(*ggbm->child("a3"), "mailFun");
    index::zhiji = addTenths(index::zhiji, gujia);
    index::putAndSave("zhiji", index::zhiji);
    removeFromParent();
}

// Leaves without touching the balance.
void ZZDY::jiesFun() {
    removeFromParent();
}

}  // namespace wexo
