/*
 * Builds typed run events and sends them out. An emitter packs its arguments into a GameEvent
 * through Make and hands it to Emit, which stamps the current frame, writes a JSON line if a file
 * is open and then calls the listeners. Listeners read fields back by name with Find, Text or Int.
 * The shared instance takes no locks, so emitting, listening and SetFrame belong on one thread.
 */
#include "game/services/event_log.h"

#include "engine/json/json.h"

// Returns the first field of that name. The pointer leads into this event's own fields, so it is
// valid only while the event lives and m_Fields is unchanged.
const GameEvent::Value* GameEvent::Find(const std::string& key) const {
    for (const auto& [name, value] : m_Fields) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

std::string GameEvent::Text(const std::string& key) const {
    const Value* value = Find(key);
    if (const auto* text = value ? std::get_if<std::string>(value) : nullptr)
        return *text;
    return {};
}

// Only the 64-bit integer alternative counts. On a "request-answered" event, Int("api_type") gives
// the number, but Int("faulted", 7) gives 7 because that field is a bool.
std::int64_t GameEvent::Int(const std::string& key, std::int64_t fallback) const {
    const Value* value = Find(key);
    if (const auto* number = value ? std::get_if<std::int64_t>(value) : nullptr)
        return *number;
    return fallback;
}

std::string GameEvent::ToJson() const {
    engine::json::Value object = engine::json::Value::object();
    object["event"] = m_Kind;
    object["frame"] = m_Frame;
    // Fields are written after "event" and "frame", so a field with either name would replace it;
    // new emitters should avoid both.
    for (const auto& [name, value] : m_Fields)
        std::visit([&, key = name](const auto& v) { object[key] = v; }, value);
    return engine::json::dump(object);
}

EventLog& EventLog::Instance() {
    static EventLog log;
    return log;
}

bool EventLog::Open(const std::string& path) {
    // Opened into a local first, so a failure leaves the current m_File in place.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file)
        return false;
    m_File = std::move(file);
    return true;
}

void EventLog::Close() {
    m_File.reset();
}

// Ids count up from 1 and are not reused, so removing with an old id cannot hit a newer listener.
int EventLog::AddListener(Listener listener) {
    m_Listeners.emplace_back(m_NextId, std::move(listener));
    return m_NextId++;
}

void EventLog::RemoveListener(int id) {
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

// Takes the event by value, so the frame stamp, which replaces whatever m_Frame held, does not
// touch the caller's object.
void EventLog::Emit(GameEvent event) {
    event.m_Frame = m_Frame;
    // Written before the listeners run, so when a listener emits an event of its own, that line
    // follows this one. The flush hands each line on at once instead of leaving it in the stream's
    // buffer.
    if (m_File) {
        *m_File << event.ToJson() << '\n';
        m_File->flush();
    }
    auto listeners = m_Listeners;  // a listener may add or remove listeners
    // Because the loop runs over the copy, a listener removed during it still gets this event, and
    // one added during it starts with the next.
    for (const auto& [id, listener] : listeners)
        listener(event);
}

namespace {
GameEvent Make(std::string kind, std::vector<std::pair<std::string, GameEvent::Value>> fields) {
    GameEvent event;
    event.m_Kind = std::move(kind);
    event.m_Fields = std::move(fields);
    return event;
}
}  // namespace

// Layer events and Screenshot share the field name "class", so a listener can read the layer with
// Text("class") for any of them.
void EventLog::LayerPushed(const std::string& c) {
    Emit(Make("layer-pushed", {{"class", c}}));
}
void EventLog::LayerPopped(const std::string& c) {
    Emit(Make("layer-popped", {{"class", c}}));
}
void EventLog::TopLayer(const std::string& c) {
    Emit(Make("top-layer", {{"class", c}}));
}
void EventLog::RequestSent(const std::string& f, std::int64_t api) {
    Emit(Make("request-sent", {{"function", f}, {"api_type", api}}));
}
void EventLog::RequestAnswered(const std::string& f, std::int64_t api, std::int64_t error, bool faulted) {
    Emit(Make("request-answered",
              {{"function", f}, {"api_type", api}, {"error", error}, {"faulted", faulted}}));
}
void EventLog::PopupShown(const std::string& text) {
    Emit(Make("popup", {{"text", text}}));
}
void EventLog::BundleQuestion(int mb) {
    // Widened to the integer alternative that GameEvent::Int looks for; the other int arguments
    // below are treated the same way.
    Emit(Make("bundle-question", {{"megabytes", std::int64_t{mb}}}));
}
void EventLog::BundleProgress(const std::string& label, float fill) {
    // Stored as a double, so it is read through Find; Int("fill") would return its fallback.
    Emit(Make("bundle-progress", {{"label", label}, {"fill", static_cast<double>(fill)}}));
}
void EventLog::BundleComplete(int bundles) {
    Emit(Make("bundle-complete", {{"bundles", std::int64_t{bundles}}}));
}
void EventLog::SignInButtons() {
    Emit(Make("sign-in-buttons", {}));
}
void EventLog::SignedIn(const std::string& type, const std::string& uuid) {
    Emit(Make("signed-in", {{"login_type", type}, {"uuid", uuid}}));
}
void EventLog::Lobby() {
    Emit(Make("lobby", {}));
}
void EventLog::Row(int episode, int index, const std::string& speaker, const std::string& text) {
    Emit(Make("row", {{"episode", std::int64_t{episode}},
                      {"index", std::int64_t{index}},
                      {"speaker", speaker},
                      {"text", text}}));
}
void EventLog::ChoiceOffered(int episode, const std::vector<std::string>& options) {
    // The options form one list field, a single array in the JSON line; Text("options") returns ""
    // for it.
    Emit(Make("choice", {{"episode", std::int64_t{episode}}, {"options", options}}));
}
void EventLog::ChoiceTaken(int episode, int option, const std::string& text) {
    Emit(Make("choice-taken",
              {{"episode", std::int64_t{episode}}, {"option", std::int64_t{option}}, {"text", text}}));
}
void EventLog::EpisodeCleared(int episode) {
    Emit(Make("episode-cleared", {{"episode", std::int64_t{episode}}}));
}
void EventLog::Ending(int episode) {
    Emit(Make("ending", {{"episode", std::int64_t{episode}}}));
}
void EventLog::Screenshot(const std::string& path, const std::string& c) {
    Emit(Make("screenshot", {{"path", path}, {"class", c}}));
}
void EventLog::LogError(const std::string& text) {
    Emit(Make("log-error", {{"text", text}}));
}
void EventLog::TourStop(const std::string& screen, const std::string& action, const std::string& result,
                        const std::string& detail) {
    Emit(Make("tour-stop", {{"screen", screen}, {"action", action}, {"result", result}, {"detail", detail}}));
}
void EventLog::TourDone(int stops, int failed, int notBuilt) {
    Emit(Make("tour-done", {{"stops", std::int64_t{stops}},
                            {"failed", std::int64_t{failed}},
                            {"not_built", std::int64_t{notBuilt}}}));
}
// Carries the same three fields as TourDone, so a listener reads the counts alike and tells the
// outcomes apart by m_Kind.
void EventLog::TourFailed(int stops, int failed, int notBuilt) {
    Emit(Make("tour-failed", {{"stops", std::int64_t{stops}},
                              {"failed", std::int64_t{failed}},
                              {"not_built", std::int64_t{notBuilt}}}));
}
