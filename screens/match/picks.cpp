// The picks before a match and the hero match-up analysis.
#include "screens/match/picks.h"

#include <cstddef>

#include "career/hero_pools.h"
#include "career/index.h"
#include "career/squad_lookup.h"
#include "data/heroes.h"
#include "platform/runtime.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo {

namespace {

constexpr std::array<std::string_view, 5> kPositionWords = {"一", "二", "三", "四", "五"};

constexpr std::string_view kCoverWaiting = "请先选择英雄";
constexpr std::string_view kCoverPicked = "已选英雄\n";

std::size_t at(int k) {
    return static_cast<std::size_t>(k - 1);
}

// The top-row card that plays position k (1..5); null when dswanb names no card.
ZHK* topCard(const MatchState& st, int k) {
    const int i = st.dswanb[at(k)];
    if (i < 0 || i > 4) return nullptr;
    return st.B[static_cast<std::size_t>(i)].get();
}

// The line-up's name for position k, when it holds one.
const std::string* lineupName(int k, Value& holder) {
    holder = index::zrArr.at(at(k));
    return holder.isString() ? &holder.str() : nullptr;
}

}  // namespace

// ---- opponent

void addTag(ZHK& card, std::string_view text) {
    auto tag = std::make_shared<GRZST>();
    tag->wz().text = std::string(text);
    tag->x = 0;
    tag->y = 0;
    card.addChild(tag);
}

int dszs(MatchState& st) {
    const int draw = rng().draw(4);
    const auto& row = kOpponentRoles[at(draw)];
    for (int k = 1; k <= 5; ++k) {
        if (ZHK* card = topCard(st, k)) {
            card->grzs = std::string(row[at(k)]);
            addTag(*card, row[at(k)]);
        }
    }
    return draw;
}

// ---- team-tactic popup

TDZS::TDZS() : Clip("TDZS") {}

Clip& TDZS::g(int i) const {
    return *child<Clip>("g" + std::to_string(i));
}

// ---- per-position popup

GRZS::GRZS() : Clip("GRZS") {
    for (int i = 1; i <= 6; ++i) {
        onClick(g(i), "grdjFun", [this, i] { grdjFun(i); });
        onClick(yx(i), "yxselFun", [this, i] { yxselFun(i); });
    }
}

Clip& GRZS::g(int i) const {
    return *child<Clip>("g" + std::to_string(i));
}
Clip& GRZS::yx(int i) const {
    return *child<Clip>("yx" + std::to_string(i));
}

void GRZS::open(MatchState& st, std::function<void()> afterFifthRole) {
    if (m_position != 0) return;  // one run per popup
    m_st = &st;
    m_after = std::move(afterFifthRole);
    m_position = 1;
    m_heroTaken = false;
    x = 0;
    y = 0;
    showPlayer(1);
    wz().text = std::string(kGrzsTitle);
    for (int i = 1; i <= 6; ++i) g(i).text("wz").text = std::string(kRoleWords[at(i)]);
    shuffleHeroPools();
    offerHeroes(1);
    coverRoles();
    for (int k = 1; k <= 5; ++k) {
        Value first = positionPool(k).at(0);
        st.Bhe1[at(k)] = first.isString() ? first.str() : std::string();
    }
}

void GRZS::showPlayer(int k) {
    Value name;
    const std::string* handle = lineupName(k, name);
    if (!handle) return;
    const Value rec = squadRecord(*handle);
    if (!rec.isRecord()) return;  // no squad player bears the name: the panel keeps its texts
    const std::string word(kPositionWords[at(k)]);
    dy().text("xmtext").text = "姓名" + *handle;
    dy().text("zhtext").text = "位置:" + word + "号位";
    dy().text("gztext").text = word + "号位能力:" + rec.get("wz" + std::to_string(k)).toString();
    dy().text("nltext").text = "能力平均值:" + rec.get("pzz").toString();
}

