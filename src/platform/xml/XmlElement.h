#pragma once
// A handle on one element of a parsed XML document. It shares ownership of its document, so
// it stays valid however long it is kept; a missing element is an empty handle that answers
// empty for everything.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace platform {

class XmlElement {
public:
    XmlElement() = default;  // the empty element
    XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node);

    [[nodiscard]] bool empty() const { return node_ == nullptr; }
    explicit operator bool() const { return !empty(); }

    [[nodiscard]] std::string name() const;

    // Direct child elements: the first with this name (empty when none), all with this name in
    // document order, or all of them.
    [[nodiscard]] XmlElement child(std::string_view name) const;
    [[nodiscard]] std::vector<XmlElement> children(std::string_view name) const;
    [[nodiscard]] std::vector<XmlElement> children() const;

    // The enclosing element; empty for the root.
    [[nodiscard]] XmlElement parent() const;

    // An attribute's text; a missing attribute reads as "". Names are case-sensitive.
    [[nodiscard]] std::string attribute(std::string_view name) const;
    [[nodiscard]] bool hasAttribute(std::string_view name) const;
    // The attribute read as a number (platform::parseNumber): missing or "" reads 0, other
    // text that is no number reads NaN.
    [[nodiscard]] double attributeNumber(std::string_view name) const;

    // All text inside the element (nested elements included), white space trimmed at both ends.
    [[nodiscard]] std::string text() const;

private:
    std::shared_ptr<const pugi::xml_document> document_;
    pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace platform
