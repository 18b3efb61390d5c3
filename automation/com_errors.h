#pragma once
// How failures leave an automation member. The program's EAbort becomes
// 0x80040000 | (error number + 512) with error information naming the member's interface; a
// failure that is already a result code (a bad array from a peer) leaves as that code; an
// allocation failure gives E_OUTOFMEMORY and any other exception E_FAIL with its text. No
// exception ever leaves a member.
#include <new>
#include <stdexcept>
#include <string_view>

#include "foundation/abort.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace orbel::automation {

// A failure that is a result code of the runtime, not a program error (E_INVALIDARG, E_POINTER).
class EComResult : public std::exception {
public:
  explicit EComResult(com::HRESULT code) : code_(code) {}
  com::HRESULT Code() const { return code_; }
  const char* what() const noexcept override { return "automation result"; }

private:
  com::HRESULT code_;
};

inline constexpr com::HRESULT kAbortResultBase = com::MakeHresult(0x80040000);
inline constexpr int kAbortNumberOffset = 512;

// The result code of an EAbort numbered `number` (0: no SCPI number).
com::HRESULT HresultOfAbortNumber(int number);

// Sets the thread's error information (interface, source ProgID or none, message) and returns
// the result code of the abort.
com::HRESULT ReportComError(const EAbort& failure, const com::Guid& iid, std::u16string_view progId = {});

// The failure now being handled, as a result code; called only inside a catch block.
com::HRESULT ReportCurrentException(const com::Guid& iid, std::u16string_view progId = {});

// Runs a member's body and turns whatever it throws into the member's result.
template <class Body>
com::HRESULT GuardMember(const com::Guid& iid, Body&& body, std::u16string_view progId = {}) noexcept {
  try {
    return body();
  } catch (...) {
    return ReportCurrentException(iid, progId);
  }
}

}  // namespace orbel::automation
