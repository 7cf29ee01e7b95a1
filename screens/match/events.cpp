// The event resolver t5Fun: every event kind's tests, amounts, morale and report line, once for
// the career, watched and online matches (their differences are the MatchVariant's data).
#include "screens/match/events.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "career/index.h"
#include "career/squad_lookup.h"
#include "data/heroes.h"
#include "data/phrase.h"
#include "data/special_moves.h"
#include "platform/runtime.h"
#include "platform/value.h"
#include "ui/card.h"

namespace wexo {

namespace {

// Indexed by place - 1, with places 1 to 3 the lanes and 4 and 5 the jungles. towerPush picks
// entries 0 and 2 directly to move a jungle push into a lane, so a new order here has to be
// carried over there.
constexpr std::array<std::string_view, 5> kPlaces = {"上路", "中路", "下路", "天灾野区",
                                                     "近卫野区"};
// Ready-made digits, because the phrase's placeNumber is given a view: text made on the spot with
// std::to_string would be gone before the phrase is built.
constexpr std::array<std::string_view, 5> kPlaceDigits = {"1", "2", "3", "4", "5"};
constexpr std::string_view kUsing = "使用的";

// Personal roles the events test.
constexpr std::string_view kCore = kRoleWords[0];
// These names go by position in kRoleWords and are compared with a card's grzs by exact text. The
// initiator, fighter and pusher are looked up in the acting row and replace the drawn actor; the
// core, cover and guard are tested in the other row, in kind 1.
constexpr std::string_view kInitiator = kRoleWords[1];
constexpr std::string_view kCover = kRoleWords[2];
constexpr std::string_view kFighter = kRoleWords[3];
constexpr std::string_view kPusher = kRoleWords[4];
constexpr std::string_view kGuard = kRoleWords[5];

// ---- report lines as data: the pieces of each kind's line

// An event's line is built of the same pieces as a special move's phrase.
using LinePiece = PhrasePiece;

constexpr LinePiece T(std::string_view s) {
    return {PhrasePart::Text, s};
}
// S and O are relative to the event, not to the screen: when the top row acts, S prints the
// variant's theirWord and O its ourWord.
constexpr LinePiece M{PhrasePart::Minute}, PL{PhrasePart::Place}, AC{PhrasePart::Actor},
    TG{PhrasePart::Target}, S{PhrasePart::ActingSide}, O{PhrasePart::OtherSide},
    OUT{PhrasePart::Outcome};

// In kinds 3, 4 and 6 the actor slot holds the initiator, fighter or pusher text, and in
// kind 3 the target slot the role-named target text.
constexpr LinePiece kLine1[] = {M, T("分钟,在"), PL, S, AC, T("试图击杀"), O, TG, OUT};
constexpr LinePiece kLine2[] = {
    M, T("分钟,"), S, AC, T("在"), PL, T("放置了保护眼.获得了更好的视野。")};
constexpr LinePiece kLine3[] = {M, T("分钟,在"), PL, S, AC, T("企图先手控制"), O, TG, OUT};
constexpr LinePiece kLine4[] = {M, T("分钟,在"), PL, S, AC, T("率先吹响团战的号角，"), OUT};
constexpr LinePiece kLine5[] = {M, T("分钟,"), S, T("打肉山，"), OUT};
constexpr LinePiece kLine6[] = {M, T("分钟,在"), PL, S, AC, T("组织队友推塔，"), O, OUT};
constexpr LinePiece kLine8[] = {M, T("分钟,"), S, OUT};
constexpr LinePiece kLine9[] = {S, AC, OUT};
// The acting row's player is the one who dies in this line, so the gain goes to the other side.
// That is why its row in kFlavours says WhenTheyAct.
constexpr LinePiece kLine10[] = {M,
                                 T("分钟,"),
                                 PL,
                                 AC,
                                 T("试图与对手交锋，却被"),
                                 O,
                                 T("的三人联合包夹，送掉了人头，这多亏了"),
                                 TG,
                                 T("视野做的好。")};
constexpr LinePiece kLine11[] = {
    M,  T("分钟,"), O,  T("状态不是很好，选择了打肉山来逆转形势。利用对面失误，在"),
    PL, S,          AC, T("等进行一次小规模团战，并且成功完成双杀。")};
constexpr LinePiece kLine12[] = {
    M, T("分钟,"), O, T("越塔强杀了"), S, AC, T("，可惜由于抗塔次数太多，被防御塔击杀。")};
constexpr LinePiece kLine13[] = {
    M, T("分钟,在野区"), O, T("的"), TG, T("偷袭打野英雄，并击杀对方的小鸡。")};
constexpr LinePiece kLine14[] = {M,
                                 T("分钟,"),
                                 O,
                                 T("的"),
                                 TG,
                                 T("与队友配合"),
                                 T("依靠视野优势和传送，成功击杀对方"),
                                 T("的"),
                                 AC,
                                 T("，拉大了双方的经济差与装备差。")};
constexpr LinePiece kLine15[] = {M, T("分钟,"), T("双方在各路都比较谨慎。选手席上的"), AC,
                                 T("显得尤为紧张。")};
constexpr LinePiece kLine16[] = {M,
                                 T("分钟,"),
                                 PL,
                                 T("再次爆发血拼，"),
                                 O,
                                 T("的"),
                                 TG,
                                 T("配合队友"),
                                 T("击杀掉了对方的"),
                                 AC,
                                 T("，此时"),
                                 S,
                                 T("的"),
                                 AC,
                                 T("传送过来，与对方展开厮杀。帽子戏法再次上演，结果"),
                                 O,
                                 TG,
                                 T("白白送了一个人头。")};
constexpr LinePiece kLine17[] = {M,  T("分钟,"),
                                 PL, T("爆发血拼，"),
                                 O,  T("的"),
                                 TG, T("以一人之力对抗"),
                                 S,  T("的两个英雄。果然装备起来了就是不一样，在"),
                                 O,  T("熟练的手法与狂暴的技能下，抢了双人头扬长而去。")};
constexpr LinePiece kLine18[] = {M,  T("分钟,"),
                                 O,  T("的"),
                                 TG, T("在"),
                                 PL, T("收线，对方的"),
                                 AC, T("传送过来想收割人头。落地后一套技能甩出，不料被对方"),
                                 TG, T("跳刀躲开。CD没到的"),
                                 S,  T("只能眼看着自己的屏幕变成灰白色。")};
constexpr LinePiece kLine19[] = {
    M,  T("分钟,野区处爆发激烈团战，"),
    O,  T("的"),
    TG, T("配合队友的大招击杀掉两名"),
    S,  T("的队员，随后拿下了防御塔。此时"),
    S,  T("救援及时并且发起了一波反扑，可惜为时已晚，最终以团灭的方式结束。")};
// Here the acting side's support makes the other side lose its tower, so, unlike the other flavour
// lines that move the leads, this one is paired with WhenWeAct.
constexpr LinePiece kLine20[] = {
    M, T("分钟,"),        PL, T("的"),
    O, T("利用强杀对方"), AC, T("带来的优势条件进行拆塔，此时"),
    S, T("支援让"),       O,  T("吃了大亏。不光塔没推下来，自己家的塔也送人了，这波真亏了。")};

constexpr std::string_view kStalemate = "双方的局面僵持着，谁也不敢不感越雷池一步。";

// ---- the amounts and margins of kinds 1..6, so balancing is a change of these rows

// What an outcome moves: the experience and gold leads, and the morale of the side it favours.
struct Swing {
    // Amounts are written as positive sizes: e goes to st.Zjyc and g to st.Zjjc. actingWins and
    // actingLoses choose the direction, so a row of these tables needs no sign.
    int e;
    int g;
    int morale;
};

// r is drawn once per event and shared by both leads and by each amount that passes through lead.
// The ward's gold is applied directly and does not get it.
constexpr int kSwingDraw = 99;      // r, added to every amount, is drawn 1..kSwingDraw
constexpr int kMatchUpSwing = 200;  // per point of the match-up score, where the swing is signed

// One card tries to kill another (kinds 1 and 3): the attack kills when above the defence less
// killMargin, misses with nothing changed when above it less missMargin, else is killed back.
struct KillTry {
    // killMargin must stay below missMargin, or the middle result can't occur. For the duel (15
    // and 30) against a defence of 120, an attack of 106 or more kills, 91 to 105 misses, and 90
    // or less is killed back.
    int killMargin;
    int missMargin;
    Swing kill;
    Swing killedBack;
    std::array<std::string_view, 3> outcomes;  // killed, missed, killed back
};

struct KillRules {
    Swing saved;    // a guard saves the targeted core
    Swing covered;  // per covering card of the target's row
    KillTry duel;
};
constexpr KillRules kKill = {
    .saved = {200, 100, 10},
    .covered = {1500, 800, 20},
    .duel = {.killMargin = 15,
             .missMargin = 30,
             .kill = {1000, 800, 20},
             .killedBack = {1000, 800, 20},
             .outcomes = {"并成功将其击杀。", "但失败了。", "但水平不如对方，被反杀。"}},
};

constexpr int kWardGold = 500;

// Wider margins than the duel's: against a value of 120 the initiator kills from 101, misses from
// 71 to 100 and is killed back at 70 or less. Being killed back also costs more morale, 30 instead
// of 20.
constexpr KillTry kInitiation = {
    .killMargin = 20,
    .missMargin = 50,
    .kill = {1000, 800, 20},
    .killedBack = {1000, 800, 30},
    .outcomes = {",并成功将其击杀", "，但因为操作失误，失去了击杀的机会。",
                 "，但因为严重的走位失误，被反杀。"},
};

// The fighter wins when above the other row's strength / divisor, less the offset.
struct TeamFightRules {
    // The strength is summed over the five cards of the other row, so dividing by 5 compares the
    // one fighter with that row's average card.
    int strengthDivisor;
    int barOffset;
    Swing won;
    Swing lostByUs;    // when our fighter loses, their morale rises less
    Swing lostByThem;  // than ours does when theirs loses
};
constexpr TeamFightRules kTeamFight = {
    .strengthDivisor = 5,
    .barOffset = 5,
    .won = {3000, 1500, 40},
    .lostByUs = {3000, 1500, 20},
    .lostByThem = {3000, 1500, 40},
};

struct BossRules {
    int afterMinute;
    // One number does two jobs: the size of the draw and the value that counts as spotted. With 3
    // the chance is one in three, and raising it makes being spotted rarer.
    int spotDraw;  // spotted on this draw of 1..spotDraw, when the watch beats the stealth
    int spottedMorale;
    Swing killed;
};
constexpr BossRules kBoss = {
    .afterMinute = 10,
    .spotDraw = 3,
    .spottedMorale = 20,
    .killed = {1200, 500, 20},
};

struct TowerRules {
    Swing taken;
    Swing held;
};
constexpr TowerRules kTower = {.taken = {200, 1200, 20}, .held = {200, 200, 20}};

// ---- flavour events 10..20

enum class Gain { None, WhenTheyAct, WhenWeAct };
// The gain is told from our team's point of view, while the lines speak of the acting and the
// other side. WhenTheyAct therefore pays the side called O in the line, which is us when the top
// row acts.
struct Flavour {
    std::span<const LinePiece> line;
    int threshold;  // the minute it must pass
    Gain gain;      // when our team gains `amount` (it loses it otherwise)
    int amount;
    int weight;  // kind 11 takes the variant's
};
// Found by kind - 10, so the rows must stay in kind order, without gaps. A new kind 21 needs a row
// here, a higher bound in run and a variant whose maxKind lets it through.
constexpr std::array<Flavour, 11> kFlavours = {{
    {kLine10, 10, Gain::WhenTheyAct, 300, 1},
    {kLine11, 10, Gain::WhenTheyAct, 500, 1},
    {kLine12, 10, Gain::WhenTheyAct, 300, 1},
    {kLine13, 10, Gain::WhenTheyAct, 300, 1},
    {kLine14, 10, Gain::WhenTheyAct, 300, 1},
    {kLine15, 10, Gain::None, 0, 1},
    {kLine16, 20, Gain::None, 0, 2},
    {kLine17, 20, Gain::WhenTheyAct, 500, 2},
    {kLine18, 20, Gain::WhenTheyAct, 300, 2},
    {kLine19, 20, Gain::WhenTheyAct, 2000, 2},
    {kLine20, 10, Gain::WhenWeAct, 800, 2},
}};

// ---- form check (kind 9): the four lists, compared by exact text

constexpr std::string_view kFormGood[] = {"感谢你",       "对你满意",   "训练中", "满意",
                                          "自我感觉不错", "感觉你很赞", "兴奋",   "想训练",
                                          "洋洋得意",     "努力中",     "喜欢你"};
// Some texts contain others: 努力训练中 ends in 训练中 from the list above, and 有点生气 ends in 生气 within the
// next. A substring test would mix up the amounts, so the comparison must cover the whole text.
constexpr std::string_view kFormGreat[] = {"努力训练中", "认真训练", "加倍努力中", "充满战意",
                                           "非常高兴"};
constexpr std::string_view kFormSulky[] = {"生气你的回答", "担扰被T",  "不高兴",   "沮丧",
                                           "生气",         "泄气皮球", "有点生气", "懊恼"};
constexpr std::string_view kFormLeaving[] = {"要求离队", "想要离开队伍", "愤怒"};

struct FormRule {
    std::span<const std::string_view> texts;
    int amount;
    std::string_view sentence;
};
// The amount goes to both leads through lead with r on top. A player who wants to leave, with r =
// 40 and no match-up term, moves each lead by -3500 + 40 = -3460.
constexpr std::array<FormRule, 4> kForms = {{
    {kFormGood, 100, "今天状态非常不错，看上去喜气洋洋的，比赛打得很好。"},
    {kFormGreat, 300, "今天状态简直是超赞，兴奋极了。一直不停的指挥着队友。"},
    {kFormSulky, -100, "今天在故意送人头，这家伙根本不想在你队伍呆着了。"},
    {kFormLeaving, -3500, "今天状态差劲极了，他根本就没心思在比赛上。"},
}};
constexpr std::string_view kFormOrdinary = "的状态只能算是正常发挥，没什么特殊表现。";

// ---- one row of cards as an event sees it

const PlayerFields& blankFields() {
    // Stands in for a missing card, so the sums and duels can read fields without a null test. It
    // is static because fields returns a reference that must outlive the call.
    static const PlayerFields blank;
    return blank;
}

// A light view over the match state: it refers to the state's arrays and copies nothing, so it is
// valid only while the state and the variant's side word live. Card numbers run from 1 to 5 here,
// and the lookups subtract one.
struct Row {
    const std::array<std::shared_ptr<ZHK>, 5>& cards;
    const std::array<std::string, 5>& heroes;
    const std::array<std::string, 5>& handles;
    std::string_view word;

