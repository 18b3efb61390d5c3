/*
 * Hands the context its opener and allocates its event and mutex, recording one memory-full
 * failure if either allocation comes back empty.
 */
#include "boarddriver/open_context.h"

#include "boarddriver/korvex_wdm.h"

namespace orbel::korvex {

tOpenContext::tOpenContext(rio::tAllocator& allocator, void* opener, rio::tStatus& status)
    : opener_(opener), event_(allocator.make<tEvent>()), mutex_(allocator.make<std::mutex>()) {
  if (!complete()) RecordFailure(status, rio::kStatusMemoryFull, "tOpenContext", __LINE__);
}

}  // namespace orbel::korvex
