// The root screen and the career state it owns as class-level fields.
// Layer career/: the career state (index's fields and save keys, the hub's class-level fields
// in HubState, the season rules, the fixture table, the hero pools, the squad look-up); it
// includes data/ and platform/ only. The root screen's members below are declared here and
// defined with the hub, in hub/root_screen.cpp, all but clear() (the career's reset), which
// career_state.cpp defines.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/store.h"
#include "platform/value.h"

namespace wexo {

class GAME;

class index : public Clip {
  public:
    // ---- career state (class-level; every screen reads and writes these directly). Money is
    // in 万; a slot is a player's roster slot (purchase order), a position the line-up's 1..5.
    static int win;                      // online wins of the user's team
    static int loss;                     // online losses of the user's team
    static std::unique_ptr<Store> kksa;  // the save, the store "wexo30"
    static Value heroArr;                // the user's player records, by roster slot
    static Value herodjArr;              // each slot's rank, "青铜" .. "钻石"
    static std::string ZDMC;             // the team's name
    static double zhiji;                 // funds in 万, to one decimal
    static double gongzi;                // wage room left
    static int SJKAPAI;                  // 5 for every new career; nothing reads it
    static int gamedyc;                  // 1 once a hub notice was closed; 0 shows the welcome
    static Value xxArr;                  // news queue, oldest first
    static int fssl;                     // the team's fans
    static Value zrArr;                  // line-up: the handle (namea) at each position
    static int dqz;                      // the week of the season, 1..52 (53 after a bet in 52)
    static Value zdArr;                  // roster pool: slot -> card number
    static Value dsArr;                  // the current opponent's five records
    static Value dsArra;                 // the second team of a watched match
    static int dsint;                    // the pool slot where the next opponent's five begin
    static int dsinta;                   // the same for the second team of a watched match
    static std::string dsmc;             // the next opponent's name, for the press conference
    static int sj;             // the stage: 0 cup, 1 group, 2 winners' bracket, 3 losers' bracket
    static int Lsjb;           // the cup table fills only while it is 1; nothing changes it
    static const Value lsJBa;  // the cup's ten teams, in the order of zdjf[1..10]
    static const Value lsJBb;  // the group stage's sixteen teams, in the order of zdjf[1..16]
    static const Value lsJBc;  // further team names that no screen shows
    static double zdjf[17];    // zdjf[1]..zdjf[16]: league points by place in lsJBa / lsJBb
    static std::optional<std::string> webname;  // the online ID; no value: none yet
    static std::string dyzt[6];                 // dyzt[1]..dyzt[5]: each slot's form text
    static int dyint[6];                        // dyint[1]..dyint[5]: loaded and reset, else unused
    static int jhspm;                           // the user's final group place, 1..10; 0 for none
    static int xlcs;                            // loaded and reset, else unused
    static std::string pm[11];  // pm[1]..pm[10]: the group table's teams by final place
    static Value tidsArr;       // the playoff opponents still to play, the next one first
    static int tijs;            // 1 once the playoff run is over
    static int lxcc;            // the current run of won matches
    static int lxbc;            // the current run of lost matches
    static int lxcczg;          // the best run of won matches
    static int lxbczg;          // the best run of lost matches
    static int gogogo;          // 1: a new career has its five players; the root screen clears it
    static int scshu;           // matches won in all
    // A stage's end that its last round left due and that has not run yet: 1 the cup's, 2 the
    // group stage's, 0 none. Saved with that round's points, so a restart still ends the stage.
    static int scjs;

    // The class load: every field at its start value and the store "wexo30" opened in
    // `storeFolder`. Runs once per process before the root screen is built.
    static void classLoad(const std::filesystem::path& storeFolder);

    // Store helpers: a key written, then one flush asking for 5000 bytes.
    static void put(std::string_view key, Value v);
    static void save();
    static void putAndSave(std::string_view key, Value v);
    static void removeKey(std::string_view key);
    static bool hasKey(std::string_view key);
    static Value read(std::string_view key);
    // The roster is always saved as a deep copy.
    static void saveRoster();
    // The saved career read into the fields, as the root screen's start and "继续生涯" do: a
    // value that does not decode or is of the wrong kind is logged and takes its start value.
    static void loadCareer();

    // ---- the root screen
    index();
    ~index() override;

    int kg = 0;
    std::shared_ptr<GAME> ngame;

    // The saved career loaded (loadCareer), the hub's welcome notice and the listeners of the
    // root screen and the application.
    void kaishi();
    // A new career: the fields at their start values and their keys removed from the save.
    void clear();
    void fl_TapHandler_23_3();
    void fl_TapHandler_23_4();
    void shpdFrameHandler();
    void keyDownHandlera(int keyCode);
    void showModalConfirmationDialog();

  private:
    void wireTitle();
    std::unique_ptr<Timer> m_newTimer, m_continueTimer;
    bool m_newPressed = false, m_continuePressed = false;
};

}  // namespace wexo
