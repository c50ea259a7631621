#pragma once
// What a simulated ad client throws when it refuses a call (its failure mode "refuse", or a
// call it cannot take), as a device's client extension raises an error into its caller.

#include <stdexcept>
#include <string>

namespace platform::adsdk {

class AdClientError : public std::runtime_error {
public:
    explicit AdClientError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform::adsdk