    static bool inRange(int j) { return j >= 1 && j <= 5; }
    // Null both for a number outside 1..5 and for an empty slot; role and fields turn either case
    // into an empty text or blank fields.
    const ZHK* card(int j) const {
        return inRange(j) ? cards[static_cast<std::size_t>(j - 1)].get() : nullptr;
    }
    const PlayerFields& fields(int j) const {
        const ZHK* c = card(j);
        return c ? static_cast<const PlayerFields&>(*c) : blankFields();
    }
    std::string_view role(int j) const {
        const ZHK* c = card(j);
        return c ? std::string_view(c->grzs) : std::string_view();
    }
    std::string_view hero(int j) const {
        return inRange(j) ? std::string_view(heroes[static_cast<std::size_t>(j - 1)]) : "";
    }
    std::string_view handle(int j) const {
        return inRange(j) ? std::string_view(handles[static_cast<std::size_t>(j - 1)]) : "";
    }
    // The highest-numbered card holding `r`, 0 for none.
    int highest(std::string_view r) const {
        // Counts down so that the highest number wins when several cards share a role. With the
        // role on cards 2 and 4 the answer is 4.
        for (int j = 5; j >= 1; --j)
            if (role(j) == r) return j;
        return 0;
    }
    template <class F>
    int sum(F f) const {
        int total = 0;
        for (int j = 1; j <= 5; ++j) total += f(fields(j));
        return total;
    }
};

std::string signedText(int n) {
    // Zero gets a plus sign as well, so an unchanged lead is noted as +0.
    return n >= 0 ? "+" + std::to_string(n) : std::to_string(n);
}

class Resolution {
  public:
    // Side 1 means the top row acts; any other value means the bottom row, ours. The bottom row
    // pairs st.A with Ahe1 and dswanmca, the top row st.B with Bhe1 and dswanmc.
    Resolution(MatchState& st, const MatchVariant& v, int kind, int side, int actor, int target,
               int place)
        : st(st),
          v(v),
          notes(st.notes),
          kind(kind),
          k(actor),
          t(target),
          place(place),
          ours(side != 1),
          bottom{st.A, st.Ahe1, st.dswanmca, v.ourWord},
          top{st.B, st.Bhe1, st.dswanmc, v.theirWord},
          acting(ours ? bottom : top),
          other(ours ? top : bottom) {}

