// The trace replay: the match's rules written out from the rule book, fed only by the trace.
#include "trace_checker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace wexo::testing {

namespace {

using nlohmann::json;

// Replays a match trace line by line and collects a fault wherever a recorded figure differs from
// the recomputed one. checkTrace parses one JSON value per line and hands it to Replay, which
// picks a handler by the line's type. A match line sets the rows, the rule variant and fresh
// counters, and the event, verdict and close lines that follow build on that state, so their order
// matters. The recorded draws are input, consumed in the order the rules ask for them. The
// counters are recomputed and not corrected from the trace, so a disagreement is reported while
// the replay keeps its own value.
constexpr int kEndMinutes[5] = {45, 50, 55, 65, 75};

// The form lists of the form check, with their amounts.
const std::map<std::string, int>& formAmounts() {
    static const std::map<std::string, int> amounts = [] {
        std::map<std::string, int> m;
        for (const char* f : {"感谢你", "对你满意", "训练中", "满意", "自我感觉不错", "感觉你很赞",
                              "兴奋", "想训练", "洋洋得意", "努力中", "喜欢你"})
            m[f] = 100;
        for (const char* f : {"努力训练中", "认真训练", "加倍努力中", "充满战意", "非常高兴"})
            m[f] = 300;
        for (const char* f :
             {"生气你的回答", "担扰被T", "不高兴", "沮丧", "生气", "泄气皮球", "有点生气", "懊恼"})
            m[f] = -100;
        for (const char* f : {"要求离队", "想要离开队伍", "愤怒"}) m[f] = -3500;
        return m;
    }();
    return amounts;
}

// Kinds 10..20: the minute to pass, who makes our team gain (t: when they act, w: when we
// act, n: nobody), the amount and the weight (kind 11's from the match).
struct Flavour {
    int threshold;
    char gain;
    int amount, weight;
};
// Indexed by kind - 10, so the row order is the kind order. With gain 't', kind 10 gives us 300
// plus the swing when the top row acts and costs us that when we act.
constexpr Flavour kFlavours[11] = {{10, 't', 300, 1},  {10, 't', 500, 1}, {10, 't', 300, 1},
                                   {10, 't', 300, 1},  {10, 't', 300, 1}, {10, 'n', 0, 1},
                                   {20, 'n', 0, 2},    {20, 't', 500, 2}, {20, 't', 300, 2},
                                   {20, 't', 2000, 2}, {10, 'w', 800, 2}};

struct Card {
    json f;  // the 40 fields, grzs and move
    // A field absent from the card counts as 0, but one of the wrong type throws a json exception,
    // which checkTrace turns into a fault.
    int get(const char* field) const { return f.value(field, 0); }
    std::string role() const { return f.value("grzs", std::string()); }
};

struct Side {
    std::vector<Card> cards;
    // Cards are numbered 1 to 5, as the draws number them, hence the shift by one.
    const Card& card(int j) const { return cards.at(static_cast<std::size_t>(j - 1)); }
    // Searches from card 5 down, so of two cards with the same role the higher number acts. 0
    // means that nobody holds the role, which callers test before using the result as a card
    // number.
    int highest(const std::string& role) const {
        for (int j = 5; j >= 1; --j)
            if (card(j).role() == role) return j;
        return 0;
    }
    int sum(std::initializer_list<const char*> fields) const {
        int total = 0;
        for (const Card& c : cards)
            for (const char* f : fields) total += c.get(f);
        return total;
    }
};

struct Counters {
    // event() fills this struct by position from the line's "before" object, so reordering these
    // fields means reordering that list too.
    int Zjyc = 0, Zjjc = 0, sqwf = 0, sqdf = 0, Zrs = 0, chu = 0, dshl = 0;
};

class Replay {
  public:
    explicit Replay(TraceCheck& out) : out(out) {}

    // Keeps the line number for the fault messages, then dispatches. A line of another type is
    // passed over without a fault.
    void line(int number, const json& j) {
        at = number;
        const std::string type = j.value("type", "");
        if (type == "match")
            startMatch(j);
        else if (type == "event")
            event(j);
        else if (type == "verdict")
            verdict(j);
        else if (type == "close")
            close(j);
    }

