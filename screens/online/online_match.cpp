// The online match screen.
#include "screens/online/online_match.h"

#include "career/index.h"
#include "platform/remoting.h"
#include "platform/runtime.h"
#include "screens/online/lobby.h"
#include "screens/online/opponent_panel.h"
#include "ui/card.h"
#include "ui/sheet.h"
#include "ui/widgets.h"

namespace wexo {

MatchVariant WEBDZ::onlineVariant() {
    MatchVariant v;
    v.amounts = AmountRule::Online;
    v.roleNames = RoleNames::Position;
    v.kind11Weight = 2;
    v.morale = false;
    v.badges = false;
    v.packOurRow = false;  // our row keeps its x at y 420
    return v;
}

WEBDZ::WEBDZ(std::string server)
    : MatchScreen(onlineVariant(), "BISHAI"), service(std::move(server)) {
    name = "WEBDZ";
    // One popup for the summary and the result.
    ggb = summaryPopup;
    ggb->name = "ggb";
    resultPopup = ggb;
    gateway = service.gateway(online::kUploadPath);
    // The opponent as the lobby holds it now: a later answer in the lobby changes neither the
    // players nor whom the result goes to.
    m_opponentId = WEBID;
    m_opponentWins = win;
    m_opponentLosses = loss;
    index::dsArr = Value::list();
    for (int k = 1; k <= 5; ++k) creatds(DSZR::wlds(k).IDa);
    creat();
    tdzsFun();
    onClick(*yxsdan, "yxsdFun", [this] { yxsdFun(); });
}

void WEBDZ::creatds(int dh) {
    creatdsCard(dh, index::dsArr, dswz);
}

void WEBDZ::tdzsFun() {
    // No opponent tactic and no opponent roles; the fifth role opens the start view at once.
    picks = ::wexo::tdzsFun(*this, st, [this] { bsksFun(); });
}

void WEBDZ::verdictEffects(const Verdict& v) {
    if (v.won) index::zhiji = addTenths(index::zhiji, 1);

    // The upload, on a connection of its own. A device without an online ID uploads nothing
    // (the lobby takes no pick before it has one) and shows the upload's failure.
    const std::string me = index::webname.value_or(std::string());
    auto onFault = remoting::whileAlive(*this, [this](const online::Fault&) { uploadFault(); });
    if (v.won) {
        code = rng().draw(3);
        // Straight after the verdict's text; the popup wraps it.
        resultText += online::winnerText(code, me);
        const online::WinUpload u{me, index::win, m_opponentId, m_opponentLosses, code};
        if (!me.empty()) service.uploadWin(u, WEBGAME::fcdm, {}, onFault);
        index::win += 1;
        index::put("zhiji", index::zhiji);
        index::put("win", index::win);
    } else {
        const online::LossUpload u{m_opponentId, m_opponentWins, me, index::loss};
        if (!me.empty()) service.writeloss(u, {}, onFault);
        index::loss += 1;
        index::put("loss", index::loss);
    }
    // The prize and the count in one flush, before any answer.
    index::save();
    if (me.empty()) uploadFault();
}

void WEBDZ::uploadFault() {
    setResultText(kUploadFailed);
    ggb->a1().visible = false;
    GGB::label(ggb->a2(), "确定");
}

void WEBDZ::resultShown() {
    index::dsArr.clear();
}

}  // namespace wexo
