// The layers of src/ as the build keeps them: every include of every source file is checked
// against one table of which folder may include which. Every library's include root is the
// whole of src/, so without this a wrong-way include would compile.
//
// The table, lowest layer first. A file belongs to the longest folder of the table its path
// starts with; the files directly in src/ are the shell (the root class, the hub, main).
// A new folder under src/ needs its row, and says there what it builds on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string_view folder;                  // "" is the shell: the files directly in src/
    std::vector<std::string_view> mayInclude;  // folders, or single files of another layer
};

// What each folder builds on. Its own folder is always allowed.
const std::vector<Layer> LAYERS = {
    // The runtime: nothing of the framework or the game. Its core (values, logging, geometry)
    // is the bottom of the runtime itself.
    {"platform/core/", {}},
    {"platform/", {}},
    // The in-house framework: the runtime only.
    {"trelk/", {"platform/"}},
    // The game's modules: configured by the shell, never the game's shared state, never
    // each other. The cross-promotion module keeps to the runtime, as it carries its own copies
    // of what it needs of the framework; only its entry puts a framework instance on the stage,
    // and its loading overlay runs on that instance's root, overlay and frame clock.
    {"gift_system/", {"platform/"}},
    {"vorra_store/", {"platform/", "trelk/"}},
    {"ads/", {"platform/"}},
    {"more_games/",
     {"platform/", "trelk/will/Structure.h", "trelk/will/Core.h", "trelk/will/Overlay.h", "trelk/force/Timekeeper.h"}},
    // The game: shared state, utilities, sounds, screens, effects. Of the shell, the transition
    // clip and screenServices.h, the one way to the modules, the banner rule and the hub; never
    // the root class or the hub itself, nor a module directly.
    {"com/", {"platform/", "trelk/", "tranzitionAnim.h", "screenServices.h"}},
    // The shell builds everything.
    {"", {"platform/", "trelk/", "gift_system/", "vorra_store/", "ads/", "more_games/", "com/"}},
};

struct Violation {
    std::string file;  // relative to src/
    int line = 0;
    std::string included;
    std::string why;
};

std::string pathIn(const fs::path& p, const fs::path& root) { return p.lexically_relative(root).generic_string(); }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The row of a file: the longest folder it lies in; files directly in src/ are the shell's.
const Layer* layerOf(const std::string& file) {
    const Layer* best = nullptr;
    for (const auto& layer : LAYERS) {
        if (layer.folder.empty()) {
            if (file.find('/') == std::string::npos && !best) best = &layer;
        } else if (startsWith(file, layer.folder) && (!best || layer.folder.size() > best->folder.size())) {
            best = &layer;
        }
    }
    return best;
}

bool allowed(const Layer& from, const std::string& included) {
    if (from.folder.empty() ? included.find('/') == std::string::npos : startsWith(included, from.folder)) return true;
    for (auto target : from.mayInclude) {
        if (target.back() == '/' ? startsWith(included, target) : included == target) return true;
    }
    return false;
}

bool isSource(const fs::path& p) {
    const auto ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Where an include names a file of the tree: beside the including file, then from src/.
// Anything else (the standard library, the system's packages) is not the table's business.
std::optional<std::string> resolve(const fs::path& root, const fs::path& file, const std::string& name) {
    for (const auto& base : {file.parent_path(), root}) {
        std::error_code ec;
        const auto candidate = fs::weakly_canonical(base / name, ec);
        if (!ec && fs::is_regular_file(candidate, ec)) {
            const auto rel = pathIn(candidate, fs::weakly_canonical(root));
            if (!startsWith(rel, "..")) return rel;
        }
    }
    return std::nullopt;
}

struct Scan {
    std::vector<Violation> violations;
    std::map<std::string, std::set<std::string>> headerEdges;  // header -> headers it includes
};

Scan scan(const fs::path& root) {
    static const std::regex INCLUDE(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    Scan out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        const auto file = pathIn(entry.path(), root);
        const Layer* layer = layerOf(file);
        if (!layer) {
            out.violations.push_back({file, 0, "", "its folder has no row in the layer table"});
            continue;
        }
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (!std::regex_search(text, m, INCLUDE)) continue;
            const auto included = resolve(root, entry.path(), m[1].str());
            if (!included) continue;
            if (!allowed(*layer, *included)) {
                out.violations.push_back({file, line, *included, "a wrong-way include"});
            }
            if (entry.path().extension() == ".h" && fs::path(*included).extension() == ".h") {
                out.headerEdges[file].insert(*included);
            }
        }
    }
    return out;
}

