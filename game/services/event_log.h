#pragma once
// What happened in a run, as typed events: layers pushed and popped, requests sent and answered, the
// download screen's question and progress, sign-in, story rows, choices, clears, endings, screenshots.
// Events go to listeners (the bot, the terminal printer) and, when a file is open, one JSON object per line.
// Screens of later groups add their own emitters here.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct GameEvent {
    using Value = std::variant<std::int64_t, double, bool, std::string, std::vector<std::string>>;
    std::string m_Kind;  // "layer-pushed", "request-answered", "signed-in", "row", "choice", ...
    int m_Frame = 0;
    std::vector<std::pair<std::string, Value>> m_Fields;

    const Value* Find(const std::string& key) const;
    std::string Text(const std::string& key) const;  // "" when absent or not text
    std::int64_t Int(const std::string& key, std::int64_t fallback = 0) const;
    std::string ToJson() const;
};

class EventLog {
public:
    using Listener = std::function<void(const GameEvent&)>;

    static EventLog& Instance();

    // Appends to `path` (created or truncated). False when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void SetFrame(int frame) { m_Frame = frame; }

    void Emit(GameEvent event);

    // Typed emitters.
    void LayerPushed(const std::string& layerClass);
    void LayerPopped(const std::string& layerClass);
    void TopLayer(const std::string& layerClass);
    void RequestSent(const std::string& function, std::int64_t apiType);
    void RequestAnswered(const std::string& function, std::int64_t apiType, std::int64_t errorCode,
                         bool faulted);
    void PopupShown(const std::string& text);
    void BundleQuestion(int megabytes);
    void BundleProgress(const std::string& label, float fill);
    void BundleComplete(int bundles);
    void SignInButtons();
    void SignedIn(const std::string& loginType, const std::string& uuid);
    void Lobby();
    void Row(int episode, int index, const std::string& speaker, const std::string& text);
    void ChoiceOffered(int episode, const std::vector<std::string>& options);
    void ChoiceTaken(int episode, int option, const std::string& text);
    void EpisodeCleared(int episode);
    void Ending(int episode);
    void Screenshot(const std::string& path, const std::string& layerClass);
    // An error-level log line of the run, with its text.
    void LogError(const std::string& text);
    // One stop of the screen tour: the screen, the action taken there and how it went ("ok", "failed",
    // "not built"), with what was seen.
    void TourStop(const std::string& screen, const std::string& action, const std::string& result,
                  const std::string& detail);
    void TourDone(int stops, int failed, int notBuilt);
    void TourFailed(int stops, int failed, int notBuilt);

private:
    std::unique_ptr<std::ofstream> m_File;
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 1;
    int m_Frame = 0;
};