    // Resolves one event: the shared draw and names first, then the kind's own method, then the
    // hand-over to the state. r is drawn before the kind is looked at, so a quiet or unplayed kind
    // uses up a random number too.
    void run() {
        if (notes)
            note("event", "minute " + std::to_string(st.Zzdhh) + " kind " + std::to_string(kind) +
                              " side " + std::string(ours ? "bottom" : "top") + " actor " +
                              std::to_string(k) + " target " + std::to_string(t) + " place " +
                              std::to_string(place));
        // common preparation, in its order
        r = draw(kSwingDraw);
        note("r", r);
        placeText = Row::inRange(place) ? kPlaces[static_cast<std::size_t>(place - 1)] : "";
        actorText = named(acting, k, v.actorNames);
        targetText = named(other, t, v.actorNames);

        // A kind outside 1..maxKind changes no lead or morale, but still goes through the
        // hand-over below with an empty line and weight 0.
        if (kind >= 1 && kind <= v.maxKind) {
            switch (kind) {
                case 1:
                    killAttempt();
                    break;
                case 2:
                    ward();
                    break;
                case 3:
                    initiation();
                    break;
                case 4:
                    teamFight();
                    break;
                case 5:
                    boss();
                    break;
                case 6:
                    towerPush();
                    break;
                case 7:
                    break;  // quiet moment
                case 8:
                    specialMoveEvent();
                    break;
                case 9:
                    formCheck();
                    break;
                default:
                    // The bound protects the table lookup if a variant's maxKind is set above 20.
                    if (kind <= 20) flavour(kFlavours[static_cast<std::size_t>(kind - 10)]);
                    break;
            }
        } else {
            note("kind", "not played in this match");
        }
        // An event that wrote nothing replaces the previous report text with an empty one, so the
        // state doesn't keep the last event's line.
        st.zkuangStr = std::move(line);
        st.dshl += weight;
        if (notes) note("weight", weight);
        // Called last, when the line, the leads and dshl are all in place, and also after silent
        // events: the tick stays detached until replay reattaches it. An empty callback is
        // skipped.
        if (st.replay) st.replay();
    }

