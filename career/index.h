// The root screen and the career state it owns as class-level fields.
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
    // ---- career state (class-level; every screen reads and writes these directly)
    static int win;
    static int loss;
    static std::unique_ptr<Store> kksa;
    static Value heroArr;    // list of player records, by roster slot
    static Value herodjArr;  // list of ranks by slot
    static std::string ZDMC;
    static double zhiji;
    static double gongzi;
    static int SJKAPAI;
    static int gamedyc;
    static Value xxArr;  // news queue, oldest first
    static int fssl;
    static Value zrArr;  // line-up: handles by position
    static int dqz;
    static Value zdArr;  // roster pool: slot -> card number
    static Value dsArr;
    static Value dsArra;
    static int dsint;
    static int dsinta;
    static std::string dsmc;
    static int sj;
    static int Lsjb;
    static const Value lsJBa;
    static const Value lsJBb;
    static const Value lsJBc;
    static double zdjf[17];                     // zdjf[1]..zdjf[16]
    static std::optional<std::string> webname;  // no value: no online ID yet
    static std::string dyzt[6];                 // dyzt[1]..dyzt[5]
    static int dyint[6];                        // dyint[1]..dyint[5]
    static int jhspm;
    static int xlcs;
    static std::string pm[11];  // pm[1]..pm[10]
    static Value tidsArr;
    static int tijs;
    static int lxcc;
    static int lxbc;
    static int lxcczg;
    static int lxbczg;
    static int gogogo;
    static int scshu;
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

    // ---- the root screen
    index();
    ~index() override;

    int kg = 0;
    std::shared_ptr<GAME> ngame;

    void kaishi();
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
