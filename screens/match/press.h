// The pre-match press conference `DUIHUA`: three drawn questions over the match screen whose
// answers set the players' saved form texts, and its answer buttons `HUIDA`.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace wexo {

class GGB;
class ZHK;

// One question and its four answers as written, placeholders unfilled.
struct PressText {
    std::string question;
    std::array<std::string, 4> answers;
};

// One case of the question table, from assets/data/press.json.
struct PressCase {
    PressText text;                   // case 26: the general question
    std::vector<std::string> forms;   // the form text of answers 1..4; empty: concerns nobody
    PressText winStreak, lossStreak;  // case 26 only
};

// The content of case 1..27 (6 and 7 are the same), loaded once; throws DataError when the
// content file is missing or broken.
const PressCase& pressCase(int number);
inline constexpr int kPressCases = 27;

// Builds DUIHUA and HUIDA through their classes wherever art places them. Idempotent.
void registerPressSymbols();

// An answer button: one text `wz` that takes no touches, so a press is the button's.
class HUIDA : public Clip {
  public:
    HUIDA();
    TextField& wz() const { return text("wz"); }
};

class DUIHUA;

// Receives each question a conference asks and each answer it takes (the autoplay's trace);
// none by default. It only reads.
class PressTracer {
  public:
    virtual ~PressTracer() = default;
    // After the question shows: `named` holds each placeholder the texts use ("p", "o", "r")
    // with the handle that filled it.
    virtual void asked(const DUIHUA&, const std::vector<std::pair<std::string, std::string>>&) {}
    // After an answer: the roster slot 1..5 whose form text it set (0: none) and that text.
    virtual void answered(const DUIHUA&, int /*answer*/, int /*slot*/, const std::string&) {}
};

class DUIHUA : public Clip {
  public:
    static PressTracer* tracer;
    // ---- class-level, shared by every conference
    static std::vector<std::shared_ptr<ZHK>> am1;  // our cards A1..A5, by position
    static std::vector<std::shared_ptr<ZHK>> am2;  // their cards B1..B5
    static int jd;                                 // the kind of talk; 1: before a match
    static void classLoad();
    // The match screen hands over its cards (A1..A5, B1..B5), replacing any earlier match's.
    static void xwfun(const std::array<std::shared_ptr<ZHK>, 5>& ours,
                      const std::array<std::shared_ptr<ZHK>, 5>& theirs);

    // Sets the title and asks the first question.
    DUIHUA();
    ~DUIHUA() override;

    std::shared_ptr<TextField> sm, wz;
    std::shared_ptr<HUIDA> a1, a2, a3, a4;
    std::shared_ptr<ZHK> jz, wj;  // the reporter's card and ours, drawn only
    std::shared_ptr<GGB> ggb;

    int Num = 0;                     // answers given, 0..3
    std::vector<std::string> dnArr;  // the current question's form list
    int tdde = -1;                   // roster slot the answers set; -1: nobody
    std::vector<std::string> hdArr;  // the chosen form text until it is applied
    int caseNo = 0;                  // the case on show
    int h = 0, g = 0;                // its drawn values, 0..4

    // A new question shows for this long before an answer counts, so a double tap answers
    // one question only.
    static constexpr double kChangeSeconds = 0.3;

    void chuwt1();
    // Shows case `number` with the drawn values `h` and `g`.
    void ask(int number, int h, int g);
    void djFun(int k);
    void over();
    void gbFun();
    bool takesAnswers() const { return Num < 3 && !m_changing; }
    HUIDA& answer(int k) const;

  private:
    bool m_changing = false;
};

}  // namespace wexo
