/*
 * Drives the automation object tree from its root through the COM getters, and checks the nodes
 * that come back by casting them to their implementation classes. Client numbers start at 1 and
 * are stored minus 1; a node reached through indexed parents carries their indices too. The module
 * lock count serves as a census of live nodes, so tests compare it with a value read earlier. The
 * last two tests change trigger modes and check which channels an ABORt puts on hold, both for the
 * installed channels and for a separate session.
 */
#include "automation/root_object.h"

#include <gtest/gtest.h>

#include <limits>

#include "automation/source_objects.h"
#include "automation_fixture.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "support/scpi/sweep_host.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation {
namespace {

using com::ComPtr;
using com::Variant;

// The real tree on the sweep engine of the emulated module, two channels in use.
class AutomationRootObject : public orbel::test::SweepHost {
protected:
  // The returned pointer already carries a reference, which Adopt takes over; adding another one
  // here would keep the root's module lock from ever being given back.
  ComPtr<ISCPI> NewRoot() {
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(nullptr, &raw), com::S_OK);
    return ComPtr<ISCPI>::Adopt(raw);
  }

  // Read while the fixture is constructed, before a test body makes its first node, so the tests
  // count relative to it instead of assuming zero.
  const std::int32_t locksBefore = com::ModuleLockCount();
};

// The cast is unchecked: Impl must be the class that really implements the node. The result refers
// into the node, so the ComPtr has to outlive it.
template <class Impl, class I>
const NodeIndices& IndicesOf(const ComPtr<I>& node) {
  return static_cast<const Impl&>(*node.Get()).Indices();
}

TEST_F(AutomationRootObject, GettersCreateNewChildrenWithTheClientsIndexMinusOne) {
  const auto root = NewRoot();
  ISCPI_CALCulate* first = nullptr;
  ISCPI_CALCulate* second = nullptr;
  ASSERT_EQ(root->get_CALCulate(3, &first), com::S_OK);
  ASSERT_EQ(root->get_CALCulate(3, &second), com::S_OK);
  const auto a = ComPtr<ISCPI_CALCulate>::Adopt(first);
  const auto b = ComPtr<ISCPI_CALCulate>::Adopt(second);
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ((IndicesOf<TSCPI_CALCulateImpl>(a)[0]), 2);
  EXPECT_EQ((IndicesOf<TSCPI_CALCulateImpl>(b)[0]), 2);

  // No getter of a channel checks it: every client number is stored, minus 1, in 64 bits.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // given is the client's number, stored the 64-bit field, and modelIndex the int that Index(0)
  // makes of that field.
  struct Case {
    std::int32_t given;
    std::int64_t stored;
    int modelIndex;
  };
  // The smallest number shows why the field is wider than the argument: -2147483648 minus 1 is
  // -2147483649, which 32 bits cannot hold. Index(0) then yields -2147483648, the nearest int,
  // instead of wrapping round to a large positive index.
  const Case cases[] = {{1, 0, 0}, {0, -1, -1}, {17, 16, 16}, {kMin, std::int64_t{kMin} - 1, std::numeric_limits<int>::min()}};
  for (const auto& c : cases) {
    ISCPI_SENSe* raw = nullptr;
    ASSERT_EQ(root->get_SENSe(c.given, &raw), com::S_OK) << c.given;
    const auto sense = ComPtr<ISCPI_SENSe>::Adopt(raw);
    EXPECT_EQ((IndicesOf<TSCPI_SENSeImpl>(sense)[0]), c.stored);
    EXPECT_EQ(static_cast<const TSCPI_SENSeImpl&>(*sense.Get()).Index(0), c.modelIndex);
  }
  // By name, the index left out: 1, stored as 0.
  test::RegisteredLibraryCopy registered(kOrbelLibInfo, ORBEL_TYPE_LIBRARY);
  Variant byName;
  ASSERT_EQ(test::CallByName(*root.Get(), u"calculate", com::kDispatchPropertyGet, {}, &byName), com::S_OK);
  ASSERT_EQ(byName.Type(), com::VT_DISPATCH);
  // The pointer is borrowed from byName, which must stay alive while it is used. The cast goes
  // through the interface first because the variant holds a plain dispatch pointer.
  const auto* calculate = static_cast<const TSCPI_CALCulateImpl*>(static_cast<ISCPI_CALCulate*>(byName.DispatchValue()));
  EXPECT_EQ(calculate->Indices()[0], 0);
}

