// The class-level fields of the online match that the lobby sets (WEBDZ::WEBID, win, loss).
#pragma once

#include "screens/online/online_match.h"
