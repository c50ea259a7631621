// The store codec: any file text decodes to a record or to an error, and what decodes encodes
// and decodes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/storage/StoreCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::setEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto record = platform::StoreCodec::decode(text, error);
    if (!record) return 0;
    const std::string again = platform::StoreCodec::encode(*record, "fuzz");
    std::string againError;
    if (!platform::StoreCodec::decode(again, againError)) std::abort();  // a written file must read back
    return 0;
}
