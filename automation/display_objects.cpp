/*
 * Serves the root display node by passing each call to whichever part of the session owns the
 * setting: the channel windows for the split and the fail sign, the main window for updating,
 * maximising, hiding and position, its marker settings for the marker table, and its display
 * settings for the rest. Values change form on the way in and out: layout numbers shift by one,
 * 16-bit booleans become bool, text becomes UTF-8, and the position is an array of four numbers.
 */
#include "automation/display_objects.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "automation/display_session.h"
#include "automation/member_bodies.h"
#include "automation/variant_to_double_vector.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "model/channel/channel_accessors.h"
#include "platform/com/safe_array.h"

namespace orbel::automation {

// Named after the file: the unity batches join the files of the folder.
namespace display_objects {

// Four finite numbers, each truncated toward zero into an int (saturating): a client's NaN or
// 1E40 is refused or kept at the int range before the window clamps it onto its desktop.
WindowBounds BoundsArgument(const com::Variant& value) {
  std::vector<double> v;
  VariantToDoubleVector(value, v);
  // The loop below reads v[0] to v[3], so the count is settled first. A fifth number is refused
  // rather than dropped.
  if (v.size() != 4) throw ParameterError();
  std::array<int, 4> b{};
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Infinity is refused along with NaN, although it could have been saturated; a large finite
    // value goes on. For example -10.9, 20.5, 1E40, 600 becomes -10, 20, the greatest int, 600.
    if (!std::isfinite(v[i])) throw ParameterError();
    b[i] = TruncSaturated<int>(v[i]);
  }
  return {b[0], b[1], b[2], b[3]};
}

com::Variant BoundsValue(const WindowBounds& b) {
  const std::int32_t values[] = {b.left, b.top, b.width, b.height};
  // One dimension with indices 0 to 3, holding 32-bit integers; the order of the elements matches
  // the one BoundsArgument reads.
  std::optional<com::SafeArray> array = com::SafeArray::Create(com::VT_I4, {{0, 4}});
  // Type and bounds are constants, so an empty result is treated as lack of memory, as is a failed
  // PutElement below.
  if (!array) throw std::bad_alloc();
  for (std::int32_t i = 0; i < 4; ++i) {
    if (com::Failed(array->PutElement(std::span(&i, 1), com::Variant::I4(values[i])))) throw std::bad_alloc();
  }
  // The array is moved out, so the optional's content must not be read after this line.
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

}  // namespace display_objects

com::HRESULT TSCPI_DISPlayImpl::get_SPLit(std::int32_t* value) {
  return GetInto(*this, value, [&] { return GetDisplaySplit(SessionChannels(Context())) + 1; });
}
// Undoes the +1 of the get: a client's 1 is layout 0. In 32 bits -2147483648 minus 1 would
// overflow, which is undefined for a signed type; in 64 bits ModelIndex receives -2147483649.
com::HRESULT TSCPI_DISPlayImpl::put_SPLit(std::int32_t value) {
  // In 64 bits: the client's least number minus 1 stays below the layouts.
  return RunMember(*this, [&] { SetDisplaySplit(SessionChannels(Context()), ModelIndex(std::int64_t{value} - 1)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_ENABle(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(WindowOf(Context()).GetDisplayUpdate()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_ENABle(std::int16_t value) {
  return RunMember(*this, [&] { WindowOf(Context()).SetDisplayUpdate(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_FSIGn(std::int16_t* value) {
  // One window answers for the rest: the put writes the same value to every window, and the get
  // asks the active channel's.
  return GetInto(*this, value, [&] { return BoolOut(GetActiveChannelView(SessionChannels(Context())).ShowFailSign()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_FSIGn(std::int16_t value) {
  return RunMember(*this, [&] { SetFailSignOfAllWindows(SessionChannels(Context()), BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_IMAGe(com::Bstr* value) {
  return GetText(*this, value, [&] { return SessionDisplay(Context()).GetColorModeText(); });
}
com::HRESULT TSCPI_DISPlayImpl::put_IMAGe(const com::Bstr& value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetColorModeText(BstrToUtf8(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_MAXimize(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(WindowOf(Context()).GetChannelMaximize()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_MAXimize(std::int16_t value) {
  return RunMember(*this, [&] { WindowOf(Context()).SetChannelMaximize(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::HIDE() {
  return RunMember(*this, [&] { WindowOf(Context()).HideDisplay(); });
}
com::HRESULT TSCPI_DISPlayImpl::SHOW() {
  return RunMember(*this, [&] { WindowOf(Context()).ShowDisplay(); });
}

com::HRESULT TSCPI_DISPlayImpl::get_GLABel(com::Bstr* value) {
  return GetText(*this, value, [&] { return SessionDisplay(Context()).GetGraticuleLabelText(); });
}
com::HRESULT TSCPI_DISPlayImpl::put_GLABel(const com::Bstr& value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetGraticuleLabelText(BstrToUtf8(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_FLABel(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(SessionDisplay(Context()).Settings().FrequencyLabel); });
}
com::HRESULT TSCPI_DISPlayImpl::put_FLABel(std::int16_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetShowFrequency(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_MTABle(std::int16_t* value) {
  // The marker table is kept with the marker settings, so this pair uses SessionMarkerSettings
  // rather than SessionDisplay.
  return GetInto(*this, value, [&] { return BoolOut(SessionMarkerSettings(Context()).MarkerTable()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_MTABle(std::int16_t value) {
  return RunMember(*this, [&] { SessionMarkerSettings(Context()).SetMarkerTable(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_BUTTons(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(SessionDisplay(Context()).SoftKeysVisible()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_BUTTons(std::int16_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetSoftKeysVisible(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_MENU(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(SessionDisplay(Context()).Settings().MainMenu); });
}
com::HRESULT TSCPI_DISPlayImpl::put_MENU(std::int16_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetShowMainMenu(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_TITLe(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(SessionDisplay(Context()).TitleBarVisible()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_TITLe(std::int16_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetTitleBarVisible(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_STATus(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(SessionDisplay(Context()).StatusBarVisible()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_STATus(std::int16_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetStatusBarVisible(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlayImpl::get_POSition(com::Variant* value) {
  return GetInto(*this, value, [&] { return display_objects::BoundsValue(WindowOf(Context()).GetMainWindowBounds()); });
}
com::HRESULT TSCPI_DISPlayImpl::put_POSition(const com::Variant& value) {
  return RunMember(*this, [&] {
    // Parsed before the window is touched, so a wrong count or a NaN leaves it where it was.
    const WindowBounds wanted = display_objects::BoundsArgument(value);
    // Placement keeps the window on its desktop, so a get after this put can return other numbers
    // than the client sent.
    PlaceMainWindow(WindowOf(Context()), wanted);
  });
}

}  // namespace orbel::automation
