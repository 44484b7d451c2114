/*
 * Keeps one BootSeams for the program, made on first use, so hooks can be installed before boot
 * runs.
 */
#include "game/frame/boot/boot_seams.h"

BootSeams& BootSeams::Get() {
    static BootSeams seams;
    return seams;
}