  private:
    MatchState& st;
    const MatchVariant& v;
    EventNotes* notes;
    int kind, k, t, place;
    // Must stay declared before the rows and the two references below it. Members are initialised
    // in declaration order, and acting and other are chosen by this flag from the rows already
    // built.
    bool ours;  // the bottom row acts
    Row bottom, top;
    // Refers to this object's own bottom or top row, so a copied Resolution would still point into
    // the one it was copied from.
    const Row& acting;
    const Row& other;
    int r = 0;
    std::string_view placeText;
    std::string actorText, targetText, outcome, line;
    int weight = 0;

    // The draws of this class go through here so that the notes list them in the order made.
    // Calling rng() directly would leave a gap in a trace.
    int draw(int n) {
        int d = rng().draw(n);
        if (notes) notes->draws.push_back(d);
        return d;
    }
    void note(std::string_view name, std::string value) {
        if (notes) notes->fact(std::string(name), std::move(value));
    }
    void note(std::string_view name, int value) {
        if (notes) notes->fact(std::string(name), std::to_string(value));
    }

    // "handle使用的hero" of number j of a row, the handle as `names` says.
    static std::string named(const Row& row, int j, RoleNames names) {
        std::string out;
        const ZHK* c = row.card(j);
        // Position names take the handle stored for the card number; otherwise the name comes from
        // the card itself and is empty when there is no card.
        out += names == RoleNames::Position ? row.handle(j) : (c ? std::string_view(c->namea) : "");
        out += kUsing;
        out += row.hero(j);
        return out;
    }
    std::string roleNamed(const Row& row, int j) const { return named(row, j, v.roleNames); }

