// The shared library's load and unload: the timing of opens (the test tree's sanitized program
// starts slower, so its library makes more passes), and the thread clean-up for the unloading
// thread.
#include "ividriver/session/driver_timing.h"
#include "ividriver/session/session_open.h"

#ifndef ZELNA_PASS_FACTOR
#define ZELNA_PASS_FACTOR 1
#endif

namespace {

__attribute__((constructor)) void loaded() {
  orbel::zelna::DriverTiming timing = orbel::zelna::CurrentDriverTiming();
  timing.passes *= ZELNA_PASS_FACTOR;
  orbel::zelna::SetDriverTiming(timing);
}

__attribute__((destructor)) void unloaded() {
  try {
    orbel::zelna::CloseThreadSessions();
  } catch (...) {
  }
}

}  // namespace
