// The online lobby: its opening calls, the greeting, the picks, the revenge and the close.
#include "screens/online/lobby.h"

#include "career/index.h"
#include "platform/list_control.h"
#include "screens/online/online_match.h"
#include "screens/online/opponent_panel.h"
#include "ui/sheet.h"
#include "ui/widgets.h"

namespace wexo {

namespace {
constexpr const char* kNetworkFailure = "网络不通畅，无法进行运行此模式。";
constexpr const char* kYourId = "你的网络ID是：";
constexpr const char* kPickNew = ",请在列表中选择一个对手进行PK";
constexpr const char* kPickKnown =
    ",请在列表中选择一个对手进行PK,列表也许会读取很长时间，如果读取失败，请检查你的网络。";
constexpr const char* kOpponentId = "对手ID:";
constexpr const char* kOpponentWins = "此玩家的取胜场次为:";
constexpr const char* kOpponentLosses = "此玩家的失利场次为:";
constexpr const char* kWinsField = "赢场";
constexpr const char* kIdField = "名称";
}  // namespace

std::string WEBGAME::fcdm;

void WEBGAME::classLoad() {
    fcdm.clear();
}

// An answer's part on screen runs only while its lobby lives and is open: after `clo` it
// changes nothing there.
template <class F>
auto WEBGAME::guard(F fn) {
    return [alive = token(), this, fn = std::move(fn)](auto&&... args) {
        if (alive.expired() || m_closed) return;
        fn(std::forward<decltype(args)>(args)...);
    };
}

WEBGAME::WEBGAME() : Clip("WEBGAME") {
    clo = child<Clip>("clo");
    dsid = child<TextField>("dsid");
    dsqs = child<TextField>("dsqs");
    dssl = child<TextField>("dssl");
    myList = child<ListControl>("myList");
    myList->setColumns({{kWinsField, kWinsField, 120, Align::Right},
                        {kIdField, kIdField, myList->width() - 120, Align::Left}});
    // No pick until the device has its ID and the greeting is up: nothing goes out without one.
    myList->enabled = false;
    ggb = std::make_shared<GGB>();
    gateway = service.gateway(online::kLobbyPath);

    // 1. The listing over a new connection, then the bindings, then the second call.
    service.getData(guard([this](std::vector<online::ListedTeam> rows) {
                        if (m_listFilled) return;
                        m_listFilled = true;
                        for (const auto& t : rows) {
                            Value item = Value::record();
                            item.set(kWinsField, t.wins);
                            item.set(kIdField, t.id);
                            myList->addItem(item);
                        }
                    }),
                    guard([this](const online::Fault&) { failFatally(); }));
    myList->addEventListener(EventType::Change, "listFun", [this] { listFun(); });
    onClick(*clo, "cloFun", [this] { cloFun(); });

    if (!index::webname) {
        // 2. Registration: the ID counts only once the service has taken it.
        xxs = online::makeOnlineId(index::ZDMC);
        // The service holds the team once it answers: the ID is the device's whatever became
        // of the lobby meanwhile, or the next visit would register a second team.
        auto greetNew = guard([this] {
            if (m_fatal) return;
            showPopup(kYourId + xxs + kPickNew, {}, [this] { closePopup(); });
            myList->enabled = true;
        });
        service.creatphp(
            xxs, online::registrationCards(index::heroArr),
            [id = xxs, greetNew = std::move(greetNew)] {
                index::webname = id;
                index::putAndSave("webgame", id);
                greetNew();
            },
            guard([this](const online::Fault&) { failFatally(); }));
    } else {
        // 3. The message of the last user who beat this one.
        service.readly(*index::webname, guard([this](std::optional<online::LastWinner> w) {
            bool message = false;
            if (w) {
                fcdm = w->id;
                if (w->hasMessage()) {
                    liu = online::beatenText(w->id, w->code);
                    message = true;
                }
            }
            greet(message);
        }),
                       guard([this](const online::Fault&) { greet(false); }));
    }
}

WEBGAME::~WEBGAME() = default;

void WEBGAME::greet(bool revenge) {
    myList->enabled = true;
    if (m_fatal) return;
    std::function<void()> onRevenge;
    if (revenge) onRevenge = [this] { fcFun(); };
    showPopup(kYourId + index::webname.value_or("") + kPickKnown + liu, onRevenge,
              [this] { closePopup(); });
}

void WEBGAME::showPopup(std::string text, std::function<void()> onRevenge,
                        std::function<void()> onOk) {
    addChild(ggb);
    std::optional<std::string> a1;
    if (onRevenge) a1 = "复仇";
    ggb->setNotice(std::move(text), a1, "确定", std::move(onRevenge), std::move(onOk));
}

void WEBGAME::closePopup() {
    ggb->detachActions();
    ggb->removeFromParent();
}

// The listing or the registration failed: the popup's "确定" closes the lobby.
void WEBGAME::failFatally() {
    m_fatal = true;
    showPopup(kNetworkFailure, {}, [this] { cloFun(); });
}

void WEBGAME::listFun() {
    if (!myList->enabled || !index::webname) return;
    const Value id = myList->selectedItem().get(kIdField);
    if (!id.isString()) return;
    service.read(id.str(), online::Via::CurrentConnection,
                 guard([this](std::optional<online::Opponent> o) {
                     if (o) showOpponent(*o);
                 }),
                 guard([this](const online::Fault&) {
                     if (!m_fatal) showPopup(kNetworkFailure, {}, [this] { closePopup(); });
                 }));
}

void WEBGAME::fcFun() {
    closePopup();
    service.read(fcdm, online::Via::NewConnection, guard([this](std::optional<online::Opponent> o) {
                     if (o) showOpponent(*o);
                 }),
                 guard([this](const online::Fault&) { greet(false); }));
}

void WEBGAME::showOpponent(const online::Opponent& o) {
    dsid->text = kOpponentId + o.id;
    dsqs->text = kOpponentWins + std::to_string(o.wins);
    dssl->text = kOpponentLosses + std::to_string(o.losses);
    WEBDZ::WEBID = o.id;
    WEBDZ::win = o.wins;
    WEBDZ::loss = o.losses;
    DSZR::resetSheets();
    for (int k = 1; k <= 5; ++k) {
        XUANS& sheet = DSZR::wlds(k);
        sheet.dh = o.cards[static_cast<std::size_t>(k - 1)];
        sheet.FUZHI();
    }
    auto panel = std::make_shared<DSZR>();
    addChild(panel);
    panel->creat();
    m_panels.push_back(panel);

    auto pk = std::make_shared<ANN>();
    pk->setLabel("开始PK");
    pk->x = kPkAt.x;
    pk->y = kPkAt.y;
    addChild(pk);
    onClick(*pk, "pkFun", [this] { pkFun(); });
    m_pkButtons.push_back(pk);
    // A popup that is up, or a match under way, stays on top of what an answer added.
    if (ggb->parent() == this) addChild(ggb);
    if (auto match = m_match.lock(); match && match->parent() == this) addChild(match);
}

void WEBGAME::pkFun() {
    auto match = std::make_shared<WEBDZ>();
    addChild(match);
    m_match = match;
}

void WEBGAME::cloFun() {
    if (m_closed) return;
    m_closed = true;
    closePopup();
    removeFromParent();
}

}  // namespace wexo