// Headers that include themselves through others: each cycle once, as the path round it.
std::vector<std::string> headerCycles(const std::map<std::string, std::set<std::string>>& edges) {
    std::vector<std::string> cycles;
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& h) {
        state[h] = 1;
        path.push_back(h);
        if (auto it = edges.find(h); it != edges.end()) {
            for (const auto& next : it->second) {
                if (state[next] == 1) {
                    std::string text;
                    bool on = false;
                    for (const auto& p : path) {
                        on = on || p == next;
                        if (on) text += p + " -> ";
                    }
                    cycles.push_back(text + next);
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        state[h] = 2;
    };
    for (const auto& [h, _] : edges) {
        if (state[h] == 0) visit(h);
    }
    return cycles;
}

fs::path sourceRoot() {
    const char* dir = std::getenv("ZZ_SOURCE_DIR");
    return fs::path(dir && *dir ? dir : ZZ_TREE_SOURCE_DIR) / "src";
}

std::string describe(const std::vector<Violation>& vs) {
    std::string text;
    for (const auto& v : vs) {
        text += "  src/" + v.file + (v.line ? ":" + std::to_string(v.line) : "") + ": " + v.why;
        if (!v.included.empty()) text += ", includes " + v.included;
        text += "\n";
    }
    return text;
}

// A small tree of its own, to show the check refuses what it should.
class IncludeLayersOnATree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("zz-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    fs::path root;
};

}  // namespace

TEST(IncludeLayers, EveryIncludeOfTheSourceTreeGoesDownTheTable) {
    const auto root = sourceRoot();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    const auto result = scan(root);
    EXPECT_TRUE(result.violations.empty()) << "includes against the layer table:\n" << describe(result.violations);
    EXPECT_FALSE(result.headerEdges.empty());
}

TEST(IncludeLayers, NoHeaderIncludesItselfThroughOthers) {
    const auto cycles = headerCycles(scan(sourceRoot()).headerEdges);
    std::string text;
    for (const auto& c : cycles) text += "  " + c + "\n";
    EXPECT_TRUE(cycles.empty()) << "header cycles:\n" << text;
}

TEST_F(IncludeLayersOnATree, WrongWayIncludesAndUnknownFoldersAreRefused) {
    write("platform/core/Value.h", "#pragma once\n");
    write("platform/display/Sprite.h", "#pragma once\n#include \"platform/core/Value.h\"\n#include <vector>\n");
    write("platform/core/Bad.h", "#include \"platform/display/Sprite.h\"\n");
    write("platform/events/Up.cpp", "  #  include \"trelk/wit/Animator.h\"\n");
    write("trelk/wit/Animator.h", "#include \"platform/display/Sprite.h\"\n#include \"com/data/Repository.h\"\n");
    write("com/data/Repository.h", "#include \"gift_system/Gifts_Manager.h\"\n");
    write("gift_system/Gifts_Manager.h", "#include \"com/data/Repository.h\"\n#include \"ads/adManager.h\"\n");
    write("ads/adManager.h", "#include \"Helper.h\"\n");
    write("ads/Helper.h", "#pragma once\n");
    write("more_games/Grid.cpp", "#include \"trelk/wit/Animator.h\"\n#include <platform/display/Sprite.h>\n");
    write("Shell.cpp", "#include \"com/data/Repository.h\"\n#include \"more_games/Grid.cpp\"\n");
    write("screenServices.h", "#include \"gift_system/Gifts_Manager.h\"\n");
    write("codeIgniter.h", "#include \"com/data/Repository.h\"\n");
    write("com/screens/shopScreen.cpp", "#include \"screenServices.h\"\n#include \"codeIgniter.h\"\n"
                                        "#include \"gift_system/Gifts_Manager.h\"\n");
    write("newfolder/Thing.h", "#pragma once\n");

    const auto result = scan(root);
    std::set<std::string> found;
    for (const auto& v : result.violations) found.insert(v.file + (v.included.empty() ? "" : " -> " + v.included));
    const std::set<std::string> expected = {
        "platform/core/Bad.h -> platform/display/Sprite.h",     // the core is the runtime's bottom
        "platform/events/Up.cpp -> trelk/wit/Animator.h",       // the runtime includes nothing above it
        "trelk/wit/Animator.h -> com/data/Repository.h",        // the framework nothing of the game
        "gift_system/Gifts_Manager.h -> com/data/Repository.h", // a module not the game
        "gift_system/Gifts_Manager.h -> ads/adManager.h",       // nor another module
        "more_games/Grid.cpp -> trelk/wit/Animator.h",          // the promotion module: the runtime only
        "com/data/Repository.h -> gift_system/Gifts_Manager.h",       // the game reaches a module only
        "com/screens/shopScreen.cpp -> gift_system/Gifts_Manager.h",  // through screenServices.h,
        "com/screens/shopScreen.cpp -> codeIgniter.h",                // and the hub too
        "newfolder/Thing.h",                                    // no row yet
    };
    EXPECT_EQ(found, expected) << describe(result.violations);
    const auto cycles = headerCycles(result.headerEdges);
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], "com/data/Repository.h -> gift_system/Gifts_Manager.h -> com/data/Repository.h");
}
