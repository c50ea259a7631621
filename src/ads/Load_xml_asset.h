#pragma once
// One download of an XML document: a single GET, no retry and no time-out of its own. On
// success the handler hears true and the document; on an input/output or security error, false
// and no document. A reply that is no XML, and anything the handler throws, end with the line
// "XML NOT FOUND !!! " + the address instead (the download's other failures write it too).
// Closing it, or dropping it, means the handler is never called.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/XmlDocument.h"

namespace platform {
class URLLoader;
}

namespace ads {

class Load_xml_asset {
public:
    static constexpr std::string_view XML_NOT_FOUND = "XML NOT FOUND !!! ";

    using Handler = std::function<void(bool ok, const platform::XmlDocument* document)>;

    Load_xml_asset();
    ~Load_xml_asset();
    Load_xml_asset(const Load_xml_asset&) = delete;
    Load_xml_asset& operator=(const Load_xml_asset&) = delete;

    void loadXml(const std::string& path, Handler onComplete);
    void close();
    [[nodiscard]] bool loading() const;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    void finish(bool ok, const std::string& text);
    std::shared_ptr<platform::URLLoader> loader_;
    std::string path_;
    Handler onComplete_;
};

}  // namespace ads
