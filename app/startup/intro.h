#pragma once
// The start-up splash's life: it closes 12 s after it was made, at once (10 ms) when the main
// window stays hidden or there is no logo, and soon after the instrument is ready.
#include <chrono>
#include <functional>
#include <string>

#include "platform/event_loop.h"

namespace orbel {

inline constexpr std::chrono::milliseconds kIntroShowTime{12000};
inline constexpr std::chrono::milliseconds kIntroCloseSoon{10};

inline constexpr const char* kIntroLogoResource = "LogoZEL";
inline constexpr const char* kIntroLogoFile = "Logo.png";

// Writes the logo picture to "Logo.png" in the System folder (made when missing) and returns the
// file's path; empty when there is no picture or it could not be written (the splash then
// does not show).
std::string SaveIntroLogo();

// The splash's two lines under the picture.
struct IntroTexts {
  std::string model;    // lbModel: the model name and "Network Analyzer"
  std::string version;  // lbVersion: "Software Version" and the program's version
};
IntroTexts MakeIntroTexts(const std::string& modelName);

// Where the splash's centre goes: where the main window will be, keys "X" and "Y" of section
// "Main Window" of "Interface.dat"; without them the middle of the screen (one pixel higher).
struct IntroCentre {
  int x = 0, y = 0;
};
IntroCentre IntroCentreOnScreen(int screenWidth, int screenHeight);

class TIntro {
public:
  // `onClose` hides and frees the splash's window; it runs once.
  TIntro(platform::EventLoop& loop, bool hideMainWindow, bool hasLogo, std::function<void()> onClose);
  ~TIntro();
  TIntro(const TIntro&) = delete;
  TIntro& operator=(const TIntro&) = delete;

  // Whether the splash shows at all.
  bool Shown() const { return shown_; }
  bool Closed() const { return closed_; }
  // The instrument is ready (or a question is about to be asked): close at the next tick.
  void CloseSoon();

private:
  void Arm(std::chrono::milliseconds delay);
  void Close();

  platform::EventLoop& loop_;
  std::function<void()> onClose_;
  platform::TimerId timer_ = 0;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace orbel