    // ---- amounts

    // Our team gains or loses (e, g) by the rule of this kind in this match.
    void lead(bool gain, int e, int g) {
        // Two rules for the amounts. Kinds 10 and up, and every kind under the online rule, negate
        // r on a loss and add the match-up term whichever side gains; the rest leave that term out
        // and add r even to a loss.
        const bool signedSwing = kind >= 10 || v.amounts == AmountRule::Online;
        const int term = signedSwing ? kMatchUpSwing * st.banpdf : 0;
        // With e = 1000 and r = 40, the plain rule gives +1040 for a gain and -960 for a loss.
        // With the signed rule and banpdf = 3 the term is 600, giving +1640 and -440.
        if (gain)
            apply(e + r + term, g + r + term);
        else if (signedSwing)
            apply(-e - r + term, -g - r + term);
        else
            apply(r - e, r - g);
    }
    void apply(int de, int dg) {
        // Both leads are ours minus theirs in effect: a positive change favours the bottom row,
        // whichever row acted.
        st.Zjyc += de;
        st.Zjjc += dg;
        if (notes) {
            note("Zjyc", signedText(de));
            note("Zjjc", signedText(dg));
        }
    }
    void actingWins(int e, int g) { lead(ours, e, g); }
    void actingWins(const Swing& s) {
        actingWins(s.e, s.g);
        moraleToActing(s.morale);
    }
    void actingLoses(const Swing& s) {
        // The acting side's loss is the other side's gain, so the flag is turned round: when the
        // top row acts and loses, lead takes the gain branch for us.
        lead(!ours, s.e, s.g);
        moraleToOther(s.morale);
    }
    void morale(bool toUs, int m) {
        // What one side gains in morale the other loses: 20 towards us is +20 in sqwf and -20 in
        // sqdf. No limit is applied here.
        st.sqwf += toUs ? m : -m;
        st.sqdf += toUs ? -m : m;
    }
    void moraleToActing(int m) { morale(ours, m); }
    void moraleToOther(int m) { morale(!ours, m); }

