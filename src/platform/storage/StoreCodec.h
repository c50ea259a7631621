#pragma once
// Turns a store's record into the text of its file and back, so that every storable value
// kind reads back exactly as it was written.
//
// File format (JSON, UTF-8):
//   {"format": 1, "data": { KEY: VALUE, ... }}
// VALUE by kind:
//   null         null
//   bool         true / false
//   int          a JSON integer (64-bit)
//   real         a JSON number always written with a fraction or an exponent ("1.0", "2.5e-07",
//                "-0.0"), so it never reads back as an int; non-finite reals are tagged:
//                {"$real": "NaN"}, {"$real": "Infinity"}, {"$real": "-Infinity"}
//   undefined    {"$undefined": true} (a key set to undefined stays present, distinct from absent)
//   string       a JSON string when the bytes are valid UTF-8 (NUL and quotes escaped by JSON),
//                else {"$bytes": "<lower-case hex of the bytes>"}
//   list         a JSON array
//   record       a JSON object; a key starting with '$' is written with one more '$' in front and
//                a key that is not valid UTF-8 as "$#" + hex, so a one-member object whose only key
//                starts with a single '$' is always one of the tags above
//   function, object reference: not stored; left out of records, {"$undefined": true} in lists
//                (so later list entries keep their index), with a log line either way.
// Lists and records that contain themselves are cut at the repeat, and nesting is capped at
// kMaxDepth levels, so every file written reads back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace platform {

class StoreCodec {
public:
    static constexpr int kFormat = 1;
    static constexpr int kMaxDepth = 256;

    // The file text for `data`. Values that cannot be stored are skipped with a log line that
    // names `context` (the store) and the key path.
    [[nodiscard]] static std::string encode(const Record& data, std::string_view context);

    // The record a file text holds, or nullopt with the reason in `error` when the text is not
    // JSON, is cut short, or does not have the shape above.
    [[nodiscard]] static std::optional<Record> decode(std::string_view text, std::string& error);
};

}  // namespace platform
