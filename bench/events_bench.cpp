// Resolving match events: one event of every kind in turn, with its report line.
#include <benchmark/benchmark.h>

#include "data/special_moves.h"
#include "game_init.h"
#include "platform/art.h"
#include "platform/runtime.h"
#include "screens/match/events.h"
#include "ui/card.h"

using namespace wexo;

namespace {

// A career-like match: varied values, roles on both rows, a special move on every card.
MatchState makeMatch() {
    MatchState st;
    const char* roles[] = {"成为核心", "保护核心", "后手掩护", "先手击杀", "团战", "推进"};
    auto moves = specialMoveTable();
    for (std::size_t i = 0; i < 5; ++i) {
        st.A[i] = std::make_shared<ZHK>();
        st.B[i] = std::make_shared<ZHK>();
        st.A[i]->namea = "Player" + std::to_string(i + 1);
        st.B[i]->namea = "Rival" + std::to_string(i + 1);
        for (ZHK* c : {st.A[i].get(), st.B[i].get()}) {
            // Gives 40, 47, 54, 61 and 68 down the five rows, the same for both cards of a row.
            int n = 40 + static_cast<int>(i) * 7;
            c->js = c->jg = c->ss = c->yp = c->fs = c->zz = c->lh = n;
            c->yzl = c->tdhz = c->ldl = c->xxl = n + 3;
        }
        st.A[i]->grzs = roles[i];
        // Starts two roles further on than the A card, so row 4 wraps to index 0, and paired cards
        // never share a role.
        st.B[i]->grzs = roles[(i + 2) % 6];
        st.A[i]->dazhao = std::string(moves[i * 3].value);
        // With i up to 4 the indexes reach 12 for A and 21 for B, so the table must hold at least
        // 22 moves.
        st.B[i]->dazhao = std::string(moves[i * 5 + 1].value);
        st.Ahe1[i] = "英雄甲" + std::to_string(i + 1);
        st.Bhe1[i] = "英雄乙" + std::to_string(i + 1);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        st.dswanmca[i] = st.A[i]->namea;
        // Shifted by one slot against the line above: slot 0 holds Rival2 and slot 4 wraps round
        // to Rival1.
        st.dswanmc[i] = st.B[(i + 1) % 5]->namea;
    }
    st.Zzdhh = 30;
    st.banpdf = 1;
    return st;
}

void BM_ResolveEvent(benchmark::State& state) {
    ArtLibrary::instance().loadDirectory(assetsDir() / "art");
    registerGameSymbols();
    Runtime::reset(30);
    MatchState st = makeMatch();
    const MatchVariant v;
    int replays = 0;
    st.replay = [&replays] { ++replays; };
    int n = 0;
    for (auto _ : state) {
        const int kind = n % 20 + 1;
        // The arguments are all derived from n, so every run walks the same sequence: n = 27 gives
        // kind 8, then 2, 3, 1 and 5. The fourth argument flips only after a full round of 20
        // kinds.
        t5Fun(st, v, kind, (n / 20) % 2 + 1, n % 5 + 1, (n / 5) % 5 + 1, (n / 3) % 5 + 1);
        benchmark::DoNotOptimize(st.zkuangStr.data());
        // Kept below 5 between events, so that the count starts over instead of growing with the
        // number of iterations.
        st.dshl = st.dshl >= 5 ? 0 : st.dshl;
        st.Zjyc = st.Zjjc = st.sqwf = st.sqdf = 0;  // unbounded sums would overflow
        ++n;
    }
    benchmark::DoNotOptimize(replays);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolveEvent);

}  // namespace

BENCHMARK_MAIN();
