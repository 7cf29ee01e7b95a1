// The online lobby `WEBGAME`: registers the device's team or greets it with the last winner's
// message, lists the registered teams by wins, and shows a picked team (or the last winner,
// for a revenge) on a new opponent panel with its "开始PK" button.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "screens/online/protocol.h"

namespace wexo {

class ANN;
class DSZR;
class GGB;
class ListControl;

class WEBGAME : public Clip {
  public:
    // The ID of the last user who beat this one, as the message read returned it; empty until
    // one succeeds. Read by the online match.
    static std::string fcdm;
    static void classLoad();

    // Where every "开始PK" button lies.
    static constexpr Point kPkAt{1048, 440};

    // Builds the lobby and makes its opening calls; the service is the user's setting.
    WEBGAME();
    ~WEBGAME() override;

    // ---- children of the art
    std::shared_ptr<Clip> clo;
    std::shared_ptr<TextField> dsid, dsqs, dssl;
    std::shared_ptr<ListControl> myList;

    // ---- fields
    std::shared_ptr<GGB> ggb;       // the one popup of the lobby
    std::string gateway;            // the lobby's gateway address
    online::OnlineService service;  // holds the current connection
    std::string xxs;                // the online ID being registered
    std::string liu;                // the last winner's message text

    const std::optional<remoting::Connection>& connection() const { return service.connection(); }
    // The panels and "开始PK" buttons shown so far, oldest first.
    const std::vector<std::shared_ptr<DSZR>>& panels() const { return m_panels; }
    const std::vector<std::shared_ptr<ANN>>& pkButtons() const { return m_pkButtons; }
    bool closed() const { return m_closed; }

    // ---- handlers
    void listFun();  // the list's change of selection: the pick
    void fcFun();    // "复仇"
    void pkFun();    // "开始PK"
    void cloFun();   // closes the lobby with all it holds

  private:
    template <class F>
    auto guard(F fn);
    // The popup on top: `a1` "复仇" with onRevenge, hidden without; `a2` "确定" with onOk.
    void showPopup(std::string text, std::function<void()> onRevenge, std::function<void()> onOk);
    void closePopup();
    void failFatally();
    void greet(bool revenge);
    void showOpponent(const online::Opponent& o);

    std::vector<std::shared_ptr<DSZR>> m_panels;
    std::vector<std::shared_ptr<ANN>> m_pkButtons;
    std::weak_ptr<Clip> m_match;  // the online match last started
    bool m_listFilled = false;
    bool m_fatal = false;  // the popup that closes the lobby is up: nothing replaces it
    bool m_closed = false;
};

}  // namespace wexo
