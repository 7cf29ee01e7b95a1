// The paged grid of roster cards.
#include "ui/card_grid.h"

#include "data/roster.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo {

// Both limits are inclusive, and a `first` above `last` gives an empty list. Cards on show don't
// change, so the list is made before buildGrid fills page 1.
void CardGrid::listCards(int first, int last, double feeLimit, double wageLimit) {
    kArr.clear();
    for (int card = first; card <= last; ++card) {
        PlayerFields f;
        fillFromRoster(f, card);
        if (f.zhf <= feeLimit && f.yux <= wageLimit) kArr.push_back(card);
    }
}

// Both buttons must exist. Call this before buildGrid, which decides there whether the next button
// appears.
void CardGrid::bindPaging(std::shared_ptr<ANN> previous, std::shared_ptr<ANN> next) {
    anna = std::move(previous);
    ann = std::move(next);
    anna->setLabel("上一页");
    ann->setLabel("下一页");
    anna->visible = false;
    ann->visible = false;
    onClick(*anna, "shangFun", [this] { previousPage(); });
    onClick(*ann, "xiaFun", [this] { nextPage(); });
}

void CardGrid::buildGrid(Clip& host, std::function<void(ZHK&)> onTap) {
    for (int c = 0; c < Xint; ++c) {
        // Rows run inside columns: card1 stands at (160, 128), card2 below it at (160, 364) and
        // card3 at (360, 128).
        for (int r = 0; r < Yint; ++r) {
            auto card = std::make_shared<ZHK>();
            card->name = "card" + std::to_string(Arr.size() + 1);
            card->x = kGridX + kColumnStep * c;
            card->y = kGridY + kRowStep * r;
            // A plain pointer, because a card whose own handler held a shared one would keep
            // itself alive.
            ZHK* raw = card.get();
            onClick(*card, "kaFun", [onTap, raw] { onTap(*raw); });
            host.addChild(card);
            Arr.push_back(std::move(card));
        }
    }
    sb = pageSize();
    fillPage();
    if (anna && ann && kArr.size() > Arr.size()) {
        anna->visible = false;
        ann->visible = true;
    }
}

// With 23 entries and sb = 30, `first` is 20: three cards show entries 20 to 22, seven are hidden
// and the result is true.
bool CardGrid::fillPage() {
    int first = sb - pageSize();
    bool pastEnd = false;
    for (std::size_t k = 0; k < Arr.size(); ++k) {
        auto& card = *Arr[k];
        std::size_t entry = static_cast<std::size_t>(first) + k;
        card.visible = entry < kArr.size();
        if (!card.visible) {
            pastEnd = true;
            continue;
        }
        // Set before GEI, which refills the card by this number.
        card.dh = kArr[entry];
        card.GEI();
    }
    return pastEnd;
}

void CardGrid::nextPage() {
    if (!built()) return;
    anna->visible = true;
    sb += pageSize();
    if (fillPage()) ann->visible = false;
}

void CardGrid::previousPage() {
    if (!built() || sb <= pageSize()) return;  // already on page 1
    ann->visible = true;
    sb -= pageSize();
    fillPage();
    if (sb <= pageSize()) anna->visible = false;
}

}  // namespace wexo
