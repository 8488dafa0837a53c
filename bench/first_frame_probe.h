// For the start-up measurement: notices the first frame a top-level window
// paints, writes the CLOCK_MONOTONIC time of that moment to standard output
// in nanoseconds, and ends the process. Used by the bench builds of
// Renvik and of a bare window alike, so both are timed to the same moment.
#ifndef RENVIK_BENCH_FIRST_FRAME_PROBE_H
#define RENVIK_BENCH_FIRST_FRAME_PROBE_H

class QWidget;

namespace renvik::bench {

// Call before the window is shown; the probe lives as long as the window.
void WatchFirstFrame(QWidget& window);

}  // namespace renvik::bench

#endif  // RENVIK_BENCH_FIRST_FRAME_PROBE_H
