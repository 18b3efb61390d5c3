#pragma once
// The automation tree on the CALCulate suite's channels: sixteen channel windows of the trace
// folder's traces, two in use, one SCPI connection and a root object on the same session, the
// type library registered for calls by name. Data come from the scan ranges a test fills.
#include <gtest/gtest.h>

#include "automation/root_object.h"
#include "automation/automation_fixture.h"
#include "instrument/analyzer_context.h"
#include "automation/member_rows.h"
#include "platform/com/com_object.h"
#include "scpi/calculate_channels.h"

namespace orbel::automation::test {

class CalculateTree : public orbel::test::CalculateChannels {
protected:
  CalculateTree() {
    session.channels = &Views();
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&session, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
  }

  com::ComPtr<ISCPI_CALCulate> Calculate(std::int32_t ch) {
    return Child<ISCPI_CALCulate>([&](auto** r) { return root->get_CALCulate(ch, r); });
  }
  com::ComPtr<ISCPI_CALCulate_SELected> Selected(std::int32_t ch) {
    return Child<ISCPI_CALCulate_SELected>([&](auto** r) { return Calculate(ch)->get_SELected(r); });
  }
  com::ComPtr<ISCPI_CALCulate_PARameter> Parameter(std::int32_t ch, std::int32_t tr) {
    return Child<ISCPI_CALCulate_PARameter>([&](auto** r) { return Calculate(ch)->get_PARameter(tr, r); });
  }

  // Every point's S[r][s] as a + k b j for point k.
  void SetLine(int c, int r, int s, double a, double b) {
    std::vector<double> v;
    for (int k = 0; k < kPoints; ++k) {
      v.push_back(a + k * b);
      v.push_back(k * b);
    }
    SetS(c, r, s, v);
  }

  AnalyzerContext session;
  com::ComPtr<ISCPI> root;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
};

}  // namespace orbel::automation::test
