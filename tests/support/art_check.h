// Checks that a clip built from the art holds every child its class binds, with its kind.
#pragma once

#include <string>
#include <vector>

#include "platform/display.h"

namespace wexo::testing {

enum class ArtKind { Text, Label, Clip, Button };  // Label: a text that takes no touches

struct Bound {
    std::string path;
    ArtKind kind;
};

// stem+from .. stem+to, all of one kind.
std::vector<Bound> numbered(const std::string& stem, int from, int to, ArtKind kind);
std::vector<Bound> operator+(std::vector<Bound> a, const std::vector<Bound>& b);

void expectBinds(const Clip& clip, const std::vector<Bound>& names);

// What opens over a screen (a full-screen sheet, a popup with its backdrop) takes the touch at
// every corner of the stage, at its centre and in the middle of each of its texts, over
// everything the screen below holds.
void expectTopmost(const Stage& stage, const DisplayObject& open);

// Texts shown inside `root` (fields and drawn captions), with their boxes in stage coordinates.
struct ShownText {
    std::string text;
    Rect box;
    Color color;
};
std::vector<ShownText> shownTexts(const DisplayObject& root);

}  // namespace wexo::testing
