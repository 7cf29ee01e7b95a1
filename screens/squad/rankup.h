// The rank-up card `HEC`: the chances, two cards meeting in the middle, the draw by the rank
// ladder, and on success the player's rank, attributes and fee raised and saved.
#pragma once

#include <memory>
#include <optional>

#include "platform/display.h"
#include "ui/widgets.h"

namespace wexo {

class ZHK;

class HEC : public Clip {
  public:
    // Shows the chances; the market adds the card over itself, which it then covers.
    HEC();
    ~HEC() override;

    // Where the two cards start and where they meet.
    static constexpr double kLeftX = 300, kRightX = 820, kMeetX = 560, kCardY = 150;
    static constexpr double kSlideSeconds = 2;

    std::shared_ptr<GGB> ggb;
    std::shared_ptr<ZHK> A1, A2;
    std::optional<int> ramzb;      // the draw; none before it, or when the rank draws nothing
    int gs = 0;                    // the gain per attribute on success
    std::shared_ptr<Clip> result;  // named SJJT or JJJT once drawn
    std::shared_ptr<ANN> an;       // the result's button

    void kaiFun();
    void cgsj();
    void allFun();
    void sjsb();
    void anfun();

  private:
    // The result clips are `SJJT` and `JJJT` by name; their art is the card's own (the
    // training panel's arrows have the library names SJJT and JJJT).
    void showResult(const char* name, const char* symbol);
    bool m_started = false;
};

}  // namespace wexo
