#pragma once
// Loads one URL at a time through an HttpClient and reports it as events: "httpStatus" first,
// then "progress" as the body arrives (the last one with every byte) and "complete", or
// "ioError" / "securityError". Events arrive on the thread
// that runs the client's executor; close() (or destruction) means no further events.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLRequest.h"

namespace platform {

class URLLoader : public EventDispatcher {
public:
    enum class DataFormat { Text, Binary };

    // Null: the process-wide client.
    explicit URLLoader(HttpClient* client = nullptr);
    ~URLLoader() override;

    [[nodiscard]] std::string className() const override { return "URLLoader"; }

    // Starts a load, dropping one still running.
    void load(const URLRequest& request);
    void load(std::string url) { load(URLRequest(std::move(url))); }
    void close();

    [[nodiscard]] DataFormat dataFormat() const { return dataFormat_; }
    void setDataFormat(DataFormat format) { dataFormat_ = format; }

    // The loaded body as text and as bytes (the same bytes either way).
    [[nodiscard]] std::string data() const { return {bytes_.begin(), bytes_.end()}; }
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] std::size_t bytesLoaded() const { return bytes_.size(); }
    [[nodiscard]] int status() const { return status_; }
    [[nodiscard]] const std::string& finalUrl() const { return finalUrl_; }
    [[nodiscard]] bool loading() const { return request_ != 0; }

private:
    HttpClient& client_;
    HttpClient::RequestId request_ = 0;
    DataFormat dataFormat_ = DataFormat::Text;
    std::vector<std::uint8_t> bytes_;
    int status_ = 0;
    std::string finalUrl_;
};

}  // namespace platform
