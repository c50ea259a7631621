/*
 * Turns text into a shared pugixml document through a chain of checks, each of which returns early
 * with error_ filled in. The size and NUL checks come before the parser runs, the document type
 * and root count checks after it. document_ is set only when every check has passed, so a result
 * holds either a document or an error. root() hands the shared document on to the element handles.
 */
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <pugixml.hpp>

namespace platform {

namespace {

constexpr std::string_view kDoctypeRefused =
    "XML refused: document type declarations (DOCTYPE, entities) are not accepted";

std::string position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "offset " + std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
           std::to_string(column) + ")";
}

// The parser accepts a declaration only before the root element, so the top level is enough.
bool hasDoctype(const pugi::xml_document& doc) {
    for (const auto& n : doc.children()) {
        if (n.type() == pugi::node_doctype) return true;
    }
    return false;
}

}  // namespace

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument result;
    if (text.size() > kMaxBytes) {
        result.error_ = "XML refused: " + std::to_string(text.size()) + " bytes is more than the limit of " +
                        std::to_string(kMaxBytes);
        return result;
    }
    // The parser stops at a NUL as at the end of text, which would hide whatever follows.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        result.error_ = "XML not well formed at " + position(text, nul) + ": NUL character";
        return result;
    }
    // load_buffer works on its own copy, so the caller's text need not outlive this call.
    auto doc = std::make_shared<pugi::xml_document>();
    // The declaration is parsed (not skipped) only so that it can be seen and refused.
    pugi::xml_parse_result parsed =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    // A malformed declaration fails in the parser and is caught here; a well-formed one parses
    // without error and is left to hasDoctype below. Both give the same refusal.
    if (parsed.status == pugi::status_bad_doctype) {
        result.error_ =
            std::string(kDoctypeRefused) + " (at " + position(text, static_cast<std::size_t>(parsed.offset)) + ")";
        return result;
    }
    if (!parsed) {
        result.error_ = "XML not well formed at " + position(text, static_cast<std::size_t>(parsed.offset)) + ": " +
                        parsed.description();
        return result;
    }
    if (hasDoctype(*doc)) {
        result.error_ = kDoctypeRefused;
        return result;
    }
    // pugixml loads several top-level elements without complaint, so two siblings at the top get
    // this far and are refused with a count of 2.
    int roots = 0;
    for (const auto& n : doc->children()) {
        if (n.type() == pugi::node_element) ++roots;
    }
    if (roots != 1) {
        result.error_ = "XML not well formed: " + std::to_string(roots) + " root elements, expected one";
        return result;
    }
    result.document_ = std::move(doc);
    return result;
}

XmlElement XmlDocument::root() const {
    if (!document_) return {};
    return {document_, document_->document_element().internal_object()};
}

}  // namespace platform
