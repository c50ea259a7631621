#pragma once
// The gift module's gift counter: the number of unspent gifts in the named store of the host's
// store id, never below 0 and never reset, so gifts carry over from day to day.

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class SharedObject;
}

namespace gift_system::data {

class CookieDataGifts {
public:
    static constexpr std::string_view TOTAL_GIFTS = "totalGifts";

    explicit CookieDataGifts(std::string gameId);

    // Opens the store and writes the counter's default; it reaches the device with the next flush.
    void setPlayerCookieData();
    void saveDataTotalGifts(int number = 1);
    void consumeDataTotalGifts(int number = 1);

    // The stored count; 0 before the store is open or when the stored value is unreadable.
    [[nodiscard]] int totalGifts() const;
    [[nodiscard]] std::shared_ptr<platform::SharedObject> store() const { return store_; }
    [[nodiscard]] const std::string& gameId() const { return gameId_; }

private:
    void write(long long count);

    std::string gameId_;
    std::shared_ptr<platform::SharedObject> store_;
};

}  // namespace gift_system::data