TEST_F(AutomationRootObject, ThePortGetterChecksItsIndexBeforeCreatingAnything) {
  const auto root = NewRoot();
  ISCPI_SOURce* sourceRaw = nullptr;
  ASSERT_EQ(root->get_SOURce(17, &sourceRaw), com::S_OK);  // not checked here
  const auto source = ComPtr<ISCPI_SOURce>::Adopt(sourceRaw);
  ISCPI_SOURce_POWer* powerRaw = nullptr;
  ASSERT_EQ(source->get_POWer(&powerRaw), com::S_OK);
  const auto power = ComPtr<ISCPI_SOURce_POWer>::Adopt(powerRaw);
  // Root, source and power are alive at this point, so a refused port must leave exactly this
  // count.
  const std::int32_t locks = com::ModuleLockCount();
  // 3 is just past the two valid ports and 0 just below them; the smallest number would overflow
  // if 1 were subtracted in 32 bits before the check.
  for (const std::int32_t port : {3, 0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(port);
    // Empties the error slot, so that the info read after the call can only come from this
    // refusal.
    com::TakeErrorInfo();
    int marker = 0;  // a stale value in the result, which a refusal clears
    ISCPI_SOURce_POWer_PORT* refused = reinterpret_cast<ISCPI_SOURce_POWer_PORT*>(&marker);
    EXPECT_EQ(power->get_PORT(port, &refused), com::MakeHresult(0x80040272));
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(com::ModuleLockCount(), locks);
    const auto info = com::TakeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->guid, ISCPI_SOURce_POWer::kIid);  // the getter is the parent's member
    EXPECT_EQ(info->description, u"Port index out of range");
    EXPECT_EQ(info->source, u"");
  }
  // The source's index comes first and the port's second: source 17 with port 2 gives 16 and 1.
  for (const std::int32_t port : {1, 2}) {
    ISCPI_SOURce_POWer_PORT* raw = nullptr;
    ASSERT_EQ(power->get_PORT(port, &raw), com::S_OK);
    const auto node = ComPtr<ISCPI_SOURce_POWer_PORT>::Adopt(raw);
    const NodeIndices& fields = IndicesOf<TSCPI_SOURce_POWer_PORTImpl>(node);
    EXPECT_EQ(fields[0], 16);
    EXPECT_EQ(fields[1], port - 1);
  }
}

TEST_F(AutomationRootObject, NodesOutliveTheirParentsAndEveryNodeGivesItsLockBack) {
  {
    // Declared outside the inner block so that the power node's reference survives the release of
    // root and source.
    ISCPI_SOURce_POWer* powerRaw = nullptr;
    {
      const auto root = NewRoot();
      ISCPI_SOURce* sourceRaw = nullptr;
      ASSERT_EQ(root->get_SOURce(2, &sourceRaw), com::S_OK);
      const auto source = ComPtr<ISCPI_SOURce>::Adopt(sourceRaw);
      ASSERT_EQ(source->get_POWer(&powerRaw), com::S_OK);
      EXPECT_EQ(com::ModuleLockCount(), locksBefore + 3);
    }
    const auto power = ComPtr<ISCPI_SOURce_POWer>::Adopt(powerRaw);
    // Three nodes held locks; root and source are gone, which leaves power's alone.
    EXPECT_EQ(com::ModuleLockCount(), locksBefore + 1);
    ISCPI_SOURce_POWer_PORT* portRaw = nullptr;
    ASSERT_EQ(power->get_PORT(2, &portRaw), com::S_OK);
    const auto port = ComPtr<ISCPI_SOURce_POWer_PORT>::Adopt(portRaw);
    ISCPI_SOURce_POWer_PORT_CORRection* correctionRaw = nullptr;
    ASSERT_EQ(port->get_CORRection(&correctionRaw), com::S_OK);
    const auto correction = ComPtr<ISCPI_SOURce_POWer_PORT_CORRection>::Adopt(correctionRaw);
    // get_CORRection takes no index, so both values are inherited: source 2 and port 2, each
    // stored as 1.
    const NodeIndices& fields = IndicesOf<TSCPI_SOURce_POWer_PORT_CORRectionImpl>(correction);
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[1], 1);
  }
  EXPECT_EQ(com::ModuleLockCount(), locksBefore);
  const auto root = NewRoot();
  // A null result pointer is refused without leaving a node behind, so the count below covers just
  // the new root.
  EXPECT_EQ(root->get_TRIGger(nullptr), com::E_POINTER);
  EXPECT_EQ(com::ModuleLockCount(), locksBefore + 1);
}

