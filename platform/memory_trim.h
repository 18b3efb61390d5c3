#pragma once
// Hands freed heap memory back to the system. The allocator keeps what a large burst freed
// (a peer's flood, a huge response) for reuse; after such a burst is over the program calls
// this so its resident size falls back.
namespace orbel::platform {

void returnFreedMemory();

}  // namespace orbel::platform