    // The acting row's highest-numbered card holding `role`, named as the actor; 0 for none,
    // and then the event is silent.
    int roleActor(std::string_view role, std::string_view noteName) {
        const int j = acting.highest(role);
        note(noteName, j);
        // Replaces the actor prepared in run, since the event now belongs to the holder of the
        // role and not to the card drawn. On 0 the caller returns before writing, which leaves the
        // line empty and the weight 0.
        if (j != 0) actorText = roleNamed(acting, j);
        return j;
    }

    void tryKill(const KillTry& rule, int attack, int defence) {
        if (attack > defence - rule.killMargin) {
            outcome = rule.outcomes[0];
            actingWins(rule.kill);
        } else if (attack > defence - rule.missMargin) {
            outcome = rule.outcomes[1];
        } else {
            outcome = rule.outcomes[2];
            actingLoses(rule.killedBack);
        }
    }

    // ---- the line

    void write(std::span<const LinePiece> pieces, int w) {
        // Appends to line, which is still empty because each kind writes at most once. The outcome
        // has to be set before this call, as the pieces are turned into text here.
        const std::string minute = std::to_string(st.Zzdhh);
        line.reserve(256);
        appendPhrase(
            line, pieces,
            {actorText, targetText, placeText, acting.word, other.word, {}, minute, outcome});
        weight = w;
    }

    // ---- the kinds

