/*
 * Turns a recipe record into mono samples. renderInto() picks a generator by type: oscillate() for
 * pitched sounds, filtered random values for noise, and renderParts(), which calls back into
 * renderInto(), for mixes and chains. envelope() then shapes the result, which is cut to kMaxMs; a
 * mix or chain without its own volume skips both steps. A failure returns false with a message,
 * and the output may then hold partial samples.
 */
#include "platform/media/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <random>

namespace platform {

namespace {

constexpr double kMaxMs = 120000.0;  // no recipe makes more than two minutes

// phase counts cycles, not radians, and only its fraction matters. A triangle rises from -1 at p =
// 0 through 0 at 0.25 to 1 at 0.5, then falls back. An unknown wave name gives a sine.
double waveAt(const std::string& wave, double phase) {
    double p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5 ? 0.6 : -0.6;
    if (wave == "triangle") return 1.0 - 4.0 * std::fabs(p - 0.5);
    if (wave == "saw") return 2.0 * p - 1.0;
    return std::sin(2 * M_PI * p);
}

// Fractions are dropped: 5 ms is 110.25 samples and gives 110.
std::size_t samplesFor(double ms) { return static_cast<std::size_t>(std::clamp(ms, 0.0, kMaxMs) * PcmBuffer::RATE / 1000.0); }

void envelope(std::vector<float>& s, const Value& r) {
    // Without settings a sound gets half volume, a 5 ms fade in and a 20 ms fade out. The gains
    // multiply, so both fades may overlap in a short sound.
    double volume = r.has("volume") ? std::clamp(r.get("volume").toNumber(), 0.0, 1.0) : 0.5;
    double attack = r.has("attack") ? r.get("attack").toNumber() : 5.0;
    double release = r.has("release") ? r.get("release").toNumber() : 20.0;
    double tremolo = r.get("tremolo").toNumber();
    std::size_t a = samplesFor(attack), rel = samplesFor(release), n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        double g = volume;
        if (a > 0 && i < a) g *= static_cast<double>(i) / a;
        // With n = 1000 and rel = 441 the fade begins at sample 560 with 440/441 and ends at
        // sample 999 with 1/441.
        if (rel > 0 && i + rel > n) g *= static_cast<double>(n - i) / rel;
        // The factor swings between 0.5 and 1.0, so tremolo never raises the level.
        if (tremolo > 0) g *= 0.75 + 0.25 * std::sin(2 * M_PI * tremolo * i / PcmBuffer::RATE);
        s[i] = static_cast<float>(s[i] * g);
    }
}

void oscillate(std::vector<float>& s, const std::string& wave, double from, double to, double vibrato) {
    double phase = 0.0;
    std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        // t reaches 1 on the last sample, so a chirp from 700 to 1100 passes 900 halfway and ends
        // on 1100. A single sample would divide by zero, hence the test.
        double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        double f = from + (to - from) * t;
        // Sways the pitch by 2 percent: 440 moves between 431.2 and 448.8.
        if (vibrato > 0) f *= 1.0 + 0.02 * std::sin(2 * M_PI * vibrato * i / PcmBuffer::RATE);
        // Adding up the phase step by step keeps the wave continuous while the frequency changes.
        phase += f / PcmBuffer::RATE;
        s[i] = static_cast<float>(waveAt(wave, phase));
    }
}

bool renderInto(const Value& r, std::vector<float>& out, std::string& error, int depth);

bool renderParts(const Value& r, std::vector<float>& out, std::string& error, int depth, bool together) {
    if (!r.get("parts").isList()) {
        error = "\"parts\" must be a list";
        return false;
    }
    for (const auto& part : r.get("parts").asList()) {
        std::vector<float> piece;
        if (!renderInto(part, piece, error, depth + 1)) return false;
        if (together) {
            // The mix grows to its longest part; shorter ones count as silence after their end.
            if (piece.size() > out.size()) out.resize(piece.size(), 0.0f);
            for (std::size_t i = 0; i < piece.size(); ++i) out[i] += piece[i];
        } else {
            out.insert(out.end(), piece.begin(), piece.end());
        }
    }
    return true;
}

