// Checks of the names that screens bind in their art.
#include "support/art_check.h"

#include <gtest/gtest.h>

#include "career/widgets.h"

namespace wexo::testing {

std::vector<Bound> numbered(const std::string& stem, int from, int to, ArtKind kind) {
    std::vector<Bound> out;
    for (int k = from; k <= to; ++k) out.push_back({stem + std::to_string(k), kind});
    return out;
}

std::vector<Bound> operator+(std::vector<Bound> a, const std::vector<Bound>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expectBinds(const Clip& clip, const std::vector<Bound>& names) {
    const std::string where = clip.symbolName().empty() ? clip.name : clip.symbolName();
    for (const auto& b : names) {
        DisplayObject* obj = clip.findChild(b.path);
        ASSERT_NE(obj, nullptr) << where << "." << b.path;
        switch (b.kind) {
            case ArtKind::Text:
                EXPECT_NE(dynamic_cast<TextField*>(obj), nullptr) << where << "." << b.path;
                break;
            case ArtKind::Label:
                ASSERT_NE(dynamic_cast<TextField*>(obj), nullptr) << where << "." << b.path;
                EXPECT_FALSE(obj->mouseEnabled) << where << "." << b.path << " takes touches";
                break;
            case ArtKind::Clip:
                EXPECT_NE(dynamic_cast<Clip*>(obj), nullptr) << where << "." << b.path;
                break;
            case ArtKind::Button:
                EXPECT_NE(dynamic_cast<ANN*>(obj), nullptr) << where << "." << b.path;
                break;
        }
    }
}

}  // namespace wexo::testing
