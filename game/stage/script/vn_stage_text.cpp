/*
 * Keeps one VNStageText for the whole program, built on the first Get; Reset assigns defaults over
 * it in place.
 */
#include "game/stage/script/vn_stage_text.h"

VNStageText& VNStageText::Get() {
    static VNStageText text;
    return text;
}

void VNStageText::Reset() {
    Get() = VNStageText{};
}
