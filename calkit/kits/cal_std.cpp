/*
 * Changes the fields of a standard and tells its listener about real changes. The setters go
 * through Store, which drops an equal value and calls Notify after the write, so OnChange sees the
 * new state. Assign bypasses that path and copies silently, leaving any report to its caller. The
 * token functions translate between stored kind codes and command text through one table, whose
 * order must match the codes.
 */
#include "calkit/kits/cal_std.h"

#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/ascii_case.h"

#include <algorithm>
#include <array>

namespace orbel {

namespace {
// The kind tokens of the remote commands, in the order they are tried (index = kind code).
constexpr std::array<std::string_view, 8> kTypeTokens = {"OPEN", "SHOR", "LOAD", "THRU",
                                                        "UTHR", "SLID", "DATA", "NONE"};
}  // namespace

TCalStd::TCalStd(TObject* owner) : TFObject(owner), Label(TranslateText("No Name")) {}

// Copies field by field so that OnChange and the owner stay those of the target. A new field needs
// its own line here, or pasted standards lose it.
void TCalStd::Assign(const TCalStd& source) {
  if (&source == this) return;
  Label = source.Label;
  No = source.No;
  StdType = source.StdType;
  StdMedia = source.StdMedia;
  HWRatio = source.HWRatio;
  Fmin = source.Fmin;
  Fmax = source.Fmax;
  C0 = source.C0;
  C1 = source.C1;
  C2 = source.C2;
  C3 = source.C3;
  L0 = source.L0;
  L1 = source.L1;
  L2 = source.L2;
  L3 = source.L3;
  OffsetDelay = source.OffsetDelay;
  OffsetZ0 = source.OffsetZ0;
  OffsetLoss = source.OffsetLoss;
  ArbImpedance = source.ArbImpedance;
  DataFreq = source.DataFreq;
  DataS11 = source.DataS11;
  DataS21 = source.DataS21;
  DataS12 = source.DataS12;
  DataS22 = source.DataS22;
  ReversePorts = source.ReversePorts;
  ViewFormat = source.ViewFormat;
}

std::string TCalStd::GetTypeToken() const {
  // The lower bound matters: a new standard has kind -1, which must not index the table.
  if (StdType >= 0 && StdType < static_cast<std::int32_t>(kTypeTokens.size()))
    return std::string(kTypeTokens[static_cast<std::size_t>(StdType)]);
  return "NONE";
}

// Only the beginning has to match, so "short" and "SHOR" both give 1, while "SHO" is too short and
// raises the error.
std::int32_t TCalStd::TypeOfToken(std::string_view text) {
  for (std::size_t kind = 0; kind < kTypeTokens.size(); ++kind) {
    const std::string_view token = kTypeTokens[kind];
    if (text.size() >= token.size() && SameTextAscii(text.substr(0, token.size()), token))
      return static_cast<std::int32_t>(kind);
  }
  throw InvalidStandardTypeSpecifier();
}

void TCalStd::SetTypeByToken(std::string_view text) { SetStdType(TypeOfToken(text)); }

void TCalStd::Notify() {
  if (OnChange) OnChange(*this);
}

// A NaN is never equal to itself, so storing one fires every time.
template <class T>
void TCalStd::Store(T& field, const T& value) {
  if (field == value) return;  // reals compared exactly: a last-bit change counts
  field = value;
  Notify();
}

void TCalStd::SetLabel(const std::string& value) { Store(Label, value); }
// A new standard holds 0, outside this range, until a number is set.
void TCalStd::SetNo(std::int32_t value) { Store(No, std::clamp<std::int32_t>(value, 1, 99)); }
void TCalStd::SetStdType(std::int32_t value) { Store(StdType, value); }
void TCalStd::SetStdMedia(std::int32_t value) { Store(StdMedia, value); }
void TCalStd::SetViewFormat(std::int32_t value) { Store(ViewFormat, value); }
void TCalStd::SetHWRatio(double value) { Store(HWRatio, value); }
void TCalStd::SetFmin(double value) { Store(Fmin, value); }
void TCalStd::SetFmax(double value) { Store(Fmax, value); }
void TCalStd::SetC0(double value) { Store(C0, value); }
void TCalStd::SetC1(double value) { Store(C1, value); }
void TCalStd::SetC2(double value) { Store(C2, value); }
void TCalStd::SetC3(double value) { Store(C3, value); }
void TCalStd::SetL0(double value) { Store(L0, value); }
void TCalStd::SetL1(double value) { Store(L1, value); }
void TCalStd::SetL2(double value) { Store(L2, value); }
void TCalStd::SetL3(double value) { Store(L3, value); }
void TCalStd::SetOffsetDelay(double value) { Store(OffsetDelay, value); }
void TCalStd::SetOffsetZ0(double value) { Store(OffsetZ0, std::clamp(value, kOffsetZ0Min, kOffsetZ0Max)); }
void TCalStd::SetOffsetLoss(double value) { Store(OffsetLoss, value); }
void TCalStd::SetArbImpedance(double value) { Store(ArbImpedance, value); }
// The reversed S11 is read from DataS22, which a one-port table leaves empty.
void TCalStd::SetReversePorts(bool value) { Store(ReversePorts, value && !DataS22.empty()); }

}  // namespace orbel
