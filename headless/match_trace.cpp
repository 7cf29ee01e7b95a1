// The match trace: what each hook of the engine and the conference sees, as JSON lines.
#include "headless/match_trace.h"

#include "career/index.h"
#include "data/special_moves.h"
#include "headless/pilot.h"
#include "hub/hub.h"
#include "platform/data.h"
#include "screens/match/picks.h"
#include "screens/modes/betting.h"
#include "screens/modes/watched_match.h"
#include "screens/online/online_match.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo::headless {

using nlohmann::json;

namespace {

// Passes through Value so that a lone number is written by the same conversion as the numbers
// inside a record.
json num(double d) {
    return toDataJson(Value(d));
}

template <class A>
json list(const A& a) {
    json j = json::array();
    for (const auto& v : a) j.push_back(v);
    return j;
}

// `field` receives the card itself, not the pointer, so each place in the row must hold a card.
// The order of the row is kept, which lets a reader match the lists of one side by position.
json row(const MatchScreen::Row& cards, auto field) {
    json a = json::array();
    for (const auto& c : cards) a.push_back(field(*c));
    return a;
}

// A card as the match plays it: its 40 record fields, where it stands, its role, and the
// amounts of its special move's row (null without a row).
json card(const ZHK& c) {
    // The record comes first and the further keys are added to it; a record field with the same
    // name as one of them would be overwritten.
    json j = toDataJson(toRecord(c));
    j["x"] = num(c.x);
    j["y"] = num(c.y);
    j["grzs"] = c.grzs;
    const SpecialMove* move = specialMove(c.dazhao);
    j["move"] =
        move ? json{{"e", move->e}, {"g", move->g}, {"chu", move->usesChu()}} : json(nullptr);
    return j;
}

json variant(const MatchVariant& v) {
    // The enums are written as words, by testing for one value and giving the other word to
    // everything else. A value added to one of these enums would come out under the second word
    // until it gets its own case here.
    return {{"ourWord", v.ourWord},
            {"theirWord", v.theirWord},
            {"maxKind", v.maxKind},
            {"amounts", v.amounts == AmountRule::Online ? "online" : "career"},
            {"roleNames", v.roleNames == RoleNames::Position ? "position" : "card"},
            {"actorNames", v.actorNames == RoleNames::Position ? "position" : "card"},
            {"movePlace", v.movePlace == MovePlace::Digit ? "digit" : "text"},
            {"kind11Weight", v.kind11Weight}};
}

// The squad's slots 1..5 as the match reads them: the handle that finds a card's slot, and
// that slot's form text.
json squad() {
    json j = json::array();
    for (std::size_t s = 0; s < 5; ++s) {
        // heroArr counts from 0 and dyzt from 1: for s = 0 the line has slot 1, the record
        // heroArr.at(0) and the form dyzt[1]. A slot without a record keeps its line, with a null
        // handle, so the list has five entries whatever the squad holds.
        const Value rec = index::heroArr.at(s);
        j.push_back({{"slot", s + 1},
                     {"handle", rec.isRecord() ? json(rec.get("namea").toString()) : json()},
                     {"form", index::dyzt[s + 1]}});
    }
    return j;
}

// Reads the fields as they stand at the call. match() and closed() both write them, so comparing
// the two lines shows what changed in the career between them.
json career() {
    return {{"zhiji", num(index::zhiji)}, {"dqz", index::dqz},
            {"dsint", index::dsint},      {"tidsArr", toDataJson(index::tidsArr)},
            {"scshu", index::scshu},      {"lxcc", index::lxcc},
            {"lxbc", index::lxbc},        {"lxcczg", index::lxcczg},
            {"lxbczg", index::lxbczg},    {"win", index::win},
            {"loss", index::loss}};
}

// Uses the same seven names that event() writes at the top level of its line, so a reader can set
// the state before an event against the one after it key by key.
json state(const EventState& s) {
    return {{"Zjyc", s.Zjyc}, {"Zjjc", s.Zjjc}, {"sqwf", s.sqwf}, {"sqdf", s.sqdf},
            {"Zrs", s.Zrs},   {"chu", s.chu},   {"dshl", s.dshl}};
}

std::string onlineId(const MatchScreen& m) {
    // WEBID belongs to the class, not to the match, so the type is tested first; a match of
    // another kind gives an empty text and not an ID left from earlier.
    return dynamic_cast<const WEBDZ*>(&m) ? WEBDZ::WEBID : std::string();
}

}  // namespace

