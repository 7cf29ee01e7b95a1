// The one match engine behind the career match, the watched betting match and the online match.
// Layer screens/: one folder per group of screens, each including its own files, ui/ and the
// layers below; modes/ and online/ also include match/, the engine they vary, and no other
// folder of screens/ includes another.
//
// Design. A match screen derives from MatchScreen and owns one MatchState `st` (fresh per
// screen) and one MatchVariant `variant` (data: side words, kind range, speed toggle, morale,
// badges, how the start view places our row, whether it shows a summary). The engine holds
// everything the three matches share, once:
//  - the opponent builder, usable for either row: buildRow (dsjlFun's five creatds from a base
//    slot into a record list and its position ratings; creatdsCard from a card number),
//    placeRow (cards at the position x, filled with the position-1 view, clicks wired),
//    placeLineUp (our row from the line-up and the squad's records), assign (dshuan..dshuan4
//    with the five bcfFun passes and the final placement), creat (the opponent's records over
//    our line-up, the opponent placed by position), and the card-detail view (nxuan with
//    "关闭");
//  - the flow: the delay toggle, the intro (kaisi), the start view (bsksFun), the start button
//    (bsjsFun), the tick (minute step, end-minute draw, kind by minute and variant.maxKind,
//    side draw, actor/target/place, t5Fun, detach until st.replay reattaches), the report
//    update with dshl and the counters (morale only when variant.morale);
//  - the verdict table (decide), whose texts take the variant's side words, the result popup
//    two seconds later (jieshu) and its button (guanbiFun); a screen may point resultPopup at
//    its summary popup, and setResultText changes the result's text before or after it shows.
// The hooks have the line-up matches' defaults: cardRecord (what a card click shows: the
// opponent's records as built, the squad's own records) and startAnalysis (the handles by
// position, then, where the variant shows a summary, the picks' best-hero checks, score and
// summary). A screen overrides them only where it differs, and fills in verdictEffects (what
// the verdict writes), resultShown (which record lists empty) and close (how the screen ends).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/value.h"
#include "screens/match/match_state.h"
#include "ui/card_row.h"
#include "ui/widgets.h"

namespace wexo {

class XUANS;
class ZHK;
class MatchScreen;

// One decided verdict: the test that held (1..6, 7 for 7a, 8 for 7b), who won, the closing
// report line (with its leading line break) and the result popup's text.
struct Verdict {
    // When no lead decides, the ratings do: 7a (ours at least theirs) wins, 7b loses.
    static constexpr int kTest7a = 7, kTest7b = 8;
    int test = 0;
    bool won = false;
    std::string line;
    std::string popup;
};

// What an event can change, as the tick found it.
struct EventState {
    int Zjyc = 0, Zjjc = 0, sqwf = 0, sqdf = 0, Zrs = 0, chu = 0, dshl = 0;
};

// What one tick drew before the event went to the resolver.
struct TickDraws {
    int step = 0;       // the minute step drawn (1..2)
    int endDraw = 0;    // the end-minute draw (1..5)
    int minute = 0;     // Zzdhh after the step
    int endMinute = 0;  // bssc drawn at this tick
    int kind = 0;       // 0 when the tick ended the match
    int sideDraw = 0;   // the raw draw before 4..6 -> 1 and 3 -> 2
    int side = 0;
    int actor = 0, target = 0, place = 0;
    EventState before;  // filled only while a tracer listens
};

// Receives every match, event and verdict (the autoplay's trace); none by default.
class MatchTracer {
  public:
    virtual ~MatchTracer() = default;
    virtual void match(const MatchScreen&) {}
    // After the event's report update: the state shows its effects, notes its draws.
    virtual void event(const MatchScreen&, const TickDraws&, const EventNotes&) {}
    virtual void verdict(const MatchScreen&, const Verdict&) {}
    // After the tick that ended the match, once its report update shows the closing line.
    virtual void ended(const MatchScreen&, const TickDraws&) {}
    // After the result's button closed the screen, before the hub applies the round.
    virtual void closed(const MatchScreen&) {}
};

class MatchScreen : public Clip {
  public:
    using Row = std::array<std::shared_ptr<ZHK>, 5>;
    using Ratings = std::array<std::vector<int>, 5>;  // [K-1][i]: opponent i's wzK

