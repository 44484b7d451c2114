/*
 * Counts finished steps and redraws one terminal line, from several threads if need be; once
 * finished, it draws nothing more.
 */
#include "tools/storypack/progress.h"

#include <unistd.h>

#include <cstdio>

namespace storypack {

Progress::Progress(std::string label, std::size_t total)
    : m_Label(std::move(label)), m_Total(total), m_Tty(::isatty(STDOUT_FILENO) == 1) {
    if (m_Tty)
        draw({});
}

Progress::~Progress() {
    finish();
}

void Progress::step(const std::string& what) {
    ++m_Done;
    if (m_Tty)
        draw(what);
}

void Progress::finish() {
    std::lock_guard lock(m_Mutex);
    if (m_Finished)
        return;
    m_Finished = true;
    if (m_Tty)
        std::printf("\n");
    std::fflush(stdout);
}

void Progress::draw(const std::string& what) {
    std::lock_guard lock(m_Mutex);
    if (m_Finished)
        return;
    constexpr int kWIDTH = 30;
    // Read under the lock, so the count shown never goes backwards.
    std::size_t done = m_Done.load();
    // 3 of 8 fills 30 * 3 / 8 = 11 cells. A count above the total is cut back by the resize.
    int filled = m_Total == 0 ? kWIDTH : static_cast<int>(kWIDTH * done / m_Total);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWIDTH, '.');
    // Keeps the end of a long text: 3 dots plus 37 characters make 40.
    std::string tail = what.size() > 40 ? "..." + what.substr(what.size() - 37) : what;
    std::printf("\r\033[K%s [%s] %zu/%zu %s", m_Label.c_str(), bar.c_str(), done, m_Total, tail.c_str());
    std::fflush(stdout);
}

}  // namespace storypack
