#pragma once
// The memory of one large response, kept by a server when the connection that grew it ends,
// for the next connection's large response: touching fresh memory the first time (a page
// fault each 4 KiB) costs several times what filling it does. One is kept, the largest, and
// only for a while: unused for kKeepResponseMemoryFor it is freed and the allocator trimmed,
// so what a transfer held goes back to the system as a connection's own memory does.
#include <cstddef>
#include <optional>

#include "platform/event_loop.h"
#include "scpi/parser/response_bytes.h"

namespace orbel {

class KeptResponseMemory {
public:
  explicit KeptResponseMemory(platform::EventLoop& loop) : loop_(loop) {}
  ~KeptResponseMemory();
  KeptResponseMemory(const KeptResponseMemory&) = delete;
  KeptResponseMemory& operator=(const KeptResponseMemory&) = delete;

  // The kept memory, emptied, when it has room for `capacity` bytes; else nothing (it stays).
  std::optional<ResponseBytes> Take(std::size_t capacity);
  // A response's memory at its end: kept when large (past kKeptBufferBytes) and larger than
  // the one kept; whatever is not kept is freed.
  void Give(ResponseBytes memory);
  std::size_t KeptBytes() const { return kept_.Capacity(); }

private:
  void Release();

  platform::EventLoop& loop_;
  ResponseBytes kept_;
  std::optional<platform::TimerId> releaseTimer_;
};

}  // namespace orbel
