#pragma once
// The memory menu of a diagram's active trace: which of its items are checked, enabled and
// shown for the trace's memories, and what each item does to the trace.
#include <array>

namespace orbel {

class TTrace;
class TView;

struct MemoryMenuState {
  int traceDisplay = 0;                // checked item of "Trace Display"
  std::array<bool, 4> traceDisplayEnabled{};
  int dataMath = 0;                    // checked item of "Data Math"
  bool dataMathEnabled = false;
  bool memoryFifo = false;
  int activeMemory = 0;                // checked item of "Active Memory"
  bool activeMemoryEnabled = false;
  bool eraseSubmenuVisible = false;    // "Erase Memory" as a submenu (two or more memories)
  bool eraseSingleVisible = false;     // ... or as one item
  bool eraseSingleEnabled = false;
  std::array<bool, 8> memoryItemEnabled{};  // items of "Active Memory" and "Erase Memory"
  bool eraseAllEnabled = false;
};

MemoryMenuState MemoryMenuOf(const TTrace& trace);

enum class MemoryMenuItem { TraceDisplay, Memorize, DataMath, Normalize, MemoryFifo, ActiveMemory, EraseMemory, EraseAll };

// The item's operation on the trace; `index` is the item's index in its submenu.
void ApplyMemoryMenuItem(TTrace& trace, MemoryMenuItem item, int index = 0);

// The trace the window's memory menu acts on: the active trace of the active diagram, if it is
// one of the trace folder's traces; null otherwise. Looked up again at each choice.
TTrace* MemoryMenuTrace(TView& view);

}  // namespace orbel
