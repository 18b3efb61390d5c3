#pragma once
// How long opening a session waits: passes over the instance table, the pause after a start and
// the ready queries. The library's defaults; its unit tests shorten them, and the test tree's
// shared library multiplies the passes (its sanitized program starts slower).
#include <chrono>

namespace orbel::zelna {

struct DriverTiming {
  std::chrono::milliseconds passInterval{100};
  int passes = 201;
  std::chrono::milliseconds startPause{500};
  int readyQueries = 250;
  std::chrono::milliseconds readyInterval{100};
};

DriverTiming CurrentDriverTiming();
void SetDriverTiming(const DriverTiming& timing);

}  // namespace orbel::zelna