bool MatchTrace::isWatched(const MatchScreen& m) {
    return dynamic_cast<const DCZJ*>(&m) != nullptr;
}

void MatchTrace::write(const json& line) {
    // dump() without an indent puts the whole value on one line and escapes line breaks inside
    // texts, which keeps the rule of one JSON value per line.
    if (out) *out << line.dump() << '\n';
}

void MatchTrace::asked(const DUIHUA& d,
                       const std::vector<std::pair<std::string, std::string>>& named) {
    if (!out) return;
    json names = json::object();
    // Names become the keys of an object, so a token that comes twice keeps its last handle.
    for (const auto& [token, handle] : named) names[token] = handle;
    // The question waits in m_press until match() takes it. tdde counts from 0 and is negative for
    // no slot, while the trace counts from 1: tdde 2 is written as slot 3, and -1 as slot 0.
    m_press.push_back({{"case", d.caseNo},
                       {"h", d.h},
                       {"g", d.g},
                       {"named", names},
                       {"question", d.wz->text},
                       {"forms", list(d.dnArr)},
                       {"slot", d.tdde >= 0 ? d.tdde + 1 : 0}});
}

void MatchTrace::answered(const DUIHUA&, int answer, int slot, const std::string& form) {
    if (!out || m_press.empty()) return;
    // The answer is added to the question asked last, so asked() has to come before answered() for
    // each question. A slot of 0 or less means that no form was set, written as null.
    json& q = m_press.back();
    q["answer"] = answer;
    q["set"] = slot > 0 ? json{{"slot", slot}, {"form", form}} : json(nullptr);
}

void MatchTrace::match(const MatchScreen& m) {
    // The waiting questions are taken out before the output is tested, so they cannot end up in a
    // later match's line. The member is then made an array again, because a moved-from json value
    // is null.
    json press = std::move(m_press);
    m_press = json::array();
    if (!out) return;
    const bool watchedMatch = isWatched(m);
    // The pilot keeps the tactic of its last pick, which has nothing to do with a watched match,
    // so that case counts as 0. Below, 1 to 4 become the table's places 0 to 3, so tactic 3 reads
    // kTeamTactics[2], and 0 is written as null.
    const int tactic = pilot && !watchedMatch ? pilot->lastTactic : 0;
    json cards = {{"top", row(m.st.B, card)}, {"bottom", row(m.st.A, card)}};
    json j = {{"type", "match"},
              {"watched", watchedMatch},
              {"week", index::dqz},
              {"online", onlineId(m)},
              {"variant", variant(m.variant)},
              {"top", row(m.st.B, [](const ZHK& c) { return c.IDa; })},
              {"bottom", row(m.st.A, [](const ZHK& c) { return c.IDa; })},
              {"topHandles", list(m.st.dswanmc)},
              {"bottomHandles", list(m.st.dswanmca)},
              {"topPzz", row(m.st.B, [](const ZHK& c) { return c.pzz; })},
              {"bottomPzz", row(m.st.A, [](const ZHK& c) { return c.pzz; })},
              {"topRoles", row(m.st.B, [](const ZHK& c) { return c.grzs; })},
              {"bottomRoles", row(m.st.A, [](const ZHK& c) { return c.grzs; })},
              {"topHeroes", list(m.st.Bhe1)},
              {"bottomHeroes", list(m.st.Ahe1)},
              {"dswanb", list(m.st.dswanb)},
              {"cards", cards},
              {"squad", squad()},
              {"tactic", tactic >= 1 && tactic <= 4 ? json(kTeamTactics[std::size_t(tactic - 1)])
                                                    : json(nullptr)},
              {"hpdyx", m.st.hpdyx},
              {"banpdf", m.st.banpdf},
              {"summary", m.variant.summary ? json(m.summaryPopup->wz().text) : json(nullptr)},
              {"career", career()},
              {"press", press}};
    if (watchedMatch) j["teams"] = {DZT::bszdA, DZT::bszdB};
    write(j);
}

