/*
 * Runs queued jobs one at a time from two parallel vectors, whose entries at the same index belong
 * together.
 */
#include "trelk/will/Stacker.h"

namespace trelk::will {

bool Stacker::stackFunction(platform::Function function, platform::List arguments) {
    stack.push_back(std::move(function));
    next_fun_paramenters.push_back(std::move(arguments));
    if (inProgress) return false;
    fireStack();
    return true;
}

void Stacker::fireStack() {
    if (inProgress || stack.empty()) return;
    inProgress = true;
    platform::Function job = std::move(stack.front());
    platform::List arguments = std::move(next_fun_paramenters.front());
    // The entry leaves both vectors before the call, so a job that stacks more or calls
    // endProgress() finds them in step.
    stack.erase(stack.begin());
    next_fun_paramenters.erase(next_fun_paramenters.begin());
    if (job) job(arguments);
}

void Stacker::endProgress() {
    inProgress = false;
    fireStack();
}

}  // namespace trelk::will
