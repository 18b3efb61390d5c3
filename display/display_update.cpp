/*
 * Keeps the switch in one atomic flag, on at start, that threads can share.
 */
#include "display/display_update.h"

#include <atomic>

namespace orbel {
namespace {

std::atomic<bool> g_displayUpdate{true};

}  // namespace

bool GetDisplayUpdate() { return g_displayUpdate.load(); }
void SetDisplayUpdate(bool on) { g_displayUpdate.store(on); }

}  // namespace orbel
