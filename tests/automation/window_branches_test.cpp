// The HCOPy printing members and the SERVice marker on a keyed main window with the SCPI parser
// on the same session: the window's own printing without a printer, its print options and the
// active marker of a trace, each read back over SCPI.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/com_text.h"
#include "automation/hardcopy_objects.h"
#include "automation/root_object.h"
#include "automation/service_objects.h"
#include "display_branch_fixture.h"
#include "foundation/files/data_folders.h"
#include "member_rows.h"
#include "platform/com/error_info.h"
#include "support/app/signed_print_image.h"
#include "support/scoped_install.h"

namespace orbel::automation::test {
namespace window_branches_test {

namespace fs = std::filesystem;

class WindowBranches : protected DisplaySettingsOfTheWindow, public orbel::test::KeyedParserWindow {
protected:
  WindowBranches() : KeyedParserWindow(Modules(displaySettings, markerSettings)) {
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context_, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
  }

  static MainWindowModules Modules(TDisplayProperties& display, TMarkerProperties& markers) {
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    return m;
  }

  orbel::test::SignedPainter painter;
  orbel::test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
  com::ComPtr<ISCPI> root;
};

std::string FirstBytes(const fs::path& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string text(n, '\0');
  in.read(text.data(), static_cast<std::streamsize>(n));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Without a printer the screen goes to a PDF in the Image folder and the failure names it; the
// print options round trip through their SCPI queries.
TEST_F(WindowBranches, PrintingWithoutAPrinterAndThePrintOptions) {
  auto hcopy = Child<ISCPI_HCOPy>([&](auto** r) { return root->get_HCOPy(r); });
  const std::string prefix = "No printer: the screen was saved to ";
  for (const bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "by name" : "through its slot");
    com::TakeErrorInfo();
    com::Variant result;
    const com::HRESULT hr = byName ? CallByName(*hcopy.Get(), u"IMMediate", com::kDispatchMethod, {}, &result)
                                   : hcopy->IMMediate();
    EXPECT_EQ(hr, Fails(200));
    const auto error = com::TakeErrorInfo();
    ASSERT_TRUE(error.has_value());
    const std::string text = Utf16ToUtf8(error->description);
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const fs::path pdf = text.substr(prefix.size());
    EXPECT_EQ(pdf.parent_path(), fs::path(GetDataFolder(DataFolder::Image, false)).parent_path());
    EXPECT_EQ(pdf.extension(), ".pdf");
    EXPECT_EQ(FirstBytes(pdf, 4), "%PDF");
  }
  const auto shows = [this](const char* query, const char* reply) {
    return [=, this](const com::Variant&) { EXPECT_EQ(Ask(query), reply) << query; };
  };
  const MemberRow rows[] = {
      Writes("IMAGe", Str("inv"), shows("HCOP:IMAG?", "INV")),
      Reads("IMAGe", Str("INV")),
      Writes("IMAGe", Str("NORMAL"), shows("HCOP:IMAG?", "NORM")),
      Reads("IMAGe", Str("NORM")),
      Writes("PAINt", Str("gray"), shows("HCOP:PAIN?", "GRAY")),
      Reads("PAINt", Str("GRAY")),
      Writes("PAINt", Str("BW"), shows("HCOP:PAIN?", "BW")),
      Writes("PAINt", Str("PINK"), shows("HCOP:PAIN?", "BW")),  // no colour by that name: unchanged
      Runs("ABORt"),
  };
  RunMemberRows(*hcopy.Get(), ISCPI_HCOPy::kInfo, rows);
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
}

// The active marker of a trace: 0 while the trace has no marker in use, else its number, where
// the SCPI query answers the marker's number either way.
TEST_F(WindowBranches, TheServiceMarkerFollowsTheTracesActiveMarker) {
  ISCPI_SERVice* raw = nullptr;
  ASSERT_EQ(root->get_SERVice(&raw), com::S_OK);
  const auto serv = com::ComPtr<ISCPI_SERVice>::Adopt(raw);
  auto channel = Child<ISCPI_SERVice_CHANnel>([&](auto** r) { return serv->get_CHANnel(1, r); });
  auto trace = Child<ISCPI_SERVice_CHANnel_TRACe>([&](auto** r) { return channel->get_TRACe(1, r); });
  auto marker = Child<ISCPI_SERVice_CHANnel_TRACe_MARKer>([&](auto** r) { return trace->get_MARKer(r); });
  for (int m = 1; m <= 16; ++m) ASSERT_EQ(Ask("CALC1:TRAC1:MARK" + std::to_string(m) + " OFF;*OPC?"), "1");
  const MemberRow none[] = {Reads("ACTive", I4(0))};
  RunMemberRows(*marker.Get(), ISCPI_SERVice_CHANnel_TRACe_MARKer::kInfo, none);
  ASSERT_EQ(Ask("CALC1:TRAC1:MARK1 ON;MARK3 ON;MARK3:ACT;*OPC?"), "1");
  const MemberRow third[] = {Reads("ACTive", I4(3))};
  RunMemberRows(*marker.Get(), ISCPI_SERVice_CHANnel_TRACe_MARKer::kInfo, third);
  EXPECT_EQ(Ask("SERV:CHAN1:TRAC1:MARK:ACT?"), "3");
  // A trace the channel lacks is refused.
  auto missing = Child<ISCPI_SERVice_CHANnel_TRACe>([&](auto** r) { return channel->get_TRACe(16, r); });
  auto missingMarker = Child<ISCPI_SERVice_CHANnel_TRACe_MARKer>([&](auto** r) { return missing->get_MARKer(r); });
  std::int32_t active = -1;
  EXPECT_TRUE(com::Failed(missingMarker->get_ACTive(&active)));
  EXPECT_EQ(active, -1);
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
}

}  // namespace window_branches_test
}  // namespace orbel::automation::test