    void killAttempt() {
        // protection of the target by a guard, when the target is the core
        const int c = draw(2);
        note("protection draw", c);
        note("target role", std::string(other.role(t)));
        // The draw above is made whatever the target's role, so the number of draws doesn't depend
        // on it. A save needs a core as target, a guard elsewhere in that row and a draw of 1.
        if (other.role(t) == kCore) {
            int guard = 0;
            for (int j = 5; j >= 1 && guard == 0; --j)
                if (j != t && other.role(j) == kGuard) guard = j;
            note("protector", guard);
            if (c == 1 && guard != 0) {
                outcome = "但" + roleNamed(other, guard) + "的及时支援救下了他";
                actingLoses(kKill.saved);
            }
        }
        // cover: every covering card but the target draws; each one's amounts apply
        for (int j = 1; j <= 5; ++j) {
            if (j == t || other.role(j) != kCover) continue;
            const int cj = draw(2);
            note("cover " + std::to_string(j), cj);
            if (cj == 1) outcome = "但" + roleNamed(other, j) + "及时支援反杀了对方。";
            actingLoses(kKill.covered);
        }
        // An outcome already written by a guard or a covering card settles the event, and the duel
        // is left out. The test relies on outcome starting empty.
        if (outcome.empty()) {
            const PlayerFields& a = acting.fields(k);
            const PlayerFields& d = other.fields(t);
            const int attack = a.js + a.jg + a.ss;
            const int defence = d.yp + d.fs + d.zz;
            note("attack", attack);
            note("defence", defence);
            tryKill(kKill.duel, attack, defence);
            note("duel", outcome);
        }
        write(kLine1, 1);
    }

    void ward() {
        // Goes past lead, so neither r nor the match-up term is added: gold moves by exactly 500
        // towards the acting side, and experience and morale stay as they are.
        apply(0, ours ? kWardGold : -kWardGold);
        write(kLine2, 1);
    }

    void initiation() {
        const int j = roleActor(kInitiator, "initiator");
        if (j == 0) return;
        // Written again because run named the target by the variant's actorNames, while this line
        // names both players by roleNames.
        targetText = roleNamed(other, t);
        const PlayerFields& a = acting.fields(j);
        const PlayerFields& d = other.fields(t);
        const int i = a.js + a.lh + a.ss;
        const int dv = d.yp + d.yzl + d.zz;
        note("initiator value", i);
        note("target value", dv);
        tryKill(kInitiation, i, dv);
        write(kLine3, 1);
    }

    void teamFight() {
        const int j = roleActor(kFighter, "fighter");
        if (j == 0) return;
        const PlayerFields& a = acting.fields(j);
        const int f = a.js + a.tdhz + a.ldl;
        const int s = other.sum([](const PlayerFields& p) { return p.yp + p.tdhz + p.ldl; });
        note("fighter value", f);
        note("strength", s);
        const int d = kTeamFight.strengthDivisor;
        // Both sides of the test are multiplied by the divisor to stay in whole numbers. A
        // strength of 200 gives 200 - 25 = 175, a bar of 35: a fighter value of 36 wins (180 >
        // 175), and 35 only equals the bar and loses.
        const int scaledBar = s - d * kTeamFight.barOffset;
        if (notes) note("bar", formatNumber(scaledBar / static_cast<double>(d)));
        // f > s / d - offset, exactly
        if (d * f > scaledBar) {
            outcome = std::string(other.word) + "仓促接团，被击杀三人。";
            actingWins(kTeamFight.won);
        } else {
            outcome = "但终于实力有差距，反被击败两人。";
            // A failed fight of ours gives them 20 morale, while a failed fight of theirs gives us
            // 40. The experience and gold amounts are the same in both rows.
            actingLoses(ours ? kTeamFight.lostByUs : kTeamFight.lostByThem);
        }
        write(kLine4, 1);
    }

    void boss() {
        note("Zrs", st.Zrs);
        // Zrs makes attempts alternate, for both rows together. Past minute 10 an attempt sets it
        // to 1, so the next event of this kind is a stalemate that clears it, and the one after
        // may try again. At minute 10 exactly it is still too early.
        if (st.Zzdhh > kBoss.afterMinute && st.Zrs == 0) {
            st.Zrs = 1;
            const int d = draw(kBoss.spotDraw);
            const int watch = other.sum([](const PlayerFields& p) { return p.yp; });
            const int stealth = acting.sum([](const PlayerFields& p) { return p.xxl; });
            note("spot draw", d);
            note("watch", watch);
            note("stealth", stealth);
            // Both conditions are needed: a row that out-watches the other still misses the
            // attempt on a draw of 1 or 2, and equal sums never spot it. Being spotted moves
            // morale alone, not the leads.
            if (watch > stealth && d == kBoss.spotDraw) {
                outcome = "被发现，打肉山失败。";
                moraleToOther(kBoss.spottedMorale);
            } else {
                outcome = "成功击杀肉山。";
                actingWins(kBoss.killed);
            }
            write(kLine5, 1);
        } else {
            st.Zrs = 0;
            // Set directly instead of through write, so the stalemate shows a line but keeps
            // weight 0 and adds nothing to dshl.
            line = kStalemate;
        }
    }