// ABORt through the root and over the raw socket is the one trigger operation: the same modes
// after either, and the engine's update bracket closed.
TEST_F(AutomationRootObject, AbortHoldsSingleSweepsAndKeepsContinuousOnes) {
  Connect();
  const auto root = NewRoot();
  test::RegisteredLibraryCopy registered(kOrbelLibInfo, ORBEL_TYPE_LIBRARY);
  auto client = Client();
  struct Case {
    const char* name;
    std::function<void()> abort;
  };
  // The socket case asks *OPC? after ABOR in the same message, so its reply arrives once the abort
  // has been handled and the modes can be read.
  const Case cases[] = {
      {"direct call", [&] { EXPECT_EQ(root->ABORt(), com::S_OK); }},
      {"by name", [&] { EXPECT_EQ(test::CallByName(*root.Get(), u"Abort", com::kDispatchMethod, {}, nullptr), com::S_OK); }},
      {"raw socket", [&] { EXPECT_EQ(client->Query("ABOR;*OPC?"), "1"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up anew for each way of aborting, since the previous pass left channel 1 on hold.
    SetChannelContinuous(InstalledChannelViews(), 0, false);
    InitiateChannel(InstalledChannelViews(), 0);             // channel 1 single
    SetChannelContinuous(InstalledChannelViews(), 1, true);  // channel 2 continuous
    // Without this check a channel that never left hold would pass the test below.
    ASSERT_EQ(Range(0).Raw().TriggerMode, kTriggerSingle);
    c.abort();
    EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerHold);
    EXPECT_EQ(Range(1).Raw().TriggerMode, kTriggerContinuous);
    EXPECT_EQ(scanner->Run().UpdateCount(), 0);
  }
}

// An object made on a session acts on that session: its ABORt holds the session's single
// sweeps and leaves the installed channels alone, and the nodes it hands out share it.
TEST_F(AutomationRootObject, ARootOnASessionAbortsThatSessionsSweepsOnly) {
  // Declared ahead of the context and the nodes, which point to it, so it is destroyed after them.
  TAnalyzer session;
  session.CreateChannels();
  session.ChangeChannelLayout(1);  // two channels
  AnalyzerContext context;
  context.analyzer = &session;
  ISCPI* raw = nullptr;
  ASSERT_EQ(CreateRootObject(&context, &raw), com::S_OK);
  const auto root = ComPtr<ISCPI>::Adopt(raw);
  ISCPI_SENSe* sense = nullptr;
  ASSERT_EQ(root->get_SENSe(1, &sense), com::S_OK);
  const auto child = ComPtr<ISCPI_SENSe>::Adopt(sense);
  // Compares addresses: the child must share the very context given to the root, not an equal
  // copy.
  EXPECT_EQ(static_cast<const TSCPI_SENSeImpl&>(*child.Get()).Context(), &context);

  TScanRange& own = *session.Channel(1).ScanRange;
  own.Raw().SetTriggerMode(kTriggerSingle);
  // Puts an installed channel in single mode as well, so an abort that strayed beyond its session
  // would show up as a hold there.
  SetChannelContinuous(InstalledChannelViews(), 0, false);
  InitiateChannel(InstalledChannelViews(), 0);  // the installed channel 1 single
  EXPECT_EQ(root->ABORt(), com::S_OK);
  EXPECT_EQ(own.Raw().TriggerMode, kTriggerHold);
  EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerSingle) << "the installed channels are another session's";
  session.FreeChannels();
}

}  // namespace
}  // namespace orbel::automation
