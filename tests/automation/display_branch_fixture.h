#pragma once
// The DISPlay branch on a keyed main window (its analyzer, its channel windows and its window
// services) with the SCPI parser on the same session, so that every member's change reads
// back through the SCPI DISPlay queries; the window has its display and marker settings and a
// 1920 x 1080 desktop, and the type library is registered for the calls by name.
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "automation/root_object.h"
#include "display/view_accessors.h"
#include "instrument/session_operations.h"
#include "shown_member_rows.h"
#include "support/scpi/keyed_parser_window.h"
#include "support/app/full_hd_screen.h"

namespace orbel::automation::test {

// The screen's settings, made before the window that follows them.
struct DisplaySettingsOfTheWindow {
  TMarkerProperties markerSettings;
  TDisplayProperties displaySettings{markerSettings};
};

class DisplayBranch : protected DisplaySettingsOfTheWindow, public orbel::test::KeyedParserWindow {
protected:
  DisplayBranch() : KeyedParserWindow(Modules(displaySettings, markerSettings)) {
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context_, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    display = Child<ISCPI_DISPlay>([&](ISCPI_DISPlay** r) { return root->get_DISPlay(r); });
  }

  static MainWindowModules Modules(TDisplayProperties& display, TMarkerProperties& markers) {
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.screen = orbel::test::FullHdScreen;
    return m;
  }

  template <class I>
  void Run(const com::ComPtr<I>& node, const std::vector<ShownRow>& rows) {
    RunRows(I::kInfo, *node.Get(), rows, [this](const std::string& query) { return Ask(query); });
  }

  ChannelViews& Views() { return SessionChannels(&context_); }
  TView& ViewOf(int channel) { return GetChannelViewUnchecked(Views(), channel); }

  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_DISPlay> display;
};

}  // namespace orbel::automation::test