void MatchTrace::event(const MatchScreen& m, const TickDraws& t, const EventNotes& notes) {
    if (!out) return;
    // Seven draws of the tick in a fixed order, followed by those the event noted itself. A reader
    // recomputing the match takes them by position, so a new draw must not be put in between.
    json draws = {t.step, t.endDraw, t.kind, t.sideDraw, t.actor, t.target, t.place};
    for (int d : notes.draws) draws.push_back(d);
    // In order, as pairs: a fact can come twice (a cover's amounts are applied twice).
    json facts = json::array();
    // `facts` is an array from the start, so push_back adds [k, v] as a small array. On an object
    // the same braces would be taken as a key and its value, and a repeated fact would replace the
    // first.
    for (const auto& [k, v] : notes.facts) facts.push_back({k, v});
    write({{"type", "event"},
           {"minute", t.minute},
           {"end", t.endMinute},
           {"kind", t.kind},
           {"side", t.side},
           {"actor", t.actor},
           {"target", t.target},
           {"place", t.place},
           {"draws", draws},
           {"facts", facts},
           {"before", state(t.before)},
           {"Zjyc", m.st.Zjyc},
           {"Zjjc", m.st.Zjjc},
           {"sqwf", m.st.sqwf},
           {"sqdf", m.st.sqdf},
           {"Zrs", m.st.Zrs},
           {"chu", m.st.chu},
           {"dshl", m.st.dshl},
           {"line", m.st.zkuangStr},
           {"panel", m.zanbao->text}});
}

void MatchTrace::verdict(const MatchScreen& m, const Verdict& v) {
    // The counts are kept even without an output, so this hook has no test of `out`. In a watched
    // match `won` is counted for the bottom side, not as a win of the user's team.
    if (isWatched(m)) {
        watched += 1;
        bottomWins += v.won ? 1 : 0;
    } else {
        (v.won ? wins : losses) += 1;
    }
}

void MatchTrace::ended(const MatchScreen& m, const TickDraws& t) {
    if (!out) return;
    // Reads the verdict stored in the match, while verdict() gets it as an argument. Only the
    // first two draws are written, in the order event() uses for them.
    const Verdict& v = m.decided;
    write({{"type", "verdict"},
           {"watched", isWatched(m)},
           {"test", v.test},
           {"won", v.won},
           {"minute", m.st.Zzdhh},
           {"end", m.st.bssc},
           {"draws", {t.step, t.endDraw}},
           {"Zjyc", m.st.Zjyc},
           {"Zjjc", m.st.Zjjc},
           {"ours", m.ourSum()},
           {"theirs", m.theirSum()},
           {"line", v.line},
           {"popup", v.popup},
           {"dshl", m.st.dshl},
           {"panel", m.zanbao->text}});
}

void MatchTrace::closed(const MatchScreen& m) {
    if (!out) return;
    json state = career();
    // The end pointer is one past the last value, so this copies elements 1 to 8 of bsjg, eight
    // values; element 0 is left out.
    std::vector<int> bsjg(GAME::bsjg + 1, GAME::bsjg + 9);
    state["bsjg"] = bsjg;
    state["bsjs"] = GAME::bsjs;
    state["newxs"] = static_cast<int>(GAME::newxs);
    json j = {{"type", "close"},
              {"watched", isWatched(m)},
              {"online", onlineId(m)},
              {"career", state},
              {"popup", m.resultPopup->wz().text}};
    // The button need not have a label of this name; the key is then still written, as null.
    const auto label = m.resultPopup->a2().child<TextField>("wz");
    j["button"] = label ? json(label->text) : json(nullptr);
    // The key `code` appears for online matches alone. Within those it is null unless whoy is 1,
    // so a reader must tell a missing key from a null one.
    if (const auto* online = dynamic_cast<const WEBDZ*>(&m))
        j["code"] = m.st.whoy == 1 ? json(online->code) : json(nullptr);
    write(j);
}

}  // namespace wexo::headless
