/*
 * Reads names, attributes, children and text from a pugixml node while sharing ownership of its
 * document. Every handle passes through the constructor, which turns anything but an element into
 * the empty handle, so the navigation methods can hand it whatever node they find. The methods
 * test empty() first and search linearly on each call, with nothing cached.
 */
#include "platform/xml/XmlElement.h"

#include <pugixml.hpp>

#include "platform/core/Value.h"

namespace platform {

namespace {

// Just the four characters XML counts as white space, whatever the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks without recursion: a hostile document may nest far deeper than the stack allows.
void collectText(const pugi::xml_node& top, std::string& out) {
    pugi::xml_node n = top.first_child();
    // Goes down to the first child, else on to the next sibling, else up until an ancestor has
    // one. Text "a", an element holding "b", then text "c" gives "abc", in document order.
    while (n && n != top) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != top && !n.next_sibling()) n = n.parent();
        // Climbing back to top ends the walk. Stepping to top's own sibling would collect text
        // from outside the element.
        if (n != top) n = n.next_sibling();
    }
}

}  // namespace

XmlElement::XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
    : document_(std::move(document)), node_(node) {
    // An empty handle also releases the document, so keeping one does not hold the whole tree in
    // memory.
    if (!node_ || pugi::xml_node(node_).type() != pugi::node_element) {
        document_.reset();
        node_ = nullptr;
    }
}

std::string XmlElement::name() const { return empty() ? std::string() : pugi::xml_node(node_).name(); }

XmlElement XmlElement::child(std::string_view name) const {
    if (empty()) return {};
    for (const auto& n : pugi::xml_node(node_).children()) {
        if (n.type() == pugi::node_element && name == n.name()) return {document_, n.internal_object()};
    }
    return {};
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> out;
    if (empty()) return out;
    for (const auto& n : pugi::xml_node(node_).children()) {
        // Each handle takes its own share of the document, so the list stays usable after the
        // XmlDocument is gone.
        if (n.type() == pugi::node_element && name == n.name()) out.emplace_back(document_, n.internal_object());
    }
    return out;
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    if (empty()) return out;
    for (const auto& n : pugi::xml_node(node_).children()) {
        if (n.type() == pugi::node_element) out.emplace_back(document_, n.internal_object());
    }
    return out;
}

XmlElement XmlElement::parent() const {
    if (empty()) return {};
    // The root's parent is the document node, which is not an element, so the constructor makes it
    // the empty handle.
    return {document_, pugi::xml_node(node_).parent().internal_object()};
}

std::string XmlElement::attribute(std::string_view name) const {
    if (empty()) return {};
    for (const auto& a : pugi::xml_node(node_).attributes()) {
        if (name == a.name()) return a.value();
    }
    return {};
}

// Tells a missing attribute from one written as empty; attribute() answers "" for both.
bool XmlElement::hasAttribute(std::string_view name) const {
    if (empty()) return false;
    for (const auto& a : pugi::xml_node(node_).attributes()) {
        if (name == a.name()) return true;
    }
    return false;
}

double XmlElement::attributeNumber(std::string_view name) const { return parseNumber(attribute(name)); }

std::string XmlElement::text() const {
    if (empty()) return {};
    std::string all;
    collectText(pugi::xml_node(node_), all);
    // Only the ends are trimmed and inner white space stays. If the text is all white space, begin
    // meets end and the result is "".
    std::size_t begin = 0, end = all.size();
    while (begin < end && isSpace(all[begin])) ++begin;
    while (end > begin && isSpace(all[end - 1])) --end;
    return all.substr(begin, end - begin);
}

}  // namespace platform