  private:
    TraceCheck& out;
    int at = 0;
    bool open = false;
    // Kept for the whole match: kind 9 reads the squad from it, and close() compares with the
    // career as it stood at the start.
    json matchLine;
    Side top, bottom;
    bool online = false, watched = false;
    int maxKind = 20, kind11Weight = 1, banpdf = 0, lead = 0;
    // Our leads, the morale pair, the flags and the panel weight, as the rules alone produce them.
    // They carry over from event to event and are reset by the next match line.
    Counters s;
    int minute = 1;
    // verdict() appends lastLine again and stores the popup text that close() expects to see.
    std::string panel, lastLine, verdictPopup;
    TraceCheck::Final final;
    std::vector<int> draws;
    std::size_t next = 0;

    template <class A, class B>
    void expect(const char* what, const A& traced, const B& replayed) {
        // A mismatch is recorded and the replay goes on with its own value, so one run can list
        // several disagreements.
        if (traced == replayed) return;
        std::ostringstream o;
        o << "line " << at << ": " << what << " traced " << traced << ", replayed " << replayed;
        out.faults.push_back(o.str());
    }
    void fault(const std::string& what) {
        out.faults.push_back("line " + std::to_string(at) + ": " + what);
    }

    // Hands out the recorded draws in order, and bound is the range that the rules give this draw.
    // A missing draw is reported and counts as 1, and one outside the range is reported but still
    // returned as recorded.
    int draw(int bound) {
        if (next >= draws.size()) {
            fault("a draw is missing");
            return 1;
        }
        const int d = draws[next++];
        if (d < 1 || d > bound)
            fault("draw " + std::to_string(d) + " outside 1.." + std::to_string(bound));
        return d;
    }

    void startMatch(const json& j) {
        matchLine = j;
        open = true;
        ++out.matches;
        watched = j.value("watched", false);
        // A non-empty "online" string marks an online match. The flag selects the amount rule in
        // change(), the set of case counters and the checks in close().
        online = !j.value("online", std::string()).empty();
        const json& v = j.at("variant");
        maxKind = v.at("maxKind");
        kind11Weight = v.at("kind11Weight");
        // The trace names its amount rule as well, so a variant that contradicts the online flag
        // shows up here, before any amount is computed.
        expect("amount rule", v.at("amounts").get<std::string>(), online ? "online" : "career");
        banpdf = j.at("banpdf");
        top.cards.clear();
        bottom.cards.clear();
        for (const json& c : j.at("cards").at("top")) top.cards.push_back({c});
        for (const json& c : j.at("cards").at("bottom")) bottom.cards.push_back({c});
        if (top.cards.size() != 5 || bottom.cards.size() != 5) fault("a row without five cards");
        // Our rating sum minus theirs, fixed for the match. It widens the side draw in event().
        lead = bottom.sum({"pzz"}) - top.sum({"pzz"});
        s = {};
        minute = 1;
        panel.clear();
        lastLine.clear();
        final = {};
    }

    // Our team gains or loses (e, g) by the match's amount rule.
    void change(bool gain, int e, int g, int kind, int r) {
        // Career kinds below 10 add r whichever way the event goes, while online matches and kinds
        // from 10 up let r follow the sign and add 200 * banpdf in both directions. A loss of e =
        // 1000 with r = 40 moves Zjyc by -960 in the first case, and by -1040 + 200 = -840 in the
        // second with banpdf 1.
        const bool signedSwing = kind >= 10 || online;
        const int term = signedSwing ? 200 * banpdf : 0;
        if (gain) {
            s.Zjyc += e + r + term;
            s.Zjjc += g + r + term;
        } else if (signedSwing) {
            s.Zjyc += -e - r + term;
            s.Zjjc += -g - r + term;
        } else {
            s.Zjyc += r - e;
            s.Zjjc += r - g;
        }
    }
    void morale(bool toUs, int m) {
        // The two values move by opposite amounts, so starting from 0 they stay each other's
        // negative.
        s.sqwf += toUs ? m : -m;
        s.sqdf += toUs ? -m : m;
    }

