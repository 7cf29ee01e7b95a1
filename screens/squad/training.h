// Weekly training `XLZR`: the week's upgrade card, its risky upgrade attempts, the card grid and
// applying the card to one of the five players; its end advances the week or resets the season.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "ui/widgets.h"

namespace wexo {

class XUANS;
class ZHK;

// The up-arrow animation of the panel: rests on frame 1, loops while an attempt runs.
class SJJT : public Clip {
  public:
    SJJT();
};

// The down-arrow animation, likewise.
class JJJT : public Clip {
  public:
    JJJT();
};

// The upgrade-card panel.
class SJKP : public Clip {
  public:
    SJKP();
    std::shared_ptr<ANN> sjan;  // "升级": an upgrade attempt
    std::shared_ptr<ANN> fqan;  // "完成": shows the card; hidden until the first success
    std::shared_ptr<SJJT> sjt;
    std::shared_ptr<JJJT> jjt;
    std::shared_ptr<TextField> sjts;  // success rate
    std::shared_ptr<TextField> ss;    // raised count
    std::shared_ptr<TextField> xj;    // lowered count
};

// One bar of the card grid: its label with "+1" or "-1" and the marker (frame 2: lowered).
class SJTIAO : public Clip {
  public:
    SJTIAO();
    TextField& wz() const { return text("wz"); }
    Clip& aa() const { return *child<Clip>("aa"); }
};

// The card grid: three columns of three bars, added at the training screen's origin.
class SJCK : public Clip {
  public:
    SJCK();
    // nArr[c * 3 + r] is the bar of column c and row r (0..2).
    std::vector<std::shared_ptr<SJTIAO>> nArr;
    void creat();
    SJTIAO& bar(int column, int row) const;
};

class XLZR : public Clip {
  public:
    // The card's counts; every week's card starts at one raised and one lowered attribute.
    static int sjInt;  // raised, 1..10
    static int jjInt;  // lowered, always 1
    static void classLoad() { sjInt = 1, jjInt = 1; }

    // The divisor of an attempt at level 2..9 (0 for any other level).
    static int divisor(int level);
    // The rate text's number: (sum / divisor) * 100, the division first, the fraction cut.
    static long long ratePercent(int sum, int divisor);

    XLZR();
    ~XLZR() override;

    // szArr[i] is order entry i + 1: the 30 attribute numbers in the week's random order.
    std::vector<int> szArr;
    // Labels of order entries 2..30, in that order.
    std::vector<std::string> ssArr;
    std::string sjzhe;
    int sjNum = 0;  // slot of the open sheet, 1..5; 0 before the first card click

    std::array<std::shared_ptr<ZHK>, 5> A{};  // A1..A5
    std::shared_ptr<SJKP> sjkp;
    std::shared_ptr<GGB> ggb;
    std::shared_ptr<XUANS> nxuan;
    std::shared_ptr<ANN> anngm, anngb;
    std::shared_ptr<SJCK> sjck;  // made when the card is shown

    // The attribute number and label of order entry e (1..30).
    int entry(int e) const;
    const std::string& label(int e) const;
    // The squad's training sum: xltl + jy + yex over slots 0..4.
    static int trainingSum();

    bool attempting() const { return m_pending; }
    bool ended() const { return m_ended; }
    // The end of the week's training (at most once): the week advances, or the season resets.
    void jiesFun();

  private:
    void creat();
    void creatsz();
    void shpdFrameHandler();
    void arrFun(int slot);
    void sjanFun();
    void sjjgFun();
    void sjjsFun();
    void sjcg();
    void sjsb();
    void fqanFun();
    void jieFun();
    void ggbFun();
    void delFun();
    void gmFun();
    void sjFun();

    void showMessage(std::string text, std::function<void()> action);
    void closeMessage();
    void killCardsAndPanel();
    bool inputLocked() const;

    std::shared_ptr<Clip> m_shield;  // takes the touches while an attempt or a message is on
    bool m_pending = false;          // an attempt waits for its 2 s
    bool m_dead = false;             // failed or applied: cards and panel answer no more
    bool m_ended = false;
    bool m_weekSaved = false;  // the applied card already stored the week's end
};

}  // namespace wexo
