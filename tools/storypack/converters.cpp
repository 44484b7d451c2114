/*
 * Turns SVG files, sound recipes and video recipes into PNG, audio and MP4 files by building
 * argument lists for rsvg-convert, sox and ffmpeg and running them one after another. Sound is
 * made in stages through files in the work folder: notes, then tracks, then the final mix. Video
 * takes a single ffmpeg run whose filter graph stacks the layers on a plain background, after SVG
 * layers have been rasterised. Each function stops at the first failure with the reason in error,
 * and intermediate files are left for the caller to remove.
 */
#include "tools/storypack/converters.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/storypack/run_tool.h"

namespace storypack {

namespace fs = std::filesystem;

namespace {

// Formats a number for a command line: 0.25 becomes "0.250000". The classic locale guarantees a
// decimal point whatever the program's locale, and fixed notation rules out exponents.
std::string num(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(6);
    s << std::fixed << v;
    return s.str();
}

bool run(const std::vector<std::string>& argv, std::string& error) {
    ToolResult r = runTool(argv);
    if (!r.ok())
        error = r.describe(argv[0]);
    return r.ok();
}

// Accepts a bare number or one with px, so "100%", "10em" and "-5" are refused. The range is
// tested before rounding: 0.6 is refused rather than rounded up to 1, while "12.5px" gives 13.
std::optional<int> pixelLength(const std::string& value) {
    static const std::regex kPX(R"(^\s*([0-9]+(\.[0-9]+)?)\s*(px)?\s*$)");
    std::smatch m;
    if (!std::regex_match(value, m, kPX))
        return std::nullopt;
    double v = std::stod(m[1].str());
    if (v < 1 || v > 16384)
        return std::nullopt;
    return static_cast<int>(std::lround(v));
}

}  // namespace

// Searches the text rather than parsing the XML. A file that cannot be opened reads as empty and
// fails at the first test.
std::optional<std::pair<int, int>> svgPixelSize(const fs::path& svg, std::string& error) {
    std::ifstream in(svg, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::size_t start = text.find("<svg");
    if (start == std::string::npos) {
        error = "has no <svg> element";
        return std::nullopt;
    }
    // Only the opening tag is searched for the size, so the width of a shape further down is not
    // mistaken for the picture's.
    std::size_t end = text.find('>', start);
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The leading whitespace in the pattern keeps stroke-width from matching as width.
    static const std::regex kWIDTH(R"re(\swidth\s*=\s*["']([^"']*)["'])re");
    static const std::regex kHEIGHT(R"re(\sheight\s*=\s*["']([^"']*)["'])re");
    std::smatch w, h;
    if (!std::regex_search(tag, w, kWIDTH) || !std::regex_search(tag, h, kHEIGHT)) {
        error = "the <svg> element needs width and height in pixels";
        return std::nullopt;
    }
    auto pw = pixelLength(w[1].str()), ph = pixelLength(h[1].str());
    if (!pw || !ph) {
        error =
            "width and height must be plain pixel sizes (got '" + w[1].str() + "' x '" + h[1].str() + "')";
        return std::nullopt;
    }
    // References starting with '#' point inside the same file, so the pattern does not match them;
    // data: URIs carry their content with them and are let through below.
    static const std::regex kHREF(R"re(href\s*=\s*["']\s*([^"'#\s][^"']*)["'])re");
    std::smatch ref;
    if (std::regex_search(text, ref, kHREF) && ref[1].str().rfind("data:", 0) != 0) {
        error = "refers to an outside file '" + ref[1].str() + "'; embed it instead";
        return std::nullopt;
    }
    return std::make_pair(*pw, *ph);
}

// Called for its checks alone: the size is dropped, and rsvg-convert takes the dimensions from the
// SVG itself.
bool rasteriseSvg(const fs::path& svg, const fs::path& png, std::string& error) {
    if (!svgPixelSize(svg, error))
        return false;
    return run({"rsvg-convert", "--format=png", "--output=" + fs::absolute(png).string(),
                fs::absolute(svg).string()},
               error);
}

// Renders each note to its own file, joins a track's notes end to end, then mixes the tracks and
// applies the effects for the whole sound.
bool synthesiseSound(const SoundRecipe& recipe, const fs::path& work, const fs::path& out,
                     std::string& error) {
    const std::string rate = std::to_string(recipe.m_Rate);
    const std::string channels = std::to_string(recipe.m_Channels);
    std::vector<std::string> trackFiles;
    for (std::size_t t = 0; t < recipe.m_Tracks.size(); ++t) {
        const Track& track = recipe.m_Tracks[t];
        std::vector<std::string> noteFiles;
        for (std::size_t n = 0; n < track.m_Notes.size(); ++n) {
            const Note& note = track.m_Notes[n];
            std::string file = (work / ("t" + std::to_string(t) + "n" + std::to_string(n) + ".wav")).string();
            // With -R sox uses repeatable random numbers, so noise comes out the same on every
            // run.
            std::vector<std::string> argv = {"sox", "-R"};
            if (note.m_Rest) {
                // A rest is silence cut to length from the null input, with the same rate and
                // channels as the sounding notes so that the files can be joined.
                argv.insert(argv.end(),
                            {"-r", rate, "-c", channels, "-n", file, "trim", "0", num(note.m_Duration)});
            } else {
                // Each pitch is synthesised on a channel of its own, then remix folds them
                // together. A note without pitches, such as noise, still needs one channel.
                std::size_t voices = std::max<std::size_t>(1, note.m_Pitches.size());
                argv.insert(argv.end(), {"-r", rate, "-c", std::to_string(voices), "-n", "-c", channels, file,
                                         "synth", num(note.m_Duration)});
                if (note.m_Pitches.empty()) {
                    argv.push_back(note.m_Wave == "noise" ? "whitenoise" : note.m_Wave);
                }
                for (double p : note.m_Pitches) {
                    argv.push_back(note.m_Wave);
                    // A glide is written as start:end, for example "440.000000:220.000000"; all
                    // the pitches of a chord slide to the same target.
                    argv.push_back(note.m_GlideTo ? num(p) + ":" + num(*note.m_GlideTo) : num(p));
                }
                // Every output channel gets all the voices: a three-pitch chord in stereo becomes
                // "remix 1-3 1-3".
                std::string mix = voices == 1 ? "1" : "1-" + std::to_string(voices);
                argv.push_back("remix");
                for (int c = 0; c < recipe.m_Channels; ++c)
                    argv.push_back(mix);
                // Each fade is held to half the note so that the two cannot overlap: a 0.2 s fade
                // on a 0.1 s note is cut to 0.05 s.
                double fadeIn = std::min(note.m_Fade.m_In, note.m_Duration / 2);
                double fadeOut = std::min(note.m_Fade.m_Out, note.m_Duration / 2);
                argv.insert(argv.end(), {"fade", "h", num(fadeIn), num(note.m_Duration), num(fadeOut), "vol",
                                         num(note.m_Volume)});
            }
            if (!run(argv, error))
                return false;
            noteFiles.push_back(file);
        }
        std::string trackFile = (work / ("track" + std::to_string(t) + ".wav")).string();
        std::vector<std::string> argv = {"sox"};
        // Given several inputs, sox joins them in order, so repeating the list repeats the music:
        // two notes with a repeat of 3 make six inputs.
        for (int r = 0; r < track.m_Repeat; ++r)
            argv.insert(argv.end(), noteFiles.begin(), noteFiles.end());
        argv.push_back(trackFile);
        if (!run(argv, error))
            return false;
        trackFiles.push_back(trackFile);
    }
    std::vector<std::string> argv = {"sox", "-R"};
    // Mixing needs at least two inputs, so a single track is passed through without -m.
    if (trackFiles.size() > 1)
        argv.push_back("-m");
    for (std::size_t t = 0; t < trackFiles.size(); ++t) {
        // The -v option applies to the input that follows it, so each volume must come directly
        // before its track.
        argv.insert(argv.end(), {"-v", num(recipe.m_Tracks[t].m_Volume), trackFiles[t]});
    }
    std::string outName = fs::absolute(out).string();
    // The format is stated outright, so it does not depend on the extension of the output name.
    // Effects run in the order they are added from here on.
    argv.insert(argv.end(), {"-t", recipe.m_Format, outName, "gain", num(recipe.m_Gain)});
    if (recipe.m_Reverb > 0)
        argv.insert(argv.end(), {"reverb", num(recipe.m_Reverb)});
    // The fade comes last so that it also covers the reverb tail; "-0" stands for the end of the
    // audio, which saves working out the length.
    if (recipe.m_Fade)
        argv.insert(argv.end(), {"fade", "h", num(recipe.m_Fade->m_In), "-0", num(recipe.m_Fade->m_Out)});
    return run(argv, error);
}

// Both paths are canonicalised before comparing, so ".." steps and symbolic links are followed
// first. The file itself need not exist.
std::optional<fs::path> insideRoot(const fs::path& root, const fs::path& base, const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(base / relative, ec);
    fs::path top = fs::weakly_canonical(root, ec);
    if (ec)
        return std::nullopt;
    // Compares whole path components: with the root /a/pack, the path /a/pack2/x.png differs at
    // the second one, where a plain string prefix would match. The path is inside only if the
    // root's components are all used up.
    auto [r, p] = std::mismatch(top.begin(), top.end(), resolved.begin(), resolved.end());
    if (r != top.end())
        return std::nullopt;
    return resolved;
}

bool renderVideo(const VideoRecipe& v, const fs::path& recipeDir, const fs::path& root, const fs::path& work,
                 const fs::path& out, std::string& error) {
    // The plain background is input 0 and sets the size, frame rate and length. The -nostdin
    // option stops ffmpeg from reading the console.
    std::vector<std::string> argv = {"ffmpeg",
                                     "-v",
                                     "error",
                                     "-nostdin",
                                     "-y",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=0x" + v.m_Background + ":s=" + std::to_string(v.m_Width) + "x" +
                                         std::to_string(v.m_Height) + ":r=" + std::to_string(v.m_Fps) +
                                         ":d=" + num(v.m_Duration)};
    for (std::size_t i = 0; i < v.m_Layers.size(); ++i) {
        auto source = insideRoot(root, recipeDir, v.m_Layers[i].m_Image);
        if (!source) {
            error = "layer '" + v.m_Layers[i].m_Image + "' is outside the content folder";
            return false;
        }
        fs::path png = *source;
        if (source->extension() == ".svg") {
            png = work / ("layer" + std::to_string(i) + ".png");
            if (!rasteriseSvg(*source, png, error)) {
                error = v.m_Layers[i].m_Image + ": " + error;
                return false;
            }
        } else if (source->extension() != ".png") {
            error = "layer '" + v.m_Layers[i].m_Image + "' must be .svg or .png";
            return false;
        }
        // A looped still image has no end of its own; shortest=1 on the overlay and the -t option
        // stop it. Inputs must be added in layer order, since the graph refers to layer i as input
        // i + 1.
        argv.insert(argv.end(), {"-loop", "1", "-i", fs::absolute(png).string()});
    }
    std::string graph;
    // Label of the picture so far. Two layers chain as [0:v] with [l0] into [v0], then [v0] with
    // [l1] into [v1], so later layers lie on top.
    std::string last = "[0:v]";
    for (std::size_t i = 0; i < v.m_Layers.size(); ++i) {
        const VideoLayer& l = v.m_Layers[i];
        std::string in = "[" + std::to_string(i + 1) + ":v]";
        std::string layer = "[l" + std::to_string(i) + "]";
        graph += in + "format=rgba,colorchannelmixer=aa=" + num(l.m_Opacity) + layer + ";";
        // The layer swings about its position: with x 100, sway 20 and a period of 4 s it is at
        // 120 after 1 s and at 80 after 3 s. A period of 0 keeps it still and avoids dividing by
        // zero.
        std::string phase = l.m_SwayPeriod > 0 ? "sin(2*PI*t/" + num(l.m_SwayPeriod) + ")" : "0";
        std::string x = std::to_string(l.m_X) + "+" + num(l.m_SwayX) + "*" + phase;
        std::string y = std::to_string(l.m_Y) + "+" + num(l.m_SwayY) + "*" + phase;
        std::string next = "[v" + std::to_string(i) + "]";
        graph += last + layer + "overlay=x='" + x + "':y='" + y + "':eval=frame:shortest=1" + next + ";";
        last = next;
    }
    // Each optional fade ends in a comma and the closing format filter follows, so the chain is
    // valid with both fades, one or none.
    std::string tail = last;
    if (v.m_Fade && v.m_Fade->m_In > 0)
        tail += "fade=t=in:st=0:d=" + num(v.m_Fade->m_In) + ",";
    if (v.m_Fade && v.m_Fade->m_Out > 0) {
        // A 2 s fade in a 10 s video starts at 8 s; one longer than the video starts at 0 instead
        // of before it.
        tail += "fade=t=out:st=" + num(std::max(0.0, v.m_Duration - v.m_Fade->m_Out)) +
                ":d=" + num(v.m_Fade->m_Out) + ",";
    }
    graph += tail + "format=yuv420p[out]";
    // The bitexact flags, the dropped metadata and the fixed thread count help equal recipes give
    // equal files on different machines. Setting -g to the frame rate puts a keyframe at least
    // once a second, and faststart moves the index to the front so playback can begin before the
    // whole file has arrived.
    argv.insert(argv.end(), {"-filter_complex",
                             graph,
                             "-map",
                             "[out]",
                             "-t",
                             num(v.m_Duration),
                             "-r",
                             std::to_string(v.m_Fps),
                             "-c:v",
                             "libx264",
                             "-preset",
                             "veryfast",
                             "-crf",
                             "23",
                             "-g",
                             std::to_string(v.m_Fps),
                             "-threads",
                             "2",
                             "-fflags",
                             "+bitexact",
                             "-flags:v",
                             "+bitexact",
                             "-map_metadata",
                             "-1",
                             "-movflags",
                             "+faststart",
                             "-f",
                             "mp4",
                             fs::absolute(out).string()});
    return run(argv, error);
}

}  // namespace storypack
