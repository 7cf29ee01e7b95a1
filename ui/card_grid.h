// The paged 5x2 grid of roster cards shared by the squad purchase and the transfer market.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace wexo {

class ANN;
class ZHK;

// The grid's list, its ten cards and its paging. A screen holds one and puts the cards on
// itself; each card shows its card number's roster values (the view GEI).
class CardGrid {
  public:
    std::vector<int> kArr;  // the offered card numbers, ascending
    int Xint = 5, Yint = 2;
    std::vector<std::shared_ptr<ZHK>> Arr;  // the grid cards, by column, then row
    int sb = 0;                             // list entries up to the end of the page on show
    std::shared_ptr<ANN> anna, ann;         // "上一页", "下一页"

    // Where the grid stands on its screen.
    static constexpr double kGridX = 160, kGridY = 128;
    static constexpr double kColumnStep = 200, kRowStep = 236;

    // Every card number from `first` to `last` whose roster fee and wage are within the limits.
    void listCards(int first, int last, double feeLimit = 10000, double wageLimit = 5000);
    // Labels the paging buttons (hidden until the grid is built) and wires them.
    void bindPaging(std::shared_ptr<ANN> previous, std::shared_ptr<ANN> next);
    // The ten cards on `host` (named card1..card10), the first page, and the paging buttons
    // when the list is longer than a page. A tap on a card calls `onTap` with it.
    void buildGrid(Clip& host, std::function<void(ZHK&)> onTap);
    bool built() const { return !Arr.empty(); }

    // "下一页": the next ten entries; a card past the end of the list is hidden, and so is
    // "下一页" with it.
    void nextPage();
    // "上一页": the ten entries before; hides itself on page 1.
    void previousPage();

  private:
    // Shows the page that ends at entry `sb`; true when a card was past the end of the list.
    bool fillPage();
    int pageSize() const { return static_cast<int>(Arr.size()); }
};

}  // namespace wexo
