#pragma once
// What the director gives the episode logo: the episode and what to run when the logo's animation ends.
// The logo layer implements it alongside its layer class.
#include <string>

#include "game/frame/action.h"

struct DirectionData;

class VNStoryLogo {
public:
    virtual ~VNStoryLogo() = default;
    virtual void UpdateUI(const DirectionData& data, Action callback) = 0;
};

// What the director gives the ending illustration: whose ending it is and the episode's file name.
class VNEndingIllust {
public:
    virtual ~VNEndingIllust() = default;
    virtual void UpdateUI(int character, const std::string& directionFile) = 0;
};
