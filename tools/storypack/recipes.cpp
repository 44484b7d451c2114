/*
 * Turns the JSON text of sound and video recipes into plain structs, checking types and ranges on
 * the way. Both parsers share a Reader, whose helpers fill one field each and return false once
 * something is wrong; the parser then gives up and returns nothing, so a caller never sees a
 * half-filled recipe. Optional keys that are absent leave the struct's default in place. Sound
 * notes go through parseNote, which uses noteFrequency to turn note names into Hz.
 */
#include "tools/storypack/recipes.h"

#include <cmath>
#include <set>

#include "engine/json/json.h"

namespace storypack {

using engine::json::Value;

namespace {

// Writes into the caller's error string, which has to be empty at the start: a message already
// there would be kept instead of the new one.
struct Reader {
    std::string& m_Error;

    // Keeps the first message and always returns false, so checks can end with "return fail(...)".
    // A later, more general message cannot hide the precise one.
    bool fail(const std::string& what) {
        if (m_Error.empty())
            m_Error = what;
        return false;
    }
    // True means "nothing wrong", not "key found": an absent optional key returns true and leaves
    // out untouched. Both bounds are allowed values, and out is written only after the checks
    // pass.
    bool number(const Value& obj, const char* key, double& out, double lo, double hi, bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end())
            return !required || fail(std::string(key) + " is required");
        if (!it->is_number())
            return fail(std::string(key) + " must be a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            return fail(std::string(key) + " must be between " + fmt(lo) + " and " + fmt(hi));
        }
        out = v;
        return true;
    }
    bool integer(const Value& obj, const char* key, int& out, int lo, int hi, bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end())
            return !required || fail(std::string(key) + " is required");
        if (!it->is_number_integer())
            return fail(std::string(key) + " must be a whole number");
        // Compared as long long so that a value too big for int is rejected before the cast could
        // change it.
        long long v = it->get<long long>();
        if (v < lo || v > hi)
            return fail(std::string(key) + " must be between " + std::to_string(lo) + " and " +
                        std::to_string(hi));
        out = static_cast<int>(v);
        return true;
    }
    bool fade(const Value& obj, const char* key, std::optional<Fade>& out) {
        auto it = obj.find(key);
        if (it == obj.end())
            return true;
        if (!it->is_object())
            return fail(std::string(key) + " must be {\"in\", \"out\"}");
        // Starts from 0 and 0, so a fade that gives only "in" has no fade-out.
        Fade f;
        if (!number(*it, "in", f.m_In, 0, 600) || !number(*it, "out", f.m_Out, 0, 600))
            return false;
        out = f;
        return true;
    }
    // Accepts Hz or a note name. Both ways end in the same range check, and where prefixes the
    // message because a pitch may sit inside a chord and has no key of its own.
    bool pitch(const Value& v, double& out, const std::string& where) {
        if (v.is_number()) {
            out = v.get<double>();
        } else if (v.is_string()) {
            auto f = noteFrequency(v.get<std::string>());
            if (!f)
                return fail(where + ": '" + v.get<std::string>() +
                            "' is not a note name like C4, F#3 or Bb5");
            out = *f;
        } else {
            return fail(where + ": a pitch is a number (Hz) or a note name");
        }
        if (!std::isfinite(out) || out < 1 || out > 20000)
            return fail(where + ": pitch must be 1..20000 Hz");
        return true;
    }
    // Shortens a bound for messages: 0.001000 becomes 0.001. For 600.000000 the zeros go only as
    // far as the dot, then the dot goes, so the result is 600 and not 6.
    static std::string fmt(double v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
};

// Tones need a pitch and noises must not have one; a name in neither set is an unknown wave.
const std::set<std::string> kTONES = {"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "pluck"};
const std::set<std::string> kNOISES = {"noise", "pinknoise", "brownnoise"};

bool parseNote(Reader& r, const Value& n, Note& note, const std::string& where) {
    if (!n.is_object())
        return r.fail(where + " must be an object");
    // Tested first, so a rest needs only its length and keeps no wave or pitch.
    if (n.contains("rest")) {
        note.m_Rest = true;
        return r.number(n, "rest", note.m_Duration, 0.001, 600, true) || r.fail(where);
    }
    if (!n.contains("wave") || !n["wave"].is_string())
        return r.fail(where + ": needs \"wave\" or \"rest\"");
    note.m_Wave = n["wave"].get<std::string>();
    bool noise = kNOISES.count(note.m_Wave) > 0;
    if (!noise && !kTONES.count(note.m_Wave))
        return r.fail(where + ": unknown wave '" + note.m_Wave + "'");
    if (!r.number(n, "dur", note.m_Duration, 0.001, 600, true))
        return false;
    if (!r.number(n, "volume", note.m_Volume, 0, 1))
        return false;
    std::optional<Fade> fade;
    if (!r.fade(n, "fade", fade))
        return false;
    // Replaces the note's default fade as a whole. With {"in": 0.5} the fade-out becomes 0, not
    // the default 0.01.
    if (fade)
        note.m_Fade = *fade;
    // Counts how many of the three keys are present. Noise must have 0, a tone exactly 1, so
    // giving both "freq" and "note" is an error and neither silently wins.
    int pitches = n.contains("freq") + n.contains("note") + n.contains("chord");
    if (noise)
        return pitches == 0 || r.fail(where + ": noise takes no pitch");
    if (pitches != 1)
        return r.fail(where + ": give exactly one of \"freq\", \"note\" or \"chord\"");
    if (n.contains("chord")) {
        const Value& chord = n["chord"];
        if (!chord.is_array() || chord.empty() || chord.size() > 8)
            return r.fail(where + ": chord is a list of 1..8 pitches");
        for (const auto& p : chord) {
            double f = 0;
            if (!r.pitch(p, f, where))
                return false;
            note.m_Pitches.push_back(f);
        }
    } else {
        double f = 0;
        if (!r.pitch(n.contains("freq") ? n["freq"] : n["note"], f, where))
            return false;
        note.m_Pitches.push_back(f);
    }
    if (n.contains("to")) {
        // Tests the parsed pitches and not the key, so a chord with a single entry may glide as
        // well.
        if (note.m_Pitches.size() != 1)
            return r.fail(where + ": \"to\" glides a single pitch only");
        double f = 0;
        if (!r.pitch(n["to"], f, where))
            return false;
        note.m_GlideTo = f;
    }
    return true;
}

// Takes exactly "#" and six hex digits and drops the "#": "#10304f" gives "10304f". On failure out
// keeps its old value.
bool parseColour(const std::string& text, std::string& out) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < 7; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    out = text.substr(1);
    return true;
}

}  // namespace

