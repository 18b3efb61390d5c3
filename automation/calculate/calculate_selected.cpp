/*
 * Reads and sets the display format as text through the scales of the active trace, which is
 * looked up at each call, so a new selection takes effect at once.
 */
#include "automation/calculate/calculate_selected.h"

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"

namespace orbel::automation {

com::HRESULT TSCPI_CALCulate_SELectedImpl::get_FORMat(com::Bstr* value) {
  return GetText(*this, value, [this] { return SelectedTraceOf(*this).Scales().GetFormatText(); });
}

com::HRESULT TSCPI_CALCulate_SELectedImpl::put_FORMat(const com::Bstr& value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Scales().SetFormatText(BstrToUtf8(value)); });
}

}  // namespace orbel::automation
