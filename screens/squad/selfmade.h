// The self-made player `ZZDY`: name a player, stop 30 rolling numbers, read the scout's report
// and sell the player for its value.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/value.h"
#include "ui/widgets.h"

namespace wexo {

class XUANS;

class ZZDY : public Clip {
  public:
    // The roll base; the hub sets 40 before every start.
    static double mxdj;
    static void classLoad() { mxdj = 60; }

    ZZDY();
    ~ZZDY() override;

    void kaishi();

    // The made player (not a squad record): the 30 attributes by record order, and the summary.
    std::array<int, 31> attr{};  // attr[1]..attr[30]
    int pzz = 0;
    Value scyx = Value::list();
    std::string dazhao;

    int phsz = 1;
    int lsshu = 0;
    int num = 0;
    std::vector<std::string> scndl, flnl, jsnl;  // technique, lanes and mind labels
    struct Position {
        std::string zd;
        int pl;
    };
    std::vector<Position> dywz;
    std::string wzsmb, wzsm, djStr, name;
    int gujia = 0;

    std::shared_ptr<TextField> zdmc;
    std::shared_ptr<ANN> qd;
    std::shared_ptr<XUANS> xuans;
    std::shared_ptr<ANN> tzann;
    std::shared_ptr<GGB> ggb, ggba;
    std::shared_ptr<XZJL> ggbm;

    // The report's value table and sentences for the three label counts.
    struct Report {
        std::string technique, lanes, mind;
        int value;
    };
    static Report report(const std::vector<std::string>& technique,
                         const std::vector<std::string>& lanes, std::size_t mindCount);
    // A roll for the current profile and base.
    int roll();

  private:
    void zdFun();
    void qdFun();
    void a1Fun();
    void shpdFramebb();
    void tzFun();
    void addFun();
    void jsscFun();
    void maiFun();
    void cknlFun();
    void backFun();
    void baisFun();
    void mailFun();
    void jiesFun();
    bool m_cleared = false;
    bool m_started = false;
};

}  // namespace wexo
