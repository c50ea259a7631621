// The XML reader every downloaded document goes through: any text parses or gives a reason, and
// a parsed document can be walked and read as the documents' readers do.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = platform::XmlDocument::parse(text);
    if (!doc.ok()) {
        if (doc.error().empty()) std::abort();
        return 0;
    }
    const auto root = doc.root();
    (void)root.text();
    // The readers look up children and attributes by name, then read texts and numbers.
    std::vector<platform::XmlElement> open{root};
    for (std::size_t visited = 0; !open.empty() && visited < 4096; ++visited) {
        const auto element = open.back();
        open.pop_back();
        (void)element.name();
        for (const char* name : {"value", "image", "link", "id", "url"}) {
            (void)element.attribute(name);
            (void)element.attributeNumber(name);
        }
        (void)element.parent().name();
        const auto children = element.children();
        if (children.empty()) (void)element.text();
        (void)element.child("b1");
        for (const auto& c : children) open.push_back(c);
    }
    return 0;
}
