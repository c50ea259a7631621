#pragma once
// One request of the reward server's clock: a GET of "/dailyreward/date_timestamp.php" under the
// reward server's base address, whose body is Unix seconds as text. The reply reaches the
// callback once, whatever its text; a failed request never answers. Make one per request and
// keep it until it answers: dropping it cancels the request.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace platform {
class HttpClient;
class URLLoader;
}  // namespace platform

namespace gift_system::utils {

class DateServer : public platform::Object {
public:
    static constexpr std::string_view DATE_PATH = "/dailyreward/date_timestamp.php";
    // The reply read as a number of seconds: empty text reads 0, other text that is not a number NaN.
    using Callback = std::function<void(double seconds)>;

    // Null: the process-wide client.
    explicit DateServer(platform::HttpClient* client = nullptr) : client_(client) {}
    [[nodiscard]] std::string className() const override { return "DateServer"; }

    // The full address asked, from the reward server setting.
    [[nodiscard]] static std::string address();
    void getData(Callback callback);
    [[nodiscard]] bool loading() const { return loader_ != nullptr; }

private:
    void onComplete();
    void drop();

    platform::HttpClient* client_ = nullptr;
    std::shared_ptr<platform::URLLoader> loader_;
    Callback callback_;
};

}  // namespace gift_system::utils
