#pragma once
// What `check` and `build` found wrong: one line per problem, with the file and the place in it.
#include <mutex>
#include <string>
#include <vector>

namespace storypack {

struct Problem {
    std::string m_File;   // path as the author sees it (SRC joined with the relative path)
    std::string m_Place;  // "row 12 (INDEX 12)", "" for the whole file
    std::string m_What;

    std::string line() const;
};

class Problems {
public:
    void add(std::string file, std::string place, std::string what);
    bool empty() const;
    std::size_t size() const;
    std::vector<Problem> sorted() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<Problem> m_List;
};

}  // namespace storypack
