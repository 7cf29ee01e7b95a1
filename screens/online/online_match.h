// The online match screen `WEBDZ`: the match engine against the opponent the lobby read, with
// the result uploaded to the service and counted on the device.
#pragma once

#include <string>

#include "screens/match/engine.h"
#include "screens/match/picks.h"
#include "screens/online/protocol.h"

namespace wexo {

class WEBDZ : public MatchScreen {
  public:
    // Set by the lobby when it shows an opponent: its online ID and counts as read. Nothing in
    // the match changes them, so every match from the same pick sends the same counts.
    static inline std::string WEBID;
    static inline int win = 0;
    static inline int loss = 0;
    static void classLoadFields() {
        WEBID.clear();
        win = 0;
        loss = 0;
    }

    static constexpr const char* kUploadFailed = "网络不通畅，成绩上传失败。";
    static MatchVariant onlineVariant();

    // Set-up: the opponent's records from the lobby's sheets, both rows, then the picks.
    // `server` (host[:port]) is the user's setting unless given.
    explicit WEBDZ(std::string server = {});

    std::shared_ptr<GGBD> ggb;      // the pick summary, later the result
    std::string gateway;            // the uploads' gateway address
    online::OnlineService service;  // each upload on a new connection
    PickPopups picks;
    int code = 0;  // the message code drawn on a win

    // One opponent record from a card number of the roster table.
    void creatds(int dh);
    void tdzsFun();

  protected:
    void verdictEffects(const Verdict& v) override;
    void resultShown() override;

  private:
    void uploadFault();
    std::string m_opponentId;  // WEBID, win and loss when the match was made
    int m_opponentWins = 0, m_opponentLosses = 0;
};

}  // namespace wexo
