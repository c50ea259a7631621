#pragma once
// What the renderer passes down to leaf drawing beside the cairo context: the opacity a leaf
// applies to its own paint, and whether the tree is being drawn as a mask (shapes then paint
// opaque so that even invisible fills cut the mask). One per thread.

namespace platform {

struct DrawState {
    double alpha = 1.0;
    bool maskPass = false;
};

[[nodiscard]] inline DrawState& drawState() {
    thread_local DrawState state;
    return state;
}

// Sets the state for one scope and puts the previous one back.
class DrawStateScope {
public:
    explicit DrawStateScope(DrawState next) : saved_(drawState()) { drawState() = next; }
    ~DrawStateScope() { drawState() = saved_; }
    DrawStateScope(const DrawStateScope&) = delete;
    DrawStateScope& operator=(const DrawStateScope&) = delete;

private:
    DrawState saved_;
};

}  // namespace platform
