// The hub screen `GAME`: the week, the team's figures, one button per activity, the notices and
// the season engine that refreshes it.
// Layer hub/: GAME with its refresh, boards, calendar, leaderboard and standings, and the root
// screen: the one place that opens every screen; it includes screens/ and every layer below.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/hub_state.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/value.h"
#include "ui/widgets.h"

namespace wexo {

class BLDZ;
class RILI;
class lspm;
class lspmz;

// The class-level fields other screens read (newxs, bsjs, bsjg, the hero pools) are HubState's.
class GAME : public Clip, public HubState {
  public:
    GAME();
    ~GAME() override;

    // ---- children of the art
    std::shared_ptr<ANN> xlan, bzan, ryan, zhan, phb, xiaoan, dtms, DC, zzdy, webpk;
    std::shared_ptr<TextField> zdmc, fstext, zjz, gzz, xldz, zgls, zglb, zsc;
    std::shared_ptr<RILI> riqi;
    ClipPtr zrzhong;  // placeholder under the player strip
    std::shared_ptr<lspm> jfb1;
    std::shared_ptr<lspmz> jfb2;

    // ---- fields of each hub
    std::shared_ptr<GGB> ggb;      // the one notice popup
    std::shared_ptr<XIAOX> nxiao;  // the one sliding panel: messages and the training notice
    std::shared_ptr<BLDZ> nsc;     // the one pairings board
    int jiazt = 0;                 // 1 once the player strip is scheduled

    // Wires the five always-available buttons and shows the welcome notice while it was never
    // closed. Safe to call more than once.
    void kai();

    // The notice popup: on top, its text, `a1` hidden (no label) or labelled, `a2` labelled, and
    // only this notice's actions attached.
    void showNotice(std::string text, std::optional<std::string> a1Label, std::string a2Label,
                    std::function<void()> onA1, std::function<void()> onA2);
    void closeNotice();
    // "确定" of the welcome notice and of the refusals: the welcome notice ends for good.
    void commonClose();
    void showWelcome();
    void refuse(std::string text);

    // ---- buttons
    void xlFun();    // training week: the training notice
    void bsFun();    // match week: the match screen, the board and the press conference
    void bzFun();    // line-up
    void ryFun();    // season calendar
    void zhFun();    // transfer market
    void phFun();    // leaderboard
    void xiaoFun();  // messages
    void dtmsFun();  // duel
    void dcFun();    // betting
    void zzdyFun();  // self-made player
    void webFun();   // online mode

    // ---- season engine (season_engine.cpp)
    void suaxing();
    void newxsFun();
    void scjs();
    void scjs2();
    void shengji(int kind);
    void shengji2(int kind, int place);
    void tidsFun(int place);
    void sc1Fun();
    void tijsFun();

    // Where the sliding panel rests.
    static constexpr double kPanelX = 736, kPanelY = 60;

  private:
    void delayedStart();
    void shpdFrameHandler();
    void slideInPanel(std::string text, double seconds);
    void xiaoxFun();
    void nextMessage();
    void xlzrFun();
    void zzdyConfirm();
    void addPlayerStrip();
    void weekStep(bool clearRequest);
    void roundResults();
    std::vector<std::string> groupTableNames() const;
    void playoffResult();
    void scheduleStageEnd();
    static void stageEndDone();

    CallId m_messageStep = 0;
    CallId m_stageEnd = 0;
};

}  // namespace wexo