    void towerPush() {
        const int j = roleActor(kPusher, "pusher");
        if (j == 0) return;
        // The pusher only has to exist and lends the name; the strength is the whole row's jg
        // against the other row's fs. Equal sums hold the tower.
        const int p = acting.sum([](const PlayerFields& f) { return f.jg; });
        const int q = other.sum([](const PlayerFields& f) { return f.fs; });
        note("push", p);
        note("tower defence", q);
        if (p > q) {
            outcome = "被迫接团，实力差距最后放弃守塔。";
            actingWins(kTower.taken);
        } else {
            outcome = "成功应战，击退对手的进攻。";
            actingLoses(kTower.held);
        }
        // the jungles have no towers: the push goes up the nearer lane
        if (place == 4) placeText = kPlaces[0];
        if (place == 5) placeText = kPlaces[2];
        write(kLine6, 1);
    }

    void specialMoveEvent() {
        const ZHK* card = acting.card(k);
        // A missing card gives an empty move text, which is looked up like any other value.
        const std::string_view value = card ? std::string_view(card->dazhao) : "";
        const SpecialMove* row = specialMove(value);
        note("move", std::string(value));
        if (row) {
            // The 1-based row number for the notes. The subtraction is valid because specialMove
            // returns a pointer into this same table.
            note("row", static_cast<int>(row - specialMoveTable().data()) + 1);
            note("chu", st.chu);
            PhraseTexts texts{actorText, targetText, placeText, acting.word, other.word};
            if (v.movePlace == MovePlace::Digit && Row::inRange(place))
                texts.placeNumber = kPlaceDigits[static_cast<std::size_t>(place - 1)];
            outcome = movePhrase(*row, texts, st.Zzdhh, st.chu);
            // The raw amounts are used, so a special move shifts the leads but not the morale.
            actingWins(row->e, row->g);
        } else {
            note("row", "none");
            actingWins(0, 0);
        }
        write(kLine8, 1);
    }

    void formCheck() {
        // Form texts exist for our squad alone. When the top row acts, the event adds its weight
        // with an empty line and changes no lead.
        if (!ours) {
            weight = 1;
            return;
        }
        std::string_view form;
        bool inSquad = false;
        if (const ZHK* card = acting.card(k)) {
            const int slot = squadSlot(card->namea) + 1;  // the form texts are by slot 1..5
            if (slot >= 1 && slot <= 5) {
                form = index::dyzt[static_cast<std::size_t>(slot)];
                inSquad = true;
                note("slot", slot);
            }
        }
        note("form", inSquad ? std::string(form) : std::string("(not in the squad)"));
        int amount = 0;
        // The default for a form in none of the lists and for a player outside the squad, whose
        // form stays empty. The amount is then 0, yet lead still adds r, plus the match-up term
        // under the online rule.
        outcome = kFormOrdinary;
        for (const FormRule& rule : kForms) {
            for (std::string_view text : rule.texts) {
                if (text == form) {
                    amount = rule.amount;
                    outcome = rule.sentence;
                }
            }
        }
        note("form amount", amount);
        lead(true, amount, amount);
        write(kLine9, 1);
    }

    void flavour(const Flavour& f) {
        note("threshold", f.threshold);
        if (st.Zzdhh <= f.threshold) return;
        // The comparison turns the table's rule into gain or loss for us. Kind 17 (500) with r =
        // 40 and banpdf = 2 gives +940 when they act and -500 - 40 + 400 = -140 when we do. With
        // Gain::None the line appears and the leads stay put.
        if (f.gain != Gain::None) lead((f.gain == Gain::WhenWeAct) == ours, f.amount, f.amount);
        write(f.line, kind == 11 ? v.kind11Weight : f.weight);
    }
};

}  // namespace

// The resolver object lives for this one call, so nothing carries over between events except what
// is stored in st, such as Zrs, the leads and dshl.
void t5Fun(MatchState& st, const MatchVariant& v, int kind, int side, int actor, int target,
           int place) {
    Resolution(st, v, kind, side, actor, target, place).run();
}

}  // namespace wexo
