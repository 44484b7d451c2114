#pragma once
// What a coverage run has seen: the rows shown and the options taken per episode, the endings reached, and
// the rounds played. Fed from the run's events ("row", "choice-taken", "ending").
#include <map>
#include <set>

struct GameEvent;

namespace Coverage {

struct RunRecord {
    std::map<int, std::set<int>> m_Rows;  // episode -> rows shown
    std::set<int> m_Options;              // SELECT_INDEX of every option taken
    std::map<int, int> m_Takes;           // SELECT_INDEX -> times taken
    std::set<int> m_Endings;              // episodes that reached their ending
    int m_Rounds = 0;                     // rounds finished by an ending
    int m_Seen = 0;                       // new things seen so far (rows, options, endings)

    // Books one event; true when it showed something new.
    bool Book(const GameEvent& event);
};

}  // namespace Coverage
