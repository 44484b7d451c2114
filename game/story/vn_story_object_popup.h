#pragma once
// What a choice gives the story object popup when an option's price is an object the user lacks: the object
// and how many of it. The popup layer implements it alongside its layer class.
struct VNSelectPayData;

class VNStoryObjectPopup {
public:
    virtual ~VNStoryObjectPopup() = default;
    virtual void UpdateUI(const VNSelectPayData& data) = 0;
};