bool renderInto(const Value& r, std::vector<float>& out, std::string& error, int depth) {
    // The outermost recipe has depth 0, so parts may nest eight levels below it. This also bounds
    // the recursion.
    if (depth > 8) {
        error = "recipe nested too deeply";
        return false;
    }
    if (!r.isRecord()) {
        error = "a recipe must be a record";
        return false;
    }
    const std::string type = r.get("type").toString();
    const std::string wave = r.has("wave") ? r.get("wave").toString() : "sine";
    const double vibrato = r.get("vibrato").toNumber();
    if (type == "tone" || type == "chirp") {
        double ms = r.get("ms").toNumber();
        // Written as a negated test so that NaN is refused too; ms <= 0 would let it through.
        if (!(ms > 0)) {
            error = "\"ms\" must be a positive number";
            return false;
        }
        double from = type == "tone" ? r.get("freq").toNumber() : r.get("from").toNumber();
        double to = type == "tone" ? from : r.get("to").toNumber();
        if (!(from > 0) || !(to > 0)) {
            error = "frequencies must be positive numbers";
            return false;
        }
        out.assign(samplesFor(ms), 0.0f);
        oscillate(out, wave, from, to, vibrato > 0 ? vibrato : 0.0);
    } else if (type == "noise") {
        double ms = r.get("ms").toNumber();
        if (!(ms > 0)) {
            error = "\"ms\" must be a positive number";
            return false;
        }
        double lowpass = r.has("lowpass") ? std::clamp(r.get("lowpass").toNumber(), 0.01, 1.0) : 1.0;
        // The generator below is seeded from this length alone, so a recipe yields the same noise
        // at each render.
        out.assign(samplesFor(ms), 0.0f);
        double y = 0.0;
        // Its own generator: making a sound must not move the game's random sequence.
        std::minstd_rand gen(static_cast<unsigned>(out.size() * 31 + 7));
        std::uniform_real_distribution<double> uni(-1.0, 1.0);
        for (auto& v : out) {
            // A one-pole low-pass filter: y moves by the fraction lowpass towards each random
            // value. At 1.0 the noise passes unchanged; smaller values smooth it and make it
            // quieter.
            y += lowpass * (uni(gen) - y);
            v = static_cast<float>(y);
        }
    } else if (type == "melody") {
        std::istringstream notes(r.get("notes").toString());
        std::string token;
        bool any = false;
        while (notes >> token) {
            // "C4:300" is C4 for 300 ms, while plain "C4" lasts 150 ms; without a colon, substr(0,
            // npos) takes the whole token as the name.
            auto colon = token.find(':');
            double ms = colon == std::string::npos ? 150.0 : parseNumber(token.substr(colon + 1));
            std::string name = token.substr(0, colon);
            if (!(ms > 0)) {
                error = "bad note \"" + token + "\"";
                return false;
            }
            // The rest "-" has no frequency and keeps this buffer silent; another name without a
            // frequency is an error.
            std::vector<float> note(samplesFor(ms), 0.0f);
            double f = Synthesizer::noteFrequency(name);
            if (f > 0) {
                oscillate(note, wave, f, f, vibrato);
                // A short fade on every note keeps the melody from clicking.
                std::size_t fade = std::min<std::size_t>(note.size() / 4, samplesFor(15));
                // A 150 ms note has 3307 samples and fades over 330 at each end. The cap of a
                // quarter of the note keeps the two fades from meeting in short notes.
                for (std::size_t i = 0; i < fade; ++i) {
                    note[i] *= static_cast<float>(i) / fade;
                    note[note.size() - 1 - i] *= static_cast<float>(i) / fade;
                }
            } else if (name != "-") {
                error = "bad note \"" + token + "\"";
                return false;
            }
            out.insert(out.end(), note.begin(), note.end());
            any = true;
        }
        if (!any) {
            error = "a melody needs notes";
            return false;
        }
    } else if (type == "mix" || type == "chain") {
        if (!renderParts(r, out, error, depth, type == "mix")) return false;
        if (type == "mix") {
            float peak = 0.0f;
            for (float v : out) peak = std::max(peak, std::fabs(v));
            // Parts that add up to a peak of 1.6 are all divided by 1.6, which keeps their
            // balance; a quieter mix is not raised.
            if (peak > 1.0f)
                for (auto& v : out) v /= peak;
        }
        if (!r.has("volume")) return true;  // parts carry their own levels
    } else {
        error = "unknown recipe type \"" + type + "\"";
        return false;
    }
    envelope(out, r);
    if (out.size() > samplesFor(kMaxMs)) out.resize(samplesFor(kMaxMs));
    return true;
}

}  // namespace

bool Synthesizer::render(const Value& recipe, PcmBuffer& out, std::string& error) {
    // Chains, mixes and melodies add to what the vector already holds, so it must start empty.
    out.samples.clear();
    return renderInto(recipe, out.samples, error, 0);
}

// Answers 0 for a name that is not a note. A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 gives 60,
// about 261.6 Hz.
double Synthesizer::noteFrequency(const std::string& note) {
    if (note.size() < 2) return 0.0;
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0.0;
    int semitone = offsets[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') { ++semitone; ++i; }
    else if (note[i] == 'b') { --semitone; ++i; }
    // A name such as "C#" ends before its octave.
    if (i >= note.size()) return 0.0;
    double octave = parseNumber(note.substr(i));
    if (std::isnan(octave) || octave < 0 || octave > 9) return 0.0;
    int midi = static_cast<int>(12 * (octave + 1)) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace platform
