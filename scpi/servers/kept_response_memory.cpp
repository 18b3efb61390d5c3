/*
 * Holds one spare buffer between Give and Take, with a single loop timer that Give restarts and
 * Take cancels.
 */
#include "scpi/servers/kept_response_memory.h"

#include <utility>

#include "platform/memory_trim.h"
#include "scpi/servers/server_bounds.h"

namespace orbel {

// The timer's callback captures this, so it must not fire after destruction.
KeptResponseMemory::~KeptResponseMemory() {
  if (releaseTimer_) loop_.stopTimer(*releaseTimer_);
}

std::optional<ResponseBytes> KeptResponseMemory::Take(std::size_t capacity) {
  if (kept_.Capacity() == 0 || kept_.Capacity() < capacity) return std::nullopt;
  if (releaseTimer_) loop_.stopTimer(*releaseTimer_);
  releaseTimer_.reset();
  ResponseBytes memory = std::move(kept_);
  memory.SetSize(0);
  return memory;
}

void KeptResponseMemory::Give(ResponseBytes memory) {
  if (memory.Capacity() <= kKeptBufferBytes) return;
  if (memory.Capacity() > kept_.Capacity()) kept_ = std::move(memory);
  // From the last large response on: a run of transfers keeps it, an idle server lets it go.
  if (releaseTimer_) loop_.stopTimer(*releaseTimer_);
  // Restarts even if the offered buffer was smaller: with 8 MiB kept, a 2 MiB one is dropped yet
  // renews the wait.
  releaseTimer_ = loop_.startTimer(kKeepResponseMemoryFor, [this] {
    releaseTimer_.reset();
    Release();
  });
}

void KeptResponseMemory::Release() {
  kept_ = ResponseBytes();
  platform::returnFreedMemory();
}

}  // namespace orbel
