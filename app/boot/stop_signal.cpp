/*
 * Keeps the last stop signal in one flag that the handler sets and the run polls.
 */
#include "app/boot/stop_signal.h"

#include <csignal>

namespace boot {
namespace {

// This type can be written whole from inside a signal handler.
volatile std::sig_atomic_t g_Received = 0;

extern "C" void OnStopSignal(int signal) {
    g_Received = signal;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are restarted where possible.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignalReceived() {
    return g_Received;
}

void ResetStopSignal() {
    g_Received = 0;
}

}  // namespace boot
