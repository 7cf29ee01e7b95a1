// The class-level fields of the online match `WEBDZ` that the lobby sets when it shows an
// opponent: the opponent's online ID and its counts as `read` returned them.
#pragma once

#include <string>

namespace wexo {

class WEBDZ {
  public:
    static inline std::string WEBID;
    static inline int win = 0;
    static inline int loss = 0;
    static void classLoadFields() {
        WEBID.clear();
        win = 0;
        loss = 0;
    }
};

}  // namespace wexo
