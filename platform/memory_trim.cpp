/*
 * Asks glibc to trim its heap; without glibc, does nothing.
 */
#include "platform/memory_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orbel::platform {

void returnFreedMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace orbel::platform
