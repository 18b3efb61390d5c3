#include "automation/com_errors.h"

#include "foundation/text/text_encoding.h"
#include "platform/com/error_info.h"

namespace orbel::automation {
namespace {

// A description or source must not be able to fail the report itself.
void SetErrorInfoQuietly(const com::Guid& iid, std::u16string_view progId, std::string_view message,
                         int number = 0) noexcept {
  try {
    com::SetErrorInfo(com::ErrorInfo{iid, std::u16string(progId), Utf8ToUtf16(message),
                                     number > 0 ? static_cast<std::uint32_t>(number) : 0u});
  } catch (...) {
    // Without memory for the error information the member returns its result without it.
  }
}

}  // namespace

com::HRESULT HresultOfAbortNumber(int number) {
  // The code field holds 16 bits; a number that does not fit has no code of its own.
  if (number <= 0 || number > 0xFFFF - kAbortNumberOffset) return com::MakeHresult(0x80040000u | kAbortNumberOffset);
  return com::MakeHresult(0x80040000u | static_cast<std::uint32_t>(number + kAbortNumberOffset));
}

com::HRESULT ReportComError(const EAbort& failure, const com::Guid& iid, std::u16string_view progId) {
  SetErrorInfoQuietly(iid, progId, failure.what(), failure.HelpContext());
  return HresultOfAbortNumber(failure.HelpContext());
}

com::HRESULT ReportCurrentException(const com::Guid& iid, std::u16string_view progId) {
  try {
    throw;
  } catch (const EAbort& failure) {
    return ReportComError(failure, iid, progId);
  } catch (const EComResult& result) {
    return result.Code();
  } catch (const std::bad_alloc&) {
    return com::E_OUTOFMEMORY;
  } catch (const std::exception& failure) {
    SetErrorInfoQuietly(iid, progId, failure.what());
    return com::E_FAIL;
  } catch (...) {
    SetErrorInfoQuietly(iid, progId, {});
    return com::E_FAIL;
  }
}

}  // namespace orbel::automation
