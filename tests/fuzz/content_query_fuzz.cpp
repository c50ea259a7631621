// The content server's request handling: any request target splits into a path and a query or
// is refused; clock offsets are accepted only within their range; a path names a file inside
// the root or nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "ContentRoutes.h"

namespace fs = std::filesystem;

namespace {

// root/ with a file and a folder, and a file beside root/ that must never be reached.
const fs::path& base() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("zz-fuzz-routes-" + std::to_string(::getpid()));
        fs::create_directories(f / "root" / "sub");
        std::ofstream(f / "root" / "a.xml") << "<a/>";
        std::ofstream(f / "root" / "sub" / "b.png") << "b";
        std::ofstream(f / "secret.txt") << "outside";
        std::error_code ec;
        fs::create_symlink(f / "secret.txt", f / "root" / "link.txt", ec);
        return fs::weakly_canonical(f);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto target = ContentRoutes::parseTarget(text);
    if (!target) return 0;
    if (target->path.empty() || target->path.front() != '/') std::abort();
    for (const auto& [key, value] : target->query) {
        std::string why;
        if (auto offset = ContentRoutes::parseClockOffset(value, why)) {
            if (*offset < -ContentRoutes::MAX_CLOCK_OFFSET || *offset > ContentRoutes::MAX_CLOCK_OFFSET) std::abort();
            const std::string date = ContentRoutes::localDate(static_cast<long long>(std::time(nullptr)) + *offset);
            if (date.size() != 19) std::abort();  // HH/MM/SS/DD/MM/YYYY
        } else if (why.empty()) {
            std::abort();
        }
        (void)ContentRoutes::percentEncode(value);
    }
    const fs::path root = base() / "root";
    if (auto file = ContentRoutes::resolveFile({root}, target->path)) {
        const std::string inside = file->string();
        if (inside.rfind(root.string() + "/", 0) != 0) std::abort();  // never outside the root
        (void)ContentRoutes::contentTypeFor(*file);
    }
    return 0;
}
