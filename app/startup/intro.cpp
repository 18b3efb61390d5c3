/*
 * Prepares the start-up splash's picture, position and texts, and times its closing. TIntro arms a
 * timer when it is made, and CloseSoon can replace it with a shorter one. Either way the timer
 * ends in Close, which runs the owner's callback.
 */
#include "app/startup/intro.h"

#include <filesystem>

#include "display/display_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "link/device.h"

namespace orbel {

std::string SaveIntroLogo() {
  const std::filesystem::path file = std::filesystem::path(GetDataFolder(DataFolder::System, true)) / kIntroLogoFile;
  if (!TResourceFile(kIntroLogoResource).SaveToFile(file.string())) return {};
  // With an error code the check reports a failure as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

IntroCentre IntroCentreOnScreen(int screenWidth, int screenHeight) {
  const TFastIni store(TDisplayProperties::InterfaceFilePath(false));
  // Each key falls back on its own: without both, a 1920 by 1080 screen gives 960 and 539.
  return {store.ReadInteger("Main Window", "X", screenWidth / 2),
          store.ReadInteger("Main Window", "Y", screenHeight / 2 - 1)};
}

IntroTexts MakeIntroTexts(const std::string& modelName) {
  return {modelName + " " + TranslateText("Network Analyzer"),
          TranslateText("Software Version") + " " + TDevice::GetSoftwareVersion()};
}

TIntro::TIntro(platform::EventLoop& loop, bool hideMainWindow, bool hasLogo, std::function<void()> onClose)
    : loop_(loop), onClose_(std::move(onClose)), shown_(!hideMainWindow && hasLogo) {
  Arm(shown_ ? kIntroShowTime : kIntroCloseSoon);
}

// The timer's callback captures this, so it must not fire after destruction.
TIntro::~TIntro() { loop_.stopTimer(timer_); }

void TIntro::Arm(std::chrono::milliseconds delay) {
  // Stopping the old timer first keeps a single one pending.
  loop_.stopTimer(timer_);
  timer_ = loop_.startTimer(delay, [this] { Close(); });
}

void TIntro::CloseSoon() {
  if (!closed_) Arm(kIntroCloseSoon);
}

void TIntro::Close() {
  if (closed_) return;
  // Set before the callback, so that a CloseSoon called from within it arms nothing.
  closed_ = true;
  shown_ = false;
  if (onClose_) onClose_();
}

}  // namespace orbel
