#pragma once
// The screen manager's first-in first-out queue of jobs: a function with its argument list.
// One job runs at a time; the busy flag holds from a job's start until endProgress().

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace trelk::will {

class Stacker : public platform::Object {
public:
    [[nodiscard]] std::string className() const override { return "Stacker"; }

    // Appends the job; on an idle stacker runs it at once and answers true, else false.
    bool stackFunction(platform::Function function, platform::List arguments = {});
    // Runs the oldest job when idle; a job without a function keeps the stacker busy.
    void fireStack();
    [[nodiscard]] bool checkProgress() const { return inProgress; }
    void startProgress() { inProgress = true; }
    void endProgress();

    std::vector<platform::Function> stack;
    std::vector<platform::List> next_fun_paramenters;
    bool inProgress = false;
};

}  // namespace trelk::will
