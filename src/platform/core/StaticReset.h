#pragma once
// Launch values of class-level state, registered where that state is defined. A process that
// runs the game more than once (the test harness boots a fresh game for every test) calls
// resetAll() between runs, so no run sees what an earlier one left in a static, and a class
// that gains a static registers its reset beside it instead of in a list kept elsewhere.
//
// Register from the .cpp that defines the statics, at namespace scope:
//   namespace { const bool registered = platform::StaticReset::add("com::data::Repository", &Repository::reset); }
// A reset puts every static of its class back to the value it has when the program starts; it
// must be safe to run at any time between runs and twice in a row.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StaticReset {
public:
    // Registers (or replaces) the reset of one class; answers true, to initialise a constant.
    static bool add(std::string_view name, std::function<void()> reset);
    // Runs every registered reset, in the order of their names.
    static void resetAll();
    // The registered names, in that order.
    [[nodiscard]] static std::vector<std::string> names();
};

}  // namespace platform
