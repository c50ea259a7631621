// Every class above the runtime that keeps state in statics registers its reset beside them
// (platform::StaticReset), so the harness's new run starts from launch values. The runtime's
// own services are set back by the runtime when it is installed for a run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path sourceRoot() {
    const char* dir = std::getenv("ZZ_SOURCE_DIR");
    return fs::path(dir && *dir ? dir : ZZ_TREE_SOURCE_DIR) / "src";
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A mutable static variable: a class's static data member or a static local or file variable,
// not a constant and not a function. Inside a function of a .cpp (an indented line) a static
// with arguments is a variable built from them.
bool declaresMutableStatic(const std::string& line, bool inSource = false) {
    static const std::regex STATIC(R"(^\s*(?:inline\s+)?static\s+(?:inline\s+)?(.*))");
    std::smatch m;
    if (!std::regex_match(line, m, STATIC)) return false;
    std::string rest = m[1].str();
    static const std::regex CONSTANT(R"(^(?:constexpr|const|consteval|constinit\s+const)\b)");
    if (std::regex_search(rest, CONSTANT)) return false;
    if (rest.find("_assert") == 0) return false;
    // What comes before an initialiser decides: a parameter list makes a function.
    static const std::regex FUNCTION_BODY(R"(\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?\{)");
    if (inSource && std::isspace(static_cast<unsigned char>(line[0])) && !std::regex_search(rest, FUNCTION_BODY)) {
        return rest.find(';') != std::string::npos;
    }
    const auto cut = rest.find_first_of("={;");
    const std::string head = rest.substr(0, cut);
    if (head.find('(') != std::string::npos) return false;
    return cut != std::string::npos;
}

struct Finding {
    std::string pair;  // the class's file pair, without extension, relative to src/
    std::string where;
};

// Per file pair, the first mutable static found, and whether the pair registers a reset.
std::vector<Finding> unregistered(const fs::path& root) {
    std::map<std::string, std::string> statics;
    std::set<std::string> registering;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const auto rel = entry.path().lexically_relative(root).generic_string();
        if (rel.rfind("platform/", 0) == 0) continue;
        const std::string pair = rel.substr(0, rel.size() - ext.size());
        const std::string text = readAll(entry.path());
        if (text.find("StaticReset::add(") != std::string::npos) registering.insert(pair);
        std::istringstream lines(text);
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            ++n;
            if (declaresMutableStatic(line, ext == ".cpp") && !statics.count(pair)) statics[pair] = rel + ":" + std::to_string(n) + ": " + line;
        }
    }
    std::vector<Finding> out;
    for (const auto& [pair, where] : statics) {
        if (!registering.count(pair)) out.push_back({pair, where});
    }
    return out;
}

}  // namespace

TEST(StaticsRegistered, EveryClassWithStaticsAboveTheRuntimeRegistersItsReset) {
    const auto root = sourceRoot();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::string text;
    for (const auto& f : unregistered(root)) text += "  src/" + f.where + "\n";
    EXPECT_TRUE(text.empty()) << "statics with no platform::StaticReset::add beside them:\n" << text;
}

TEST(StaticsRegistered, TheScanTellsVariablesFromConstantsAndFunctions) {
    struct Case {
        const char* line;
        bool mutableStatic;
    };
    const Case cases[] = {
        {"    static double topLimit;", true},
        {"    static inline bool fromIntro = true;", true},
        {"    inline static std::string GAME_STATE = \"spa\";", true},
        {"    static inline std::shared_ptr<ads::adManager> myAds;", true},
        {"    static std::shared_ptr<Animator> instance;", true},
        {"    static State s;", true},
        {"    static inline std::vector<int> table{1, 2};", true},
        {"    static constexpr double TOP_LIMIT = 344.0;", false},
        {"    static const std::vector<stepElement> cleanupSteps;", false},
        {"    static inline const std::vector<std::string> PERS_ARRAY1{\"geneA\"};", false},
        {"    static void resetStatics();", false},
        {"    static bool isTapDistance(double moved) { return moved < 10; }", false},
        {"    [[nodiscard]] static SoundPlayer& player();", false},
        {"    static_assert(sizeof(int) == 4);", false},
        {"    // static int counter;", false},
        {"    double x = 0.0;", false},
    };
    for (const auto& c : cases) EXPECT_EQ(declaresMutableStatic(c.line), c.mutableStatic) << c.line;

    const Case inSource[] = {
        {"    static SoundPlayer p([] { return 1.0; });", true},
        {"    static std::once_flag once;", true},
        {"    static const std::vector<int> none;", false},
        {"static void helper(int n) {", false},
        {"    static bool ready() { return true; }", false},
    };
    for (const auto& c : inSource) EXPECT_EQ(declaresMutableStatic(c.line, true), c.mutableStatic) << c.line;
}
