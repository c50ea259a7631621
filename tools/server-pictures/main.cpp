// Draws the pictures the content server serves (own image ads, promotion icons and banners)
// from library-format symbols, so the repository holds no binary artwork:
//   server-pictures <folder of *.json> <output folder>
// Each file is a library file (its "symbols") plus a list of pictures to draw from them:
//   "pictures": [{"file": "ads/banner1.png", "symbol": "AdBanner1", "width": 720, "height": 112,
//                 "background": "#ffffff"}]
// A symbol is drawn with its origin at the picture's top-left. ".png" keeps transparency;
// ".jpg" and ".jpeg" are JPEG on an opaque background (white unless one is given).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/BitmapData.h"
#include "platform/library/Library.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Renders named library symbols to image files as JSON documents direct. main() works in two
// passes: readList() first takes the picture list out of each document and loads the rest into one
// shared Library, then write() draws the collected entries. Because the loading is finished before
// drawing starts, an entry may name a symbol defined in a different document. Rejected entries and
// failed pictures are reported and counted while the run goes on, and the count decides the exit
// code.
struct Picture {
    std::string file;
    std::string symbol;
    int width = 0;
    int height = 0;
    std::uint32_t background = 0;
    // A separate flag is needed because black, "#000000", is stored as 0, the same value as no
    // colour.
    bool hasBackground = false;
};

// Accepts "#" and six hex digits and returns 0xRRGGBB without alpha. "#fff" fails on its length,
// and "#zzzzzz" makes stoul throw, which also ends as nullopt.
std::optional<std::uint32_t> parseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    try {
        std::size_t used = 0;
        auto value = std::stoul(text.substr(1), &used, 16);
        // stoul stops quietly at the first character it cannot use: "#12g456" would give 0x12 with
        // used = 2, so the count must be checked.
        if (used != 6) return std::nullopt;
        return static_cast<std::uint32_t>(value);
    } catch (...) {
        return std::nullopt;
    }
}

// A picture's file must stay inside the output folder.
bool safeRelative(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    std::stringstream parts(file);
    // Checks the path piece by piece: "ads/banner1.png" passes, while "ads/../x.png" is refused at
    // its second piece and "ads//x.png" at the empty one.
    for (std::string seg; std::getline(parts, seg, '/');) {
        if (seg.empty() || seg == "." || seg == "..") return false;
    }
    return true;
}

// Appends the document's valid entries to out and loads its symbols into library. A bad entry is
// skipped and makes the result false, but the remaining entries and the symbols are still read.
bool readList(const fs::path& path, platform::Library& library, std::vector<Picture>& out) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value. A file that cannot be
    // opened yields empty text and ends the same way.
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "server-pictures: %s is not a JSON object\n", path.string().c_str());
        return false;
    }
    bool ok = true;
    if (auto it = doc.find("pictures"); it != doc.end()) {
        if (!it->is_array()) {
            std::fprintf(stderr, "server-pictures: %s: \"pictures\" is not a list\n", path.string().c_str());
            return false;
        }
        for (const auto& entry : *it) {
            Picture p;
            if (entry.is_object()) {
                // Absent keys become an empty string or 0, and an entry that is not an object
                // keeps the defaults, so the single check further down refuses both.
                p.file = entry.value("file", std::string());
                p.symbol = entry.value("symbol", std::string());
                p.width = entry.value("width", 0);
                p.height = entry.value("height", 0);
                if (auto bg = entry.find("background"); bg != entry.end() && bg->is_string()) {
                    auto colour = parseColour(bg->get<std::string>());
                    if (!colour) {
                        std::fprintf(stderr, "server-pictures: %s: bad background of %s\n", path.string().c_str(), p.file.c_str());
                        ok = false;
                        continue;
                    }
                    p.background = *colour;
                    p.hasBackground = true;
                }
            }
            if (!safeRelative(p.file) || p.symbol.empty() || p.width <= 0 || p.height <= 0 ||
                p.width > platform::BitmapData::MAX_DIMENSION || p.height > platform::BitmapData::MAX_DIMENSION) {
                std::fprintf(stderr, "server-pictures: %s: an entry needs a relative file, a symbol and a size\n",
                             path.string().c_str());
                ok = false;
                continue;
            }
            out.push_back(p);
        }
        // The list is taken out so that the library receives just its own part of the document.
        // The iterator is invalid after this.
        doc.erase(it);
    }
    if (!library.loadText(doc.dump(), path.filename().string())) ok = false;
    return ok;
}

bool write(const fs::path& folder, const Picture& picture, const platform::Library& library) {
    auto symbol = library.create(picture.symbol);
    if (!symbol) {
        std::fprintf(stderr, "server-pictures: no symbol %s for %s\n", picture.symbol.c_str(), picture.file.c_str());
        return false;
    }
    const fs::path path = folder / picture.file;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string ext = path.extension().string();
    // The cast to unsigned char matters because tolower is undefined for negative values.
    // Lower-casing lets ".JPG" count as JPEG.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    if (!jpeg && ext != ".png") {
        std::fprintf(stderr, "server-pictures: %s is neither .png nor .jpg\n", picture.file.c_str());
        return false;
    }
    // A given colour gets full alpha, so "#ffffff" becomes 0xFFFFFFFF and makes even a PNG's
    // background opaque. Without one, a PNG starts at 0, fully transparent.
    const std::uint32_t fill = picture.hasBackground ? (0xFF000000u | picture.background) : (jpeg ? 0xFFFFFFFFu : 0u);
    platform::BitmapData bitmap(picture.width, picture.height, !jpeg, fill);
    bitmap.draw(*symbol);
    if (!jpeg) return bitmap.savePng(path.string());
    const auto bytes = bitmap.encodeJpeg(88);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Empty bytes mean that encoding failed, which the stream alone would not show.
    return !bytes.empty() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: server-pictures <folder of *.json> <output folder>\n");
        return 2;
    }
    const fs::path lists = argv[1];
    const fs::path folder = argv[2];
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "server-pictures: cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(lists, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // The order of a directory listing is unspecified; sorting makes the loading order, and the
    // order in which pictures are written, the same on repeated runs.
    std::sort(files.begin(), files.end());

    platform::Library library;
    std::vector<Picture> pictures;
    int failed = 0;
    for (const auto& file : files) {
        if (!readList(file, library, pictures)) ++failed;
    }
    for (const auto& text : library.errors()) std::fprintf(stderr, "server-pictures: %s\n", text.c_str());
    for (const auto& picture : pictures) {
        if (!write(folder, picture, library)) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