    void event(const json& j) {
        if (!open) return fault("an event outside a match");
        ++out.events;
        const json& b = j.at("before");
        const Counters before{b.at("Zjyc"), b.at("Zjjc"), b.at("sqwf"), b.at("sqdf"),
                              b.at("Zrs"),  b.at("chu"),  b.at("dshl")};
        // What the game held before this event must equal what the replay held after the previous
        // one, which catches a change made between two event lines.
        expect("Zjyc before", before.Zjyc, s.Zjyc);
        expect("Zjjc before", before.Zjjc, s.Zjjc);
        expect("Zrs before", before.Zrs, s.Zrs);
        expect("chu before", before.chu, s.chu);
        expect("dshl before", before.dshl, s.dshl);
        // From here on the order of draw() calls is the rule itself: moving one shifts the meaning
        // of the draws after it.
        draws = j.at("draws").get<std::vector<int>>();
        next = 0;

        // The tick: minute, end minute, kind, side, actor, target, place.
        minute += draw(2);
        // The end minute is drawn anew on each tick. At minute 50, draws 1 and 2 (45 and 50) end
        // the match, while draws 3 to 5 let it go on, so a line that is still an event must have
        // drawn a later end.
        const int end = kEndMinutes[draw(5) - 1];
        expect("minute", j.at("minute").get<int>(), minute);
        expect("end minute", j.at("end").get<int>(), end);
        if (minute >= end) fault("an event at or after the end minute");
        // The range of kinds grows with the clock: 1 to 3 up to minute 10, 1 to 7 up to minute 20,
        // then up to the match's maxKind.
        const int kind = draw(minute > 20 ? maxKind : minute > 10 ? 7 : 3);
        expect("kind", j.at("kind").get<int>(), kind);
        // Draws 1 and 4 give side 1 and draws 2 and 3 give side 2, an even split. A lead above 30
        // adds draw 5 and one above 100 adds draw 6, both for side 1, which then acts in 4 of 6
        // cases.
        const int sideBound = lead > 100 ? 6 : lead > 30 ? 5 : 4;
        const int sideDraw = draw(sideBound);
        if (sideDraw == 6) ++out.sideDrawsOfSix;
        const int side = sideDraw >= 4 ? 1 : sideDraw == 3 ? 2 : sideDraw;
        expect("side", j.at("side").get<int>(), side);
        // Separate declarators are evaluated from left to right, so the actor takes the earlier
        // draw and the target the later one.
        const int k = draw(5), t = draw(5);
        draw(5);  // the place: it names a text and decides nothing
        ++out.kinds[kind];

        // The event.
        const bool ours = side != 1;
        const Side& acting = ours ? bottom : top;
        const Side& other = ours ? top : bottom;
        // Drawn before the kind is examined, so it is used up even by kinds that ignore it, such
        // as 2 and 7. It is the eighth draw of each event.
        const int r = draw(99);
        // Turns "the acting side wins" into gain or loss from our point of view, since the
        // counters are ours whichever row acts. The same r serves each amount of the event.
        auto actingWins = [&](int e, int g) { change(ours, e, g, kind, r); };
        auto actingLoses = [&](int e, int g) { change(!ours, e, g, kind, r); };
        int weight = 1;
        switch (kind) {
            case 1: {
                // Drawn for each kind 1 event, though it matters only when the target is the core
                // and another card guards it.
                const int c = draw(2);
                bool saved = false;
                if (other.card(t).role() == "成为核心") {
                    int guard = 0;
                    // The highest-numbered protector other than the target is taken, and a core
                    // can't guard itself.
                    for (int g = 5; g >= 1 && !guard; --g)
                        if (g != t && other.card(g).role() == "保护核心") guard = g;
                    if (c == 1 && guard) {
                        saved = true;
                        actingLoses(200, 100);
                        morale(!ours, 10);
                        ++(online ? out.onlineProtections : out.protections);
                    }
                }
                // Runs even after a protection. Each covering card takes a draw of its own that
                // decides only whether the target is saved, and the acting side pays 1500 and 800
                // whatever it shows, so two covers cost it twice.
                for (int g = 1; g <= 5; ++g) {
                    if (g == t || other.card(g).role() != "后手掩护") continue;
                    if (draw(2) == 1) saved = true;
                    actingLoses(1500, 800);
                    morale(!ours, 20);
                    ++(online ? out.onlineCovers : out.covers);
                }
                if (!saved) {
                    const Card& a = acting.card(k);
                    const Card& d = other.card(t);
                    const int attack = a.get("js") + a.get("jg") + a.get("ss");
                    const int defence = d.get("yp") + d.get("fs") + d.get("zz");
                    // Against a defence of 200, an attack of 186 or more wins and one of 170 or
                    // less loses. From 171 to 185 nothing changes, yet the event keeps its weight
                    // of 1.
                    if (attack > defence - 15) {
                        actingWins(1000, 800);
                        morale(ours, 20);
                    } else if (attack <= defence - 30) {
                        actingLoses(1000, 800);
                        morale(!ours, 20);
                    }
                }
                break;
            }
            case 2:
                // A flat amount, without r or the banpdf term, so it bypasses change().
                s.Zjjc += ours ? 500 : -500;
                break;
            case 3: {
                const int j3 = acting.highest("先手击杀");
                // Without a card in this role the event has no effect and no weight, so the
                // panel's count stays where it was.
                if (!j3) {
                    weight = 0;
                    break;
                }
                ++(online ? out.onlineRoleEvents : out.roleEvents);
                const Card& a = acting.card(j3);
                const Card& d = other.card(t);
                const int i = a.get("js") + a.get("lh") + a.get("ss");
                const int dv = d.get("yp") + d.get("yzl") + d.get("zz");
                // The neutral band is wider than in kind 1: against a defence of 200, 181 wins,
                // 150 loses and 151 to 180 changes nothing.
                if (i > dv - 20) {
                    actingWins(1000, 800);
                    morale(ours, 20);
                } else if (i <= dv - 50) {
                    actingLoses(1000, 800);
                    morale(!ours, 30);
                }
                break;
            }
            case 4: {
                const int j4 = acting.highest("团战");
                if (!j4) {
                    weight = 0;
                    break;
                }
                ++(online ? out.onlineRoleEvents : out.roleEvents);
                const Card& a = acting.card(j4);
                const int f = a.get("js") + a.get("tdhz") + a.get("ldl");
                // The other row's average per card, less 5. Dividing by 5.0 keeps the fraction: a
                // sum of 1003 gives 195.6, so 196 wins and 195 loses, and there is no neutral
                // band.
                const double bar = other.sum({"yp", "tdhz", "ldl"}) / 5.0 - 5;
                if (f > bar) {
                    actingWins(3000, 1500);
                    morale(ours, 40);
                } else {
                    actingLoses(3000, 1500);
                    morale(!ours, ours ? 20 : 40);
                }
                break;
            }
            case 5:
                // Zrs makes this kind alternate: one occurrence takes effect and sets the flag,
                // the next merely clears it and weighs nothing. The extra draw belongs to the
                // first case alone, so taking it in both would upset the draw count.
                if (minute > 10 && s.Zrs == 0) {
                    s.Zrs = 1;
                    const int d = draw(3);
                    if (other.sum({"yp"}) > acting.sum({"xxl"}) && d == 3) {
                        morale(!ours, 20);
                    } else {
                        actingWins(1200, 500);
                        morale(ours, 20);
                    }
                } else {
                    s.Zrs = 0;
                    weight = 0;
                }
                break;
            case 6: {
                const int j6 = acting.highest("推进");
                if (!j6) {
                    weight = 0;
                    break;
                }
                ++(online ? out.onlineRoleEvents : out.roleEvents);
                // Compares whole rows, not the card that holds the role. Equal sums count as a
                // loss.
                if (acting.sum({"jg"}) > other.sum({"fs"})) {
                    actingWins(200, 1200);
                    morale(ours, 20);
                } else {
                    actingLoses(200, 200);
                    morale(!ours, 20);
                }
                break;
            }
            case 7:
                weight = 0;
                break;
            case 8: {
                const json& move = acting.card(k).f.at("move");
                if (move.is_null()) {
                    // An actor without a move still goes through change(), so r and, online, the
                    // banpdf term apply.
                    actingWins(0, 0);
                } else {
                    actingWins(move.at("e"), move.at("g"));
                    // Set here and not cleared by later events, so it stays 1 until the next match
                    // line.
                    if (move.at("chu").get<bool>()) s.chu = 1;
                }
                break;
            }
            case 9: {
                // For the top row the event moves no lead but keeps its weight of 1.
                if (!ours) break;
                // The form of the squad slot whose player the card is; none: ordinary form.
                const std::string handle = acting.card(k).f.value("namea", std::string());
                std::string form;
                for (const json& slot : matchLine.at("squad"))
                    if (slot.at("handle").is_string() && slot.at("handle") == handle) {
                        form = slot.at("form");
                        break;
                    }
                const auto amount = formAmounts().find(form);
                const int a = amount == formAmounts().end() ? 0 : amount->second;
                // Passed as a gain even when the amount is negative, so the sign comes from the
                // form: -3500 with r = 40 moves both leads by -3460 in a career match. An unlisted
                // form counts 0 and leaves just the swing.
                change(true, a, a, kind, r);
                break;
            }
            default: {
                const Flavour& f = kFlavours[kind - 10];
                if (minute <= f.threshold) {
                    weight = 0;
                    break;
                }
                // Comparing the two booleans covers both letters: 'w' gains when we act, 't' gains
                // when the other row acts, and the opposite actor makes it a loss.
                if (f.gain != 'n') change((f.gain == 'w') == ours, f.amount, f.amount, kind, r);
                weight = kind == 11 ? kind11Weight : f.weight;
                break;
            }
        }
        // Too few draws are reported by draw(). This catches the other direction, draws that the
        // rules did not ask for.
        if (next != draws.size()) fault("the event drew more than its rules draw");

        // The report: the weight, the panel emptied at five, the line appended.
        const std::string line = j.at("line");
        // Kind 5 is exempt because its clearing event weighs nothing and may still have a line.
        if (weight == 0 && !line.empty() && kind != 5) fault("a line for an event of weight 0");
        s.dshl += weight;
        // The excess is dropped: 4 plus a weight of 2 gives 0, not 1. The panel is emptied before
        // the append, so the line that reached the limit is the first one on the new panel.
        if (s.dshl >= 5) {
            s.dshl = 0;
            panel.clear();
        }
        if (!line.empty()) panel += "\n" + line;
        lastLine = line;

        expect("Zjyc", j.at("Zjyc").get<int>(), s.Zjyc);
        expect("Zjjc", j.at("Zjjc").get<int>(), s.Zjjc);
        expect("sqwf", j.at("sqwf").get<int>(), s.sqwf);
        expect("sqdf", j.at("sqdf").get<int>(), s.sqdf);
        expect("Zrs", j.at("Zrs").get<int>(), s.Zrs);
        expect("chu", j.at("chu").get<int>(), s.chu);
        expect("dshl", j.at("dshl").get<int>(), s.dshl);
        expect("panel", j.at("panel").get<std::string>(), panel);
    }