void GRZS::offerHeroes(int k) {
    const Value& names = positionPool(k);
    for (int i = 1; i <= 6; ++i) {
        Value name = names.at(at(i));
        yx(i).text("wz").text = name.isString() ? name.str() : std::string();
        // A pool shorter than six leaves the rest of the buttons out.
        yx(i).visible = name.isString() && !name.str().empty();
    }
}

void GRZS::coverRoles() {
    zd().x = kCoverOverRoles;
    zd().text("wz").text = std::string(kCoverWaiting);
}

void GRZS::yxselFun(int i) {
    if (!m_st || m_position < 1 || m_position > 5 || m_heroTaken || i < 1 || i > 6) return;
    if (!yx(i).visible) return;
    const std::string hero = yx(i).text("wz").text;
    m_st->Ahe1[at(m_position)] = hero;
    zd().x = kCoverOverHeroes;
    zd().text("wz").text = std::string(kCoverPicked) + hero;
    m_heroTaken = true;
}

void GRZS::grdjFun(int i) {
    if (!m_st || m_position < 1 || m_position > 5 || !m_heroTaken || i < 1 || i > 6) return;
    const std::string role(kRoleWords[at(i)]);
    const int k = m_position;
    if (k < 5) {
        offerHeroes(k + 1);
        coverRoles();
        grzs[at(k)] = role;
        showPlayer(k + 1);
        m_position = k + 1;
        m_heroTaken = false;
        return;
    }
    // The fifth role: the popup leaves, our cards get their tags, the next view opens.
    grzs[at(5)] = role;
    m_position = 6;
    auto keep = weak_from_this().lock();  // the parent may hold the only reference
    removeFromParent();
    addgrzs(*m_st, grzs);
    auto after = std::move(m_after);
    m_after = nullptr;
    if (after) after();
}

void addgrzs(MatchState& st, const std::array<std::string, 5>& roles) {
    for (int k = 1; k <= 5; ++k) {
        Value name;
        const std::string* handle = lineupName(k, name);
        if (!handle) continue;
        for (const auto& card : st.A) {
            if (!card || card->namea != *handle) continue;
            card->grzs = roles[at(k)];
            addTag(*card, roles[at(k)]);
        }
    }
}

PickPopups tdzsFun(Clip& host, MatchState& st, std::function<void()> afterFifthRole) {
    PickPopups popups{std::make_shared<TDZS>(), std::make_shared<GRZS>()};
    auto& tdzs = *popups.tdzs;
    tdzs.x = 0;
    tdzs.y = 0;
    tdzs.wz().text = std::string(kTdzsTitle);
    for (int i = 1; i <= 4; ++i) tdzs.g(i).text("wz").text = std::string(kTeamTactics[at(i)]);
    host.addChild(popups.tdzs);

    // tddjFun: whichever tactic, the same sequence; the choice has no further effect.
    auto pressed = std::make_shared<bool>(false);
    // The tactic popup's buttons hold the next popup: nothing else need keep it.
    std::shared_ptr<GRZS> next = popups.grzs;
    TDZS* self = popups.tdzs.get();
    auto after = std::make_shared<std::function<void()>>(std::move(afterFifthRole));
    for (int i = 1; i <= 4; ++i) {
        onClick(tdzs.g(i), "tddjFun", [self, next, pressed, &st, after] {
            if (*pressed) return;
            *pressed = true;
            auto keep = self->weak_from_this().lock();
            Clip* parent = self->parent();
            self->removeFromParent();
            if (!parent) return;
            parent->addChild(next);
            next->open(st, std::move(*after));
        });
    }
    return popups;
}

// ---- match-up analysis

void jsscFun(MatchState& st, std::string_view hero, const Value& scyx, std::string_view handle,
             int side) {
    const auto* names = scyx.items();
    if (!names) return;
    for (const Value& entry : *names) {
        if (!entry.isString() || entry.str() != hero) continue;
        st.hpdyx += side == 0 ? "敌方" : "我方";
        st.hpdyx += handle;
        st.hpdyx += "拿到了他最擅长的英雄";
        st.hpdyx += hero;
        st.hpdyx += ",";
        st.banpdf += side == 0 ? -1 : 1;
    }
}

