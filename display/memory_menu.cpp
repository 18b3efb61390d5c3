/*
 * Turns a trace's settings and memory count into the checks and enabling of its memory menu, and
 * carries a chosen item out on the trace. The state is a snapshot, so a menu built from it must
 * look the trace up again before it applies an item.
 */
#include "display/memory_menu.h"

#include "display/channel_window.h"
#include "model/channel/channel.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"

namespace orbel {

MemoryMenuState MemoryMenuOf(const TTrace& trace) {
  const TraceSettings& s = trace.Settings();
  const int m = trace.Memories().MemoryCount();
  MemoryMenuState st;
  st.traceDisplay = s.TraceDisplay;
  st.traceDisplayEnabled = {true, m > 0, m > 0, true};
  st.dataMath = s.DataMath;
  st.dataMathEnabled = m > 0;
  st.memoryFifo = s.StackMemory;
  st.activeMemory = s.ActiveMemory;
  st.activeMemoryEnabled = m > 1 && s.StackMemory;
  // The two erase forms exclude each other: no memory shows the single item disabled, one memory
  // enables it, two or more show the submenu.
  st.eraseSubmenuVisible = m > 1;
  st.eraseSingleVisible = m < 2;
  st.eraseSingleEnabled = m == 1;
  for (int i = 0; i < 8; ++i) st.memoryItemEnabled[static_cast<std::size_t>(i)] = i < m;
  st.eraseAllEnabled = m > 0;
  return st;
}

void ApplyMemoryMenuItem(TTrace& trace, MemoryMenuItem item, int index) {
  switch (item) {
    case MemoryMenuItem::TraceDisplay: trace.SetTraceDisplay(index); break;
    case MemoryMenuItem::Memorize: trace.Memories().Memorize(); break;
    case MemoryMenuItem::DataMath: trace.Memories().SetDataMath(index); break;
    case MemoryMenuItem::Normalize:
      // Stacking goes off before the data is stored, and the division is chosen only afterwards,
      // in line with the menu's rule that data math needs a memory.
      trace.Memories().SetStackMemory(false);
      trace.Memories().Memorize();
      trace.Memories().SetDataMath(kMathDivide);
      trace.SetTraceDisplay(kDisplayData);
      break;
    case MemoryMenuItem::MemoryFifo: trace.Memories().SetStackMemory(!trace.Settings().StackMemory); break;
    case MemoryMenuItem::ActiveMemory: trace.Memories().SetActiveMemory(index); break;
    case MemoryMenuItem::EraseMemory: trace.Memories().EraseMemory(index); break;
    case MemoryMenuItem::EraseAll: trace.Memories().EraseMemoryAll(); break;
  }
}

TTrace* MemoryMenuTrace(TView& view) {
  if (view.ActiveSubView() < 0 || view.ActiveSubView() >= view.SubViewCount()) return nullptr;
  TSubView& s = view.SubView(view.ActiveSubView());
  const int row = s.ActiveRow();
  if (row < 0 || row >= static_cast<int>(s.Rows().size())) return nullptr;
  // The cast gives null for a row whose trace is of another type, so callers must test the result.
  return dynamic_cast<TTrace*>(s.RowAt(row).trace);
}

}  // namespace orbel
