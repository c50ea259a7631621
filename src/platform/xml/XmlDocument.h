#pragma once
// A parsed XML document, or the reason the text could not be one. White space between
// elements is dropped, the predefined entities and character references are decoded, and a
// document type declaration (the door to entity tricks) is refused outright.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/XmlElement.h"

namespace platform {

class XmlDocument {
public:
    // Larger texts are refused unread.
    static constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;

    [[nodiscard]] static XmlDocument parse(std::string_view text);

    [[nodiscard]] bool ok() const { return document_ != nullptr; }
    // Why parsing failed, e.g. "XML not well formed at offset 5 (line 1, column 6): Start-end tags
    // mismatch"; empty when ok().
    [[nodiscard]] const std::string& error() const { return error_; }
    // The document element; empty when !ok().
    [[nodiscard]] XmlElement root() const;

private:
    std::shared_ptr<const pugi::xml_document> document_;
    std::string error_;
};

}  // namespace platform