std::optional<double> noteFrequency(const std::string& name) {
    static const int kSEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 4)
        return std::nullopt;
    char letter = name[0];
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = kSEMITONES[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must be left. The length is compared first, so "A#" is refused before the
    // missing digit is looked at.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        return std::nullopt;
    int octave = name[i] - '0';
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<SoundRecipe> parseSoundRecipe(const std::string& text, std::string& error) {
    Reader r{error};
    auto doc = engine::json::parse(text, "sound recipe");
    if (!doc || !doc->is_object()) {
        r.fail("is not a JSON object");
        return std::nullopt;
    }
    SoundRecipe s;
    auto fmt = doc->find("format");
    if (fmt == doc->end() || !fmt->is_string() || (*fmt != "ogg" && *fmt != "wav")) {
        r.fail("format must be \"ogg\" or \"wav\"");
        return std::nullopt;
    }
    s.m_Format = fmt->get<std::string>();
    // Needs the format, so that is read first. This is only the default: a "channels" key replaces
    // it just below.
    s.m_Channels = s.m_Format == "ogg" ? 2 : 1;
    std::optional<Fade> fade;
    if (!r.integer(*doc, "rate", s.m_Rate, 8000, 96000) || !r.integer(*doc, "channels", s.m_Channels, 1, 2) ||
        !r.number(*doc, "gain", s.m_Gain, -60, 20) || !r.fade(*doc, "fade", fade) ||
        !r.number(*doc, "reverb", s.m_Reverb, 0, 100)) {
        return std::nullopt;
    }
    s.m_Fade = fade;
    auto tracks = doc->find("tracks");
    if (tracks == doc->end() || !tracks->is_array() || tracks->empty() || tracks->size() > 16) {
        r.fail("tracks must be a list of 1..16 tracks");
        return std::nullopt;
    }
    for (std::size_t t = 0; t < tracks->size(); ++t) {
        const Value& tv = (*tracks)[t];
        // Builds the path shown in messages, such as "tracks[0].notes[2]", counting from 0.
        std::string where = "tracks[" + std::to_string(t) + "]";
        if (!tv.is_object()) {
            r.fail(where + " must be an object");
            return std::nullopt;
        }
        Track track;
        if (!r.number(tv, "volume", track.m_Volume, 0, 1) ||
            !r.integer(tv, "repeat", track.m_Repeat, 1, 256)) {
            return std::nullopt;
        }
        auto notes = tv.find("notes");
        if (notes == tv.end() || !notes->is_array() || notes->empty() || notes->size() > 4096) {
            r.fail(where + ".notes must be a list of 1..4096 notes");
            return std::nullopt;
        }
        for (std::size_t n = 0; n < notes->size(); ++n) {
            Note note;
            if (!parseNote(r, (*notes)[n], note, where + ".notes[" + std::to_string(n) + "]"))
                return std::nullopt;
            track.m_Notes.push_back(std::move(note));
        }
        s.m_Tracks.push_back(std::move(track));
    }
    return s;
}

// Size and duration are required, fps falls back to 24. Unlike tracks in a sound, layers may be
// absent or empty, which leaves just the background.
std::optional<VideoRecipe> parseVideoRecipe(const std::string& text, std::string& error) {
    Reader r{error};
    auto doc = engine::json::parse(text, "video recipe");
    if (!doc || !doc->is_object()) {
        r.fail("is not a JSON object");
        return std::nullopt;
    }
    VideoRecipe v;
    std::optional<Fade> fade;
    if (!r.integer(*doc, "width", v.m_Width, 16, 4096, true) ||
        !r.integer(*doc, "height", v.m_Height, 16, 4096, true) || !r.integer(*doc, "fps", v.m_Fps, 1, 60) ||
        !r.number(*doc, "duration", v.m_Duration, 0.1, 120, true) || !r.fade(*doc, "fade", fade)) {
        return std::nullopt;
    }
    // The range check has already made both positive, so a remainder simply means odd: 1281 x 720
    // is refused.
    if (v.m_Width % 2 || v.m_Height % 2) {
        r.fail("width and height must be even");
        return std::nullopt;
    }
    v.m_Fade = fade;
    if (doc->contains("background")) {
        const Value& bg = (*doc)["background"];
        if (!bg.is_string() || !parseColour(bg.get<std::string>(), v.m_Background)) {
            r.fail("background must be a colour like #10304f");
            return std::nullopt;
        }
    }
    if (doc->contains("layers")) {
        const Value& layers = (*doc)["layers"];
        if (!layers.is_array() || layers.size() > 16) {
            r.fail("layers must be a list of up to 16 layers");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Value& l = layers[i];
            std::string where = "layers[" + std::to_string(i) + "]";
            if (!l.is_object() || !l.contains("image") || !l["image"].is_string()) {
                r.fail(where + " needs \"image\"");
                return std::nullopt;
            }
            VideoLayer layer;
            // Only the type is checked; whether the picture exists is not looked at here.
            layer.m_Image = l["image"].get<std::string>();
            if (!r.integer(l, "x", layer.m_X, -8192, 8192) || !r.integer(l, "y", layer.m_Y, -8192, 8192) ||
                !r.number(l, "opacity", layer.m_Opacity, 0, 1)) {
                return std::nullopt;
            }
            if (l.contains("sway")) {
                const Value& sw = l["sway"];
                // The period is required once "sway" is given, and is at least 0.05; a layer
                // without sway keeps period 0.
                if (!sw.is_object() || !r.number(sw, "x", layer.m_SwayX, -4096, 4096) ||
                    !r.number(sw, "y", layer.m_SwayY, -4096, 4096) ||
                    !r.number(sw, "period", layer.m_SwayPeriod, 0.05, 600, true)) {
                    // Set directly because fail would keep only the inner message. A missing
                    // period reads: layers[0].sway must be {"x", "y", "period"}: period is
                    // required.
                    error = where + ".sway must be {\"x\", \"y\", \"period\"}" +
                            (error.empty() ? "" : ": " + error);
                    return std::nullopt;
                }
            }
            v.m_Layers.push_back(std::move(layer));
        }
    }
    return v;
}

}  // namespace storypack