    void verdict(const json& j) {
        if (!open) return fault("a verdict outside a match");
        draws = j.at("draws").get<std::vector<int>>();
        next = 0;
        minute += draw(2);
        const int end = kEndMinutes[draw(5) - 1];
        expect("last minute", j.at("minute").get<int>(), minute);
        expect("last end minute", j.at("end").get<int>(), end);
        if (minute < end) fault("a verdict before the end minute");

        const int ours = bottom.sum({"pzz"}), theirs = top.sum({"pzz"});
        const int e = s.Zjyc, g = s.Zjjc;
        int test = 0;
        // The first match wins, so the order matters. Leads of 5000 and 1500 fail test 1 and pass
        // test 2, while 3000 and -100 pass none and leave it to the rating sums, where a tie goes
        // to us.
        if (e > 2000 && g > 2000)
            test = 1;
        else if (e > 4000 && g >= 0)
            test = 2;
        else if (e >= 0 && g > 4000)
            test = 3;
        else if (e < -2000 && g <= -2000)
            test = 4;
        else if (e <= 0 && g < -4000)
            test = 5;
        else if (e < -4000 && g <= 0)
            test = 6;
        else
            test = ours >= theirs ? 7 : 8;
        const bool won = test <= 3 || test == 7;
        expect("verdict test", j.at("test").get<int>(), test);
        expect("verdict", j.at("won").get<bool>(), won);
        expect("our rating sum", j.at("ours").get<int>(), ours);
        expect("their rating sum", j.at("theirs").get<int>(), theirs);
        // The closing line follows the last event's line once more.
        panel += "\n" + lastLine + j.at("line").get<std::string>();
        expect("closing panel", j.at("panel").get<std::string>(), panel);
        verdictPopup = j.at("popup");
        // Kept for close(), which judges the career changes by this replayed result and not by the
        // recorded one.
        final = {e, g, test, won};
        out.finals.push_back(final);
    }

