#pragma once
// One game run: the stage, its input dispatcher, the renderer, the clock, the task queue that
// brings completions from other threads onto the game thread, the frame hooks and the frame
// counter. A frame delivers the queued tasks, runs the hooks, advances the timelines, then
// broadcasts enterFrame and exitFrame; the host draws afterwards when anything changed.
// Ending a run goes in one order: the shutdown hooks (the game's modules), the stage's
// children, then the services.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/InputDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/host/Options.h"
#include "platform/net/CompletionQueue.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace platform {

class Library;

class Runtime {
public:
    using Task = std::function<void()>;

    Runtime(Options options, Clock::Kind clockKind);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime in force (the last one made, while it lives), or null.
    [[nodiscard]] static Runtime* current();

    [[nodiscard]] Stage& stage() { return *stage_; }
    [[nodiscard]] const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    [[nodiscard]] InputDispatcher& input() { return *input_; }
    [[nodiscard]] Renderer& renderer() { return renderer_; }
    [[nodiscard]] Clock& clock() { return clock_; }
    [[nodiscard]] const Options& options() const { return options_; }

    // Safe from any thread; the task runs on the game thread at the start of the next frame,
    // in posting order. Tasks posted while tasks run wait for the frame after.
    void post(Task task);
    // An executor for clients that post completions; safe to call after the runtime is gone.
    [[nodiscard]] std::function<void(Task)> executor() const { return tasks_.executor(); }

    // Hooks run every frame after the tasks and before the timelines, in the order added.
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    // Hooks run once when the run ends, newest first, before the stage is emptied and before the
    // services (HTTP client, timers, sounds, stores) are taken down: the game ends its modules
    // there, so nothing they own outlives the services it uses.
    int addShutdownHook(std::function<void()> hook);
    void removeShutdownHook(int id);

    // One frame (without drawing).
    void runFrame();
    [[nodiscard]] std::uint64_t frameCount() const { return frames_; }

    void requestExit() { exit_ = true; }
    [[nodiscard]] bool exitRequested() const { return exit_; }

    [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }
    // The user's data folder, created when first asked for.
    [[nodiscard]] const std::string& dataDir();
    // The data folder's path, without creating it.
    [[nodiscard]] const std::string& dataDirPath() const { return dataDir_; }

    // The folder defaults, as the command line leaves them.
    [[nodiscard]] static std::string defaultAssetsDir();
    [[nodiscard]] static std::string defaultDataDir();

private:
    struct Hook {
        int id = 0;
        std::function<void()> fn;
    };

    Options options_;
    Clock clock_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<InputDispatcher> input_;
    Renderer renderer_;
    CompletionQueue tasks_;
    std::vector<Hook> hooks_;
    std::vector<Hook> shutdownHooks_;
    int nextHook_ = 1;
    std::uint64_t frames_ = 0;
    bool exit_ = false;
    std::string assetsDir_;
    std::string dataDir_;
    bool dataDirMade_ = false;
    std::shared_ptr<Library> library_;
};

}  // namespace platform
