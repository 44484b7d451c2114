#pragma once
// Sound and video recipes as authors write them (see docs/content-guide.md), parsed and range-checked.
#include <optional>
#include <string>
#include <vector>

namespace storypack {

struct Fade {
    double m_In = 0;
    double m_Out = 0;
};

struct Note {
    bool m_Rest = false;
    std::string m_Wave;
    double m_Duration = 0;
    std::vector<double> m_Pitches;  // empty for noise and rests
    std::optional<double> m_GlideTo;
    double m_Volume = 1;
    Fade m_Fade{0.005, 0.01};
};

struct Track {
    double m_Volume = 1;
    int m_Repeat = 1;
    std::vector<Note> m_Notes;
};

struct SoundRecipe {
    std::string m_Format;  // "ogg" or "wav"
    int m_Rate = 44100;
    int m_Channels = 1;
    double m_Gain = 0;
    std::optional<Fade> m_Fade;
    double m_Reverb = 0;
    std::vector<Track> m_Tracks;
};

struct VideoLayer {
    std::string m_Image;  // relative to the recipe's folder
    int m_X = 0;
    int m_Y = 0;
    double m_Opacity = 1;
    double m_SwayX = 0;
    double m_SwayY = 0;
    double m_SwayPeriod = 0;
};

struct VideoRecipe {
    int m_Width = 0;
    int m_Height = 0;
    int m_Fps = 24;
    double m_Duration = 0;
    std::string m_Background = "000000";  // RRGGBB
    std::vector<VideoLayer> m_Layers;
    std::optional<Fade> m_Fade;
};

// Errors name the key; the first problem found is reported.
std::optional<SoundRecipe> parseSoundRecipe(const std::string& text, std::string& error);
std::optional<VideoRecipe> parseVideoRecipe(const std::string& text, std::string& error);
// "A4" -> 440, "C#5", "Bb3"; nothing for anything else.
std::optional<double> noteFrequency(const std::string& name);

}  // namespace storypack
