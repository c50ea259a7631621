// The script parser: any text is a list of checked commands or one clear "FILE:LINE: message".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::ScriptRunner::parse(text, "fuzz.txt");
    if (!parsed.result.ok && (parsed.result.line <= 0 || parsed.result.error.rfind("fuzz.txt:", 0) != 0)) std::abort();
    return 0;
}
