/*
 * Decides how each footer status tag looks and fetches the channel values that decision needs.
 * FooterTagState and FooterTagInterpolation read the two codes from the channel, and
 * FooterTagLookOf turns them into visibility, warning flag and text without touching the channel.
 * The caller passes in the tag's last text, since nothing is kept here between calls.
 */
#include "display/footer/footer_tags.h"

#include "model/channel/channel.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

constexpr int kStateAll = 0, kStateNone = 2, kStateIrrelevant = 4;

// The text of a correction tag by interpolation code: exact, interpolated, extrapolated.
std::string ByInterpolation(int code, const char* exact, const char* interpolated, const char* extrapolated,
                            const std::string& previous) {
  switch (code) {
    case 0: return exact;
    case 1: return interpolated;
    case 3: return extrapolated;
    default: return previous;
  }
}

}  // namespace

FooterTagLook FooterTagLookOf(FooterTag tag, int state, int interpolation, bool correctionOn,
                              const std::string& previousText) {
  FooterTagLook look;
  // Set before visibility is decided, so a hidden tag also carries the warning flag.
  look.warning = state != kStateAll;
  look.text = previousText;
  if (tag == FooterTag::Cor) {
    look.visible = state != kStateIrrelevant;
    // The correction tag stays visible in state 2, unlike the others: with the switch on it reads
    // "---" with a warning, with it off "Off".
    if (state == kStateNone) look.text = correctionOn ? "---" : "Off";
    else if (look.visible) look.text = ByInterpolation(interpolation, "Cor", "C?", "C!", previousText);
    return look;
  }
  look.visible = state != kStateIrrelevant && state != kStateNone;
  // A hidden tag returns the previous text unchanged.
  if (!look.visible) return look;
  switch (tag) {
    case FooterTag::RcvCor: look.text = ByInterpolation(interpolation, "RC", "RC?", "RC!", previousText); break;
    case FooterTag::PwrCor: look.text = ByInterpolation(interpolation, "PC", "PC?", "PC!", previousText); break;
    case FooterTag::PExt: look.text = "Pxt"; break;
    default: look.text = "Sim"; break;
  }
  return look;
}

int FooterTagState(const TChannel& channel, FooterTag tag) {
  switch (tag) {
    case FooterTag::Cor: return channel.GetCorrectionState();
    case FooterTag::RcvCor: return channel.GetRcvCorrectionState();
    case FooterTag::PwrCor: return channel.GetPowerCorrectionState();
    case FooterTag::PExt: return channel.GetPortExtensionState();
    default: return channel.GetSimulatorState();
  }
}

int FooterTagInterpolation(const TChannel& channel, FooterTag tag) {
  switch (tag) {
    case FooterTag::Cor: return channel.GetCorrectionInterpolation();
    case FooterTag::RcvCor: return channel.GetRcvCorrectionInterpolation();
    case FooterTag::PwrCor: return channel.GetPowerCorrectionInterpolation();
    // Port extension and simulator have fixed texts, so their code is not used.
    default: return 0;
  }
}

}  // namespace orbel
