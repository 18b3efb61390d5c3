/*
 * Lets an automation client read and set the screen colours and the font size and visibility of
 * named elements, and force a repaint. Each member hands its body to GetInto or RunMember and
 * returns their HRESULT; inside the body the session's display, or its channels for the repaint,
 * is looked up and asked. Colours change form on the way: ColorArgument turns a client's Variant
 * into a TColor before a setter runs, and ColorValue turns a stored TColor into an array of
 * doubles.
 */
#include "automation/display_color_objects.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "automation/display_session.h"
#include "automation/member_bodies.h"
#include "automation/variant_to_double_vector.h"
#include "display/color_values.h"
#include "platform/com/safe_array.h"

namespace orbel::automation {

// Named after the file: the unity batches join the files of the folder.
namespace display_color_objects {

// Automation truncates the components (12.9 is 12) where SCPI rounds; the count, the finite
// check and the clamp are the display's one rule.
TColor ColorArgument(const com::Variant& value) {
  std::vector<double> components;
  VariantToDoubleVector(value, components);
  // Truncation has to precede ColorOfComponents, which applies the range: -0.7 becomes zero and
  // 255.9 becomes 255. std::trunc passes NaN and infinity through unchanged, so the finite check
  // still catches them.
  for (double& c : components) c = std::trunc(c);
  return ColorOfComponents(components);
}

com::Variant ColorValue(TColor color) {
  const std::array<int, 3> c = ComponentsOf(color);
  // Red, green, blue, the order a put expects. The ints fit a double exactly, so a colour that was
  // read can be put back unchanged.
  const double values[] = {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
  return com::Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
}

// The node's trace colour, checked before any table is read: field 0 holds Tr - 1.
template <class Node>
int ColorIndexOf(const Node& node) {
  // Adding 1 restores the number the client wrote, which is what DisplayColorIndex checks: field
  // value 15 gives 16, the last accepted, and 16 gives 17, which is refused. The result then
  // subscripts TraceColor or MemColor.
  return DisplayColorIndex(node.Indices()[0] + 1);
}

}  // namespace display_color_objects

using display_color_objects::ColorArgument;
using display_color_objects::ColorIndexOf;
using display_color_objects::ColorValue;

com::HRESULT TSCPI_DISPlay_COLorImpl::get_BACK(com::Variant* value) {
  return GetInto(*this, value, [&] { return ColorValue(SessionDisplay(Context()).Settings().BkgndColor); });
}
com::HRESULT TSCPI_DISPlay_COLorImpl::put_BACK(const com::Variant& value) {
  return RunMember(*this, [&] {
    // Converted before the display is looked up, so a refused value leaves the body with no setter
    // called.
    const TColor color = ColorArgument(value);
    SessionDisplay(Context()).SetBackgroundColor(color);
  });
}
com::HRESULT TSCPI_DISPlay_COLorImpl::get_GRATicule(com::Variant* value) {
  return GetInto(*this, value, [&] { return ColorValue(SessionDisplay(Context()).Settings().GridColor); });
}
com::HRESULT TSCPI_DISPlay_COLorImpl::put_GRATicule(const com::Variant& value) {
  return RunMember(*this, [&] {
    const TColor color = ColorArgument(value);
    SessionDisplay(Context()).SetGridColor(color);
  });
}
com::HRESULT TSCPI_DISPlay_COLorImpl::RESet() {
  return RunMember(*this, [&] { SessionDisplay(Context()).ResetToDefaults(); });
}

com::HRESULT TSCPI_DISPlay_COLor_TRACeImpl::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [&] {
    const int index = ColorIndexOf(*this);
    return ColorValue(SessionDisplay(Context()).Settings().TraceColor[index]);
  });
}
com::HRESULT TSCPI_DISPlay_COLor_TRACeImpl::put_DATA(const com::Variant& value) {
  return RunMember(*this, [&] {
    // Trace number first, colour second: a put that is wrong in both reports 114, not 220. Both
    // come before the setter, so neither error changes a colour.
    const int index = ColorIndexOf(*this);
    const TColor color = ColorArgument(value);
    SessionDisplay(Context()).SetTraceColor(index, color);
  });
}
com::HRESULT TSCPI_DISPlay_COLor_TRACeImpl::get_MEMory(com::Variant* value) {
  return GetInto(*this, value, [&] {
    const int index = ColorIndexOf(*this);
    return ColorValue(SessionDisplay(Context()).Settings().MemColor[index]);
  });
}
com::HRESULT TSCPI_DISPlay_COLor_TRACeImpl::put_MEMory(const com::Variant& value) {
  return RunMember(*this, [&] {
    const int index = ColorIndexOf(*this);
    const TColor color = ColorArgument(value);
    SessionDisplay(Context()).SetMemColor(index, color);
  });
}

com::HRESULT TSCPI_DISPlay_FONTImpl::get_SIZE(const com::Bstr& token, std::int32_t* value) {
  return GetInto(*this, value, [&] { return SessionDisplay(Context()).GetElementFontSizeByToken(BstrToUtf8(token)); });
}
com::HRESULT TSCPI_DISPlay_FONTImpl::put_SIZE(const com::Bstr& token, std::int32_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetElementFontSizeByToken(BstrToUtf8(token), value); });
}

com::HRESULT TSCPI_DISPlay_PARTitionImpl::get_Visible(const com::Bstr& token, std::int16_t* value) {
  return GetInto(*this, value,
                 [&] { return BoolOut(SessionDisplay(Context()).GetElementVisibleByToken(BstrToUtf8(token))); });
}
com::HRESULT TSCPI_DISPlay_PARTitionImpl::put_Visible(const com::Bstr& token, std::int16_t value) {
  return RunMember(*this,
                   [&] { SessionDisplay(Context()).SetElementVisibleByToken(BstrToUtf8(token), BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlay_UPDateImpl::IMMediate() {
  // The repaint goes through the channels, so this member does not ask for the display settings.
  return RunMember(*this, [&] { RefreshWindowsInUseNow(SessionChannels(Context())); });
}

}  // namespace orbel::automation
