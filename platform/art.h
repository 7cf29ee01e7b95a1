// The art library: one JSON file per library symbol, and the classes that build symbols.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace wexo {

// A named child placed in a symbol's art.
struct ChildDef {
    enum class Kind { Clip, Text, Input };
    std::string name;
    Kind kind = Kind::Clip;
    std::string symbol;  // for clips: the library symbol; empty gives an empty clip
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double w = 200, h = 30;  // text box
    std::string text;
    TextStyle style;
    bool mouse = true;
    bool visible = true;
    double alpha = 1;
    int frame = 1;             // clips start on this frame
    std::size_t maxChars = 0;  // inputs
};

struct Placement {
    std::optional<double> x, y;
    std::optional<bool> visible;
};

struct FrameDef {
    std::vector<Shape> shapes;
    std::map<std::string, Placement> place;
};

struct SymbolDef {
    std::string name;
    double width = 0, height = 0;
    std::vector<Shape> shapes;     // on every frame, below each frame's own
    std::vector<FrameDef> frames;  // at least one
    std::vector<ChildDef> children;
    bool buttonMode = false;
    bool mouseChildren = true;
};

class ArtLibrary {
  public:
    static ArtLibrary& instance();

    // Loads every *.json of a folder; a broken file throws ArtError naming it.
    void loadDirectory(const std::filesystem::path& dir);
    // One symbol, or a JSON list of symbols. A symbol name that another origin (file) already
    // defined, or that one origin defines twice, throws ArtError naming both.
    void loadJson(std::string_view json, std::string_view origin = "<memory>");
    void clear();
    bool loaded() const { return !m_symbols.empty(); }
    const std::filesystem::path& directory() const { return m_dir; }

    const SymbolDef* find(std::string_view name) const;
    const SymbolDef& require(std::string_view name) const;
    std::vector<std::string> symbolNames() const;

    // Which class builds a symbol when it is placed as a child in other art.
    void registerFactory(std::string symbol, std::function<DisplayPtr()> make);
    template <class T>
    void registerClass(std::string symbol) {
        registerFactory(std::move(symbol), [] { return std::make_shared<T>(); });
    }
    DisplayPtr create(std::string_view symbol) const;

  private:
    std::map<std::string, SymbolDef, std::less<>> m_symbols;
    std::map<std::string, std::string, std::less<>> m_origins;  // symbol -> where it was defined
    std::map<std::string, std::function<DisplayPtr()>, std::less<>> m_factories;
    std::filesystem::path m_dir;
};

// The assets folder: beside the program when it has a copy, else where the build found it.
std::filesystem::path assetsDir();
void setAssetsDir(std::filesystem::path dir);

}  // namespace wexo
