#pragma once
// Member bodies on the raw scan range of a node's channel (index field 0) that the SENSe
// leaves share: its BOOL switches read and set through the range's own accessors.
#include <cstdint>
#include <functional>

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"
#include "model/scan_range.h"

namespace orbel::automation {

template <class Node>
TRawScanRange& RawRangeOf(const Node& node) {
  return ScanRangeOf(node).Raw();
}

template <auto Read, class Node>
com::HRESULT GetRawFlag(const Node& node, std::int16_t* value) {
  return GetInto(node, value, [&] { return BoolOut(std::invoke(Read, RawRangeOf(node))); });
}
template <auto Set, class Node>
com::HRESULT PutRawFlag(const Node& node, std::int16_t value) {
  return RunMember(node, [&] { (RawRangeOf(node).*Set)(BoolIn(value)); });
}

}  // namespace orbel::automation
