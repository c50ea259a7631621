#pragma once
// Wires the runtime's services to one run: the data and pictures folders, settings, the HTTP
// client's completions, sounds and their device, stores, analytics, notifications, and the
// per-frame steps of timers, delayed calls, tweens and sound completions on the run's clock.

#include <memory>

namespace platform {

class Runtime;
class SilentAudioDevice;

class RuntimeServices {
public:
    // audible: try the sound card (a window run); otherwise sounds go to a silent recording device.
    static void install(Runtime& runtime, bool audible);
    // Undoes install (the runtime is going): nothing may call back into it afterwards.
    static void uninstall(Runtime& runtime);
    // The recording device when the run is silent, else null.
    [[nodiscard]] static SilentAudioDevice* silentDevice();
};

}  // namespace platform
