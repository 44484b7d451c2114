#pragma once
// The bookkeeping of the screen tour: each stop's outcome goes into the events as `tour-stop`; at the end
// `tour-done` when no stop failed, `tour-failed` otherwise. A stop whose screen is not built yet is listed
// and fails nothing; a built screen whose action fails fails the tour.
#include <string>
#include <vector>

enum class kTOUR_RESULT { Ok, Failed, NotBuilt, NotOffered };

const char* TourResultName(kTOUR_RESULT result);

class TourBook {
public:
    struct Entry {
        std::string m_Screen;
        std::string m_Action;
        kTOUR_RESULT m_Result = kTOUR_RESULT::Ok;
        std::string m_Detail;
    };

    void Record(const std::string& screen, const std::string& action, kTOUR_RESULT result,
                const std::string& detail);
    // Emits the closing event; true when every stop that could be taken succeeded.
    bool Finish();

    const std::vector<Entry>& Entries() const { return m_Entries; }
    int Count(kTOUR_RESULT result) const;
    bool Finished() const { return m_Finished; }

private:
    std::vector<Entry> m_Entries;
    bool m_Finished = false;
};
