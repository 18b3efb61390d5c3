#pragma once
// The automation tree on the calibration host of the SCPI suites (tests/scpi/collect_host.h):
// the emulated module behind error boxes, the kit, the measurement record and two SCPI
// connections, and a root object on the servers' session, reached through SENSe(Ch).
#include <gtest/gtest.h>

#include "automation/automation_fixture.h"
#include "automation/member_rows.h"
#include "automation/root_object.h"
#include "scpi/collect_host.h"
#include "sense_tree.h"

namespace orbel::automation::test {

class SenseCalTree : public orbel::test::CollectHost {
protected:
  SenseCalTree() {
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
  }
  com::ComPtr<ISCPI_SENSe_CORRection> Correction(std::int32_t ch = 1) {
    const auto sense = Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
    return Child<ISCPI_SENSe_CORRection>([&](auto** r) { return sense->get_CORRection(r); });
  }
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(a->Query(query).value_or("(none)"), want); };
  }
  RowCheck NoErrorQueued() {
    return [this](const com::Variant&) { EXPECT_EQ(Error(*a), "0,\"No error\""); };
  }

  com::ComPtr<ISCPI> root;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
};

}  // namespace orbel::automation::test
