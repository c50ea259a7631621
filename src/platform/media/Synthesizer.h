#pragma once
// Makes sounds from small recipes, so the game needs no recorded audio files.
// A recipe is a record:
//   {"type": "tone",   "freq": 440, "ms": 200, "wave": "sine|square|triangle|saw", "volume": 0.5}
//   {"type": "chirp",  "from": 400, "to": 1200, "ms": 150, "wave": "sine"}
//   {"type": "noise",  "ms": 300, "lowpass": 0.2}
//   {"type": "melody", "notes": "C5:150 E5:150 G5:300 -:100", "wave": "triangle"}
//   {"type": "mix",    "parts": [recipe, recipe ...]}       (parts played together)
//   {"type": "chain",  "parts": [recipe, recipe ...]}       (parts one after another)
// Every recipe may add "volume" (0..1), "attack" and "release" (ms), "vibrato" (Hz) and
// "tremolo" (Hz). Note names are A..G with # or b and an octave; "-" is a rest.

#include <string>

#include "platform/core/Value.h"
#include "platform/media/PcmBuffer.h"

namespace platform {

class Synthesizer {
public:
    // Renders a recipe; a malformed one answers false with a message.
    [[nodiscard]] static bool render(const Value& recipe, PcmBuffer& out, std::string& error);
    // Frequency of a note name ("A4" = 440); 0 for a rest or an unknown name.
    [[nodiscard]] static double noteFrequency(const std::string& note);
};

}  // namespace platform
