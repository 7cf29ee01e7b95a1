// A real wexo2d and raw remoting calls to it (the headless helpers), as the tests name them.
#pragma once

#include "headless/wexo2d_process.h"

namespace wexo::testing {

using headless::Answer;
using headless::callPacket;
using headless::rowsOf;
using headless::Wexo2d;
using headless::Wexo2dOptions;

}  // namespace wexo::testing
