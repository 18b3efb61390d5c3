#pragma once
// The kit's static objects: what its start-up builds once per driver load and its tear-down
// ends. The allocator is the one the board logic allocates from.
#include "platform/rio/allocator.h"

namespace orbel::rio {

class tKit {
public:
  tAllocator& allocator() { return allocator_; }

private:
  tAllocator allocator_;
};

}  // namespace orbel::rio