namespace {

using HeroList = std::array<std::string_view, 4>;

// The lists of one look-up. A name without an entry keeps the lists of the hero looked up
// before it (none before the first: empty lists).
struct Lookup {
    const HeroEntry* last = nullptr;
    void find(std::string_view name) {
        if (const HeroEntry* e = heroEntry(name)) last = e;
    }
    HeroList counters() const { return last ? last->hpArr : HeroList{}; }
    HeroList partners() const { return last ? last->xsArr : HeroList{}; }
};

bool listed(std::string_view entry, const std::string& hero) {
    return !entry.empty() && entry == hero;
}

}  // namespace

void jsuanFun(MatchState& st) {
    Lookup table;
    // Each hero of `looked` in turn is looked up; each hero of `other` on its list (counters or
    // partners, the looked-up hero itself included) adds "before + other + between + looked +
    // after," and moves the score.
    using Side = std::array<std::string, 5>;
    auto pairs = [&](const Side& looked, const Side& other, HeroList (Lookup::*listOf)() const,
                     std::string_view before, std::string_view between, std::string_view after,
                     int move) {
        for (int p = 0; p < 5; ++p) {
            table.find(looked[p]);
            const HeroList list = (table.*listOf)();
            for (int q = 0; q < 5; ++q)
                for (auto entry : list)
                    if (listed(entry, other[q])) {
                        st.hpdyx += std::string(before) + other[q] + std::string(between) +
                                    looked[p] + std::string(after) + ",";
                        st.banpdf += move;
                    }
        }
    };
    // 1: an opponent's hero counters ours; 2: one of ours counters an opponent's.
    pairs(st.Ahe1, st.Bhe1, &Lookup::counters, "敌方的", "完美克制我方的", "", -1);
    pairs(st.Bhe1, st.Ahe1, &Lookup::counters, "我方的", "完美克制敌方的", "", 1);
    // 3 and 4: partners within one side.
    pairs(st.Ahe1, st.Ahe1, &Lookup::partners, "我方的", "和", "是一对完美的搭档", 1);
    pairs(st.Bhe1, st.Bhe1, &Lookup::partners, "敌方的", "和", "是一对完美的搭档", -1);
    st.hpdyx += verdictSentence(st.banpdf);
}

std::string_view verdictSentence(int banpdf) {
    if (banpdf < -1) return "\n敌方的英雄完全压制我方的英雄。";
    if (banpdf == -1) return "\n敌方的英雄组合只比我方的英雄组合强一点。";
    if (banpdf == 0) return "\n双方的英雄组合平分秋色。";
    if (banpdf == 1) return "\n我方的英雄组合只比敌方的英雄组合强一点。";
    return "\n我方的英雄完全压制敌方的英雄。";
}

std::string pickSummary(const MatchState& st) {
    std::string text;
    auto row = [&](const std::array<std::string, 5>& handles,
                   const std::array<std::string, 5>& heroes) {
        for (int k = 1; k <= 5; ++k) {
            if (k > 1) text += "、";
            text += handles[at(k)] + "使用：" + heroes[at(k)];
        }
    };
    text += "对方选择的英雄是：\n";
    row(st.dswanmc, st.Bhe1);
    text += "\n我方选择的英雄是：\n";
    row(st.dswanmca, st.Ahe1);
    text += "。\n";
    text += st.hpdyx;
    return text;
}

std::string analyseAndSummarise(MatchState& st) {
    for (int k = 1; k <= 5; ++k) {
        if (const ZHK* card = topCard(st, k))
            jsscFun(st, st.Bhe1[at(k)], card->scyx, card->namea, 0);
    }
    for (int k = 1; k <= 5; ++k) {
        if (const ZHK* card = st.A[at(k)].get())
            jsscFun(st, st.Ahe1[at(k)], card->scyx, card->namea, 1);
    }
    jsuanFun(st);
    fillPositionHandles(st);
    return pickSummary(st);
}

}  // namespace wexo