    static constexpr std::array<double, 5> kPositionX = kPositionCardX;
    static constexpr double kTopY = 50, kBottomY = 350;
    static constexpr std::array<double, 5> kPackedX = {50, 150, 250, 350, 450};
    static constexpr double kPackedY = 420;
    static constexpr double kStartX = 420, kStartY = 250;
    static constexpr double kIntroFrom = -2500, kIntroAway = -3500, kSlideSeconds = 0.5;
    static constexpr double kResultDelay = 2;
    static constexpr const char* kStartLabel = "比赛开始";
    static constexpr const char* kIntroText =
        "马上就要进入比赛了，在这里你可以先查看双方人员的能力，点击“比赛开始”按钮，就会进行比赛，"
        "比赛的方式是自动战斗，实时你会看到战报。";

    static MatchTracer* tracer;
    static void classLoad() { tracer = nullptr; }

    explicit MatchScreen(MatchVariant v, std::string_view symbol = "BISHAI");
    ~MatchScreen() override;

    MatchState st;
    MatchVariant variant;

    // ---- children of the art and the screen's own clips
    std::shared_ptr<TextField> zanbao, jyc, jjc, wfsq, dfsq;
    std::shared_ptr<ANN> yxsdan;
    std::shared_ptr<GGB> introPopup, resultPopup;
    std::shared_ptr<GGBD> summaryPopup;
    std::shared_ptr<ANN> startButton;
    std::shared_ptr<XUANS> nxuan;
    std::shared_ptr<ANN> anngb;
    std::string resultText;
    Verdict decided;

    ZHK& cardA(int k) const { return *st.A[static_cast<std::size_t>(k - 1)]; }
    ZHK& cardB(int k) const { return *st.B[static_cast<std::size_t>(k - 1)]; }

    // ---- opponent builder (either row)
    // One record from a roster-pool slot, deep-copied through the template, appended to
    // `into`, its wz1..wz5 appended to `ratings`.
    static void creatds(int slot, Value& into, Ratings& ratings);
    // The same from a card number of the roster table (the pool not consulted).
    static void creatdsCard(int dh, Value& into, Ratings& ratings);
    static void buildRow(int base, Value& into, Ratings& ratings);
    Ratings dswz;  // the top row's position ratings, as the builder appends them
    // Cards k = 1..5 at the position x and `y`, filled with records[k-1] (view of position 1).
    void placeRow(Row& row, double y, const Value& records);
    // Our row: cards at the position x and `y`, card k filled from the squad record that bears
    // the line-up's name k, with the record's own values.
    void placeLineUp(Row& row, double y);
    // The line-up matches' set-up: the opponent's records (dsArr, kept for the sheet) on top,
    // our line-up below, the clicks, the result popup's first button hidden, then the
    // opponent's positions by dswz.
    void creat();
    // The position assignment of a row; returns position -> card index 0..4.
    static std::array<int, 5> assign(Row& row, const Ratings& ratings);
    // The greedy picks alone (before the repair), for position K = 1..5.
    static std::vector<int> greedyPicks(const Ratings& ratings);
    static void bcfFun(std::vector<int>& dswan);

    // ---- card detail
    void BFun(int k);
    void arrFun(int k);
    void delFun();

    // ---- flow
    void yxsdFun();
    void kaisi();
    void bsksFun();
    void bsjsFun();
    void shpdFrameHandler();
    bool running() const;
    bool ended() const { return m_ended; }

    static Verdict decide(int Zjyc, int Zjjc, int ourSum, int theirSum, const MatchVariant& v);
    // The career texts with the variant's side words.
    static std::string sideWords(std::string text, const MatchVariant& v);
    int ourSum() const;
    int theirSum() const;
    // Replaces the result popup's text: the one it will show, or in place once it shows.
    void setResultText(std::string text);

  protected:
    void wireCards();
    // What a click on card k of a row shows; undefined shows nothing.
    virtual Value cardRecord(bool top, int k);
    // Steps 5 to 7 of the start view (best heroes, handles, score).
    virtual void startAnalysis();
    virtual void verdictEffects(const Verdict&) {}
    virtual void resultShown() {}
    virtual void close() { removeFromParent(); }

  private:
    void attachTick();
    void detachTick();
    void gameover();
    void jieshu();
    void guanbiFun();
    void reportUpdate();
    bool m_introDone = false, m_started = false, m_ended = false, m_closing = false;
    std::array<Value, 5> m_topRecords;  // the opponent's records as creat found them
    std::string m_summary;              // the pick summary of the start view
};

}  // namespace wexo
