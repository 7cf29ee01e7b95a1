// The duel screen `DTMS` ("SOLO战"): one of the user's players on a hero of his choice against a
// random professional on a random hero, with an endless commentary of their skill duel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/value.h"
#include "ui/widgets.h"

namespace wexo {

class HEROSJ;
class MYZR;
class XUANS;
class ZHK;

class DTMS : public Clip {
  public:
    static constexpr int kFirstCard = 1, kLastCard = 130;  // the opponent's draw
    static constexpr int kLineFrames = 50;                 // frames between duel lines
    static constexpr double kOpeningDelay = 1;             // s after the pick; then again
    static constexpr double kSlideSeconds = 0.5;

    // The strip is shown at once; nothing else of the screen is called from outside.
    DTMS();
    ~DTMS() override;

    // ---- children of the art
    std::shared_ptr<TextField> zbtext;      // the report
    std::shared_ptr<TextField> bt, tstext;  // heading and the step's prompt
    std::shared_ptr<TextField> wfbq, dfbq;  // "我方" and "敌方" beside the cards
    std::shared_ptr<Clip> zbk;              // the report's panel

    // ---- the screen's own
    std::shared_ptr<MYZR> nzr;  // the picker; gone once the player is confirmed
    std::shared_ptr<ANN> an;    // "确定出战"
    std::shared_ptr<ANN> nann;  // "开战"
    std::shared_ptr<ZHK> nzhk, dzhk;
    std::shared_ptr<XUANS> nxuan;  // builds the opponent's record
    std::shared_ptr<HEROSJ> akp, bkp, ckp, wfyx, dfyx;

    Value heroArr = Value::list();                // indices into allhero of GAME, shuffled once
    int num = 0;                                  // the next index of heroArr to take
    int heroid = 0;                               // the chosen player's roster slot 0..4
    int wwz = 0, dwz = 0;                         // positions 1..5 of the two heroes
    int timea = 0;                                // frames since the last duel line
    std::vector<int> jnxxa, jnyya, jnxxb, jnyyb;  // active and passive skills, per line

    // The heroes of the duel (empty until picked).
    const std::string& userHero() const { return m_userHero; }
    const std::string& opponentHero() const { return m_opponentHero; }

    // ---- steps, in the order they come
    void arrFun(int slot);    // a press on the strip's card of roster slot 1..5
    void gbFun();             // the strip sheet's "关闭"
    void anFun();             // "确定出战"
    void nannFun();           // "开战"
    void xzFun(int offered);  // a press on offered card 0..2
    void kaishi();            // the opening lines
    void wzFun();             // the position lines; the duel lines start
    void shpdFrameHandler();
    void soloFun();  // one duel line

    // Duel lines written so far.
    std::uint64_t duelLines() const { return m_duelLines; }

    // The position 1..5 of a hero: the number of the hub's pool that holds its name.
    static int positionOf(std::string_view hero);

    // One side of a duel line: the player's handle, his hero, its four skills and the indices
    // of its active and passive ones.
    struct Fighter {
        std::string_view handle, hero;
        std::array<std::string_view, 4> skills;
        std::span<const int> active, passive;
    };
    // The line of kind 1..3 with `actor` acting (side 1: the user's, 2: the opponent's); draws
    // the skills it names from the shared random source.
    static std::string duelLine(int kind, int side, const Fighter& actor, const Fighter& defender);

  private:
    // A hero card for a name: the table's figures for it, the name on top.
    std::shared_ptr<HEROSJ> heroCard(const std::string& name);
    // Appends to the report and drops its oldest lines once they no longer fit the box.
    void addToReport(std::string_view piece);
    std::string heroName(int i) const;  // allhero at heroArr[i]
    void place(TextField& label, const ZHK& card, bool beside);
    Fighter fighter(const ZHK& card, const std::string& hero, const std::vector<int>& active,
                    const std::vector<int>& passive) const;
    std::string m_userHero, m_opponentHero;
    std::uint64_t m_duelLines = 0;
    bool m_confirmed = false, m_started = false, m_picked = false;
};

}  // namespace wexo
