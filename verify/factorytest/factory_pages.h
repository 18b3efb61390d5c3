#pragma once
// The pages of the factory acceptance test form: the protocol and one page per test, with
// their tab captions, titles, report sections and protocol items.
#include <array>

namespace orbel {

enum class FactoryPage {
  Protocol, ConnectorSize2, Flatness3, TraceNoise4, ReflectionDrift5, Settling6, NeedleRun7, TransmissionDrift8,
  ConnectorStress9, Isolation10, SourcePower11_15, Transients16,
};
inline constexpr int kFactoryPageCount = 12;

struct FactoryPageInfo {
  FactoryPage page;
  const char* name;     // the form's page name ("ts2")
  const char* caption;  // the tab's caption ("2")
  const char* title;    // the page's heading
  const char* section;  // the report file's section; page 11-15 keeps six of its own, the protocol none
  int item;             // the protocol item counted from 0 whose "Выполнить" shows the page; -1 for the protocol
};
extern const std::array<FactoryPageInfo, kFactoryPageCount> kFactoryPages;

inline const FactoryPageInfo& FactoryPageInfoOf(FactoryPage page) { return kFactoryPages[static_cast<int>(page)]; }

}  // namespace orbel