    void close(const json& j) {
        if (!open) return fault("a close outside a match");
        open = false;
        ++out.closes;
        const json& was = matchLine.at("career");
        const json& now = j.at("career");
        const bool won = final.won;
        // Cuts to whole tenths. The small addend keeps a value such as 12.3 from dropping a tenth
        // when its product lands just below 123. A win turns 12.37 into 123 + 10 tenths, or 13.3,
        // and a loss leaves the funds untouched.
        auto tenths = [](double x) { return std::llround(std::floor(x * 10 + 1e-9)); };
        const double funds =
            won ? (tenths(was.at("zhiji")) + 10) / 10.0 : was.at("zhiji").get<double>();
        expect("funds after the close", now.at("zhiji").get<double>(), funds);
        if (watched || online) {
            // These matches must not advance the career. Comparing the dumped text works for
            // whatever JSON type a field has.
            for (const char* key : {"dqz", "dsint", "scshu", "lxcc", "lxbc"})
                expect(key, now.at(key).dump(), was.at(key).dump());
            if (online) {
                expect("online wins", now.at("win").get<int>(), was.at("win").get<int>() + won);
                expect("online losses", now.at("loss").get<int>(),
                       was.at("loss").get<int>() + !won);
                const std::string popup = j.at("popup");
                // rfind from position 0 is a prefix test: the popup may add text after the
                // verdict, but must begin with it.
                if (popup != "网络不通畅，成绩上传失败。" && popup.rfind(verdictPopup, 0) != 0)
                    fault("the online popup shows neither the verdict nor the upload's failure");
            }
            return;
        }
        const int week = was.at("dqz");
        expect("week", now.at("dqz").get<int>(), week + 1);
        expect("opponent pointer", now.at("dsint").get<int>(), was.at("dsint").get<int>() + 5);
        json list = was.at("tidsArr");
        // The list loses its head only when the closed week is past 38. Closing week 38 leaves it
        // whole, although the next round already counts as kind 2 below.
        if (week > 38 && list.is_array() && !list.empty()) list.erase(list.begin());
        expect("playoff list", now.at("tidsArr").dump(), list.dump());
        expect("career wins", now.at("scshu").get<int>(), was.at("scshu").get<int>() + won);
        // A result extends one streak and resets the other to 0, so at most one of them is above 0
        // afterwards.
        const int lxcc = won ? was.at("lxcc").get<int>() + 1 : 0;
        const int lxbc = won ? 0 : was.at("lxbc").get<int>() + 1;
        expect("win streak", now.at("lxcc").get<int>(), lxcc);
        expect("loss streak", now.at("lxbc").get<int>(), lxbc);
        expect("best win streak", now.at("lxcczg").get<int>(),
               std::max(lxcc, was.at("lxcczg").get<int>()));
        expect("best loss streak", now.at("lxbczg").get<int>(),
               std::max(lxbc, was.at("lxbczg").get<int>()));
        expect("result handed over", now.at("bsjg").at(0).get<int>(), won ? 1 : 0);
        expect("kind of round", now.at("bsjs").get<int>(), week + 1 > 38 ? 2 : 1);
        expect("refresh asked", now.at("newxs").get<int>(), 1);
        expect("result popup", j.at("popup").get<std::string>(), verdictPopup);
    }
};

}  // namespace

TraceCheck checkTrace(std::istream& lines) {
    TraceCheck out;
    Replay replay(out);
    std::string text;
    // Empty lines are skipped but still counted, so the numbers in the faults match the lines of
    // the stream.
    for (int number = 1; std::getline(lines, text); ++number) {
        if (text.empty()) continue;
        // With exceptions turned off, a broken line yields a discarded value, becomes a fault and
        // does not stop the lines after it.
        const json j = json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            out.faults.push_back("line " + std::to_string(number) + ": not JSON");
            continue;
        }
        try {
            // A missing key or a wrong type throws in the middle of a handler. The line then
            // becomes one fault, and the replay goes on with whatever state the handler had
            // reached.
            replay.line(number, j);
        } catch (const json::exception& e) {
            out.faults.push_back("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return out;
}

}  // namespace wexo::testing
