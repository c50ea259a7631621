// Library files: any text loads as symbols or gives its error lines, and every symbol it
// defines can be built.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/library/Library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::setEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Library library;
    library.loadText(text, "fuzz.json", "");
    int built = 0;
    for (const auto& name : library.symbolNames()) {
        if (++built > 64) break;
        (void)library.create(name);
    }
    return 0;
}
