#pragma once
// The shapes of a leaf member's body: a getter checks its out-parameter, runs the read under
// the node's guard and stores the value only when the read succeeded; a setter or method runs
// its operation under the guard. BOOL values leave as 1 or 0 and any non-zero value is true.
#include <cstdint>
#include <string>

#include "automation/com_text.h"
#include "platform/com/hresult.h"

namespace orbel::automation {

inline std::int16_t BoolOut(bool on) { return on ? 1 : 0; }
inline bool BoolIn(std::int16_t value) { return value != 0; }

template <class Node, class T, class Read>
com::HRESULT GetInto(const Node& node, T* out, Read&& read) {
  if (!out) return com::E_POINTER;
  return node.Guard([&] {
    T value = read();
    *out = std::move(value);
    return com::S_OK;
  });
}

// A text result in the program's UTF-8.
template <class Node, class Read>
com::HRESULT GetText(const Node& node, com::Bstr* out, Read&& read) {
  return GetInto(node, out, [&] { return Utf8ToBstr(read()); });
}

template <class Node, class Body>
com::HRESULT RunMember(const Node& node, Body&& body) {
  return node.Guard([&] {
    body();
    return com::S_OK;
  });
}

}  // namespace orbel::automation
