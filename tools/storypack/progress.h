#pragma once
// A one-line progress bar, drawn only when stdout is a terminal.
#include <atomic>
#include <mutex>
#include <string>

namespace storypack {

class Progress {
public:
    Progress(std::string label, std::size_t total);
    ~Progress();
    void step(const std::string& what = {});
    void finish();

private:
    void draw(const std::string& what);

    std::string m_Label;
    std::size_t m_Total;
    std::atomic<std::size_t> m_Done{0};
    bool m_Tty;
    bool m_Finished = false;
    std::mutex m_Mutex;
};

}  // namespace storypack
