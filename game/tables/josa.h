#pragma once
// Korean postpositions after an inserted word: "(이)가", "(을)를", ... become the form that fits the
// syllable before them.
#include <string>
#include <string_view>

class Josa {
public:
    // Replace() when the current language is Korean; the text unchanged otherwise.
    static std::string ReplaceJosa(std::string_view src);
    static std::string Replace(std::string_view src);
};
