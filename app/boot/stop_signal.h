#pragma once
// The stop signals of a run (SIGTERM, SIGINT): once installed, either one only marks the run as asked to
// stop; the frame loop sees the mark and ends the run as it ends any other (events closed, servers stopped).
// Installed before the window system starts, which keeps a handler it finds in place, so a windowed and a
// headless run stop the same way.
namespace boot {

void InstallStopSignals();
// The stop signal received (SIGTERM or SIGINT), or 0 while none came.
int StopSignalReceived();
// Forgets a received signal (for a test, or a run that answered it).
void ResetStopSignal();

}  // namespace boot
