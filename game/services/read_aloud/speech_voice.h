#pragma once
// Speech synthesis with espeak-ng on a worker thread. Each request runs the program once, as a child process
// with an argument vector (the line goes to its standard input, never through a shell), and reads the WAVE
// it writes to standard output. Results come back on the main thread, in request order.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SpeechResult {
    std::uint64_t m_Id = 0;
    bool m_Ok = false;  // the program ran and wrote samples
    int m_Frequency = 0;
    int m_Channels = 0;
    std::vector<std::int16_t> m_Samples;
    std::string m_Error;  // why not, for a warning
};

class SpeechVoice {
public:
    using Callback = std::function<void(SpeechResult)>;

    static constexpr const char* kPROGRAM = "espeak-ng";
    static constexpr const char* kVOICE_KOREAN = "ko";
    static constexpr const char* kVOICE_ENGLISH = "en";
    // Requests waiting beyond this drop the oldest: a voice that far behind the text would never be heard.
    static constexpr std::size_t kMAX_PENDING = 16;

    // `program`: a name looked up on PATH, or a path.
    explicit SpeechVoice(std::string program = kPROGRAM);
    ~SpeechVoice();
    SpeechVoice(const SpeechVoice&) = delete;
    SpeechVoice& operator=(const SpeechVoice&) = delete;

    // The program is installed (looked up once).
    bool IsAvailable();
    // Queues one line; `done` runs on the main thread (through the engine's dispatch queue) unless the voice
    // is destroyed first.
    void Speak(std::uint64_t id, std::string text, std::string voice, Callback done);
    // Forgets the requests that have not started.
    void CancelPending();

    // Runs the program on `text` at once, on the calling thread.
    static SpeechResult Synthesize(const std::string& program, const std::string& text,
                                   const std::string& voice);

private:
    struct Request {
        std::uint64_t m_Id;
        std::string m_Text;
        std::string m_Voice;
        Callback m_Done;
    };
    void Run();

    std::string m_Program;
    int m_Available = -1;  // -1 not looked up yet
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Request> m_Pending;
    bool m_IsStopping = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::thread m_Worker;
};
