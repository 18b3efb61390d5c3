#pragma once
// A display of the live test's own: an X server (Xvfb) on a display number it chose itself,
// optionally a window manager on it, and a client connection that reads the server's pixels,
// finds the program's windows and sends input through the XTEST extension, as a user's
// devices would.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui_live/live_process.h"
#include "gui_live/screen_image.h"

struct _XDisplay;  // Xlib's display, kept out of the tests' headers

namespace orbel::live {

class XSession {
public:
  struct Options {
    int width = 1920, height = 1200;
    bool windowManager = true;
    std::string logFolder;  // the server's and the window manager's logs
  };

  // Starts the server (and the window manager) and connects; Ready() tells whether it worked,
  // Failure() why not.
  explicit XSession(const Options& options);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ready() const { return display_ != nullptr; }
  const std::string& Failure() const { return failure_; }
  // ":N", for the DISPLAY of the programs started on it.
  const std::string& Name() const { return name_; }
  ScreenRect Screen() const;
  // What a program started on this display gets in its environment: the display; a session
  // bus address where no bus listens, else D-Bus (Qt's accessibility bridge and menu-bar probe
  // reach for the bus) launches a bus through the X server, or leaks when it cannot; and the
  // leak check's suppressions of the system's libraries (lsan.supp), when it has them.
  std::vector<std::pair<std::string, std::string>> ProgramEnvironment() const;

  // The pixels the server shows in `part` (the whole screen when empty).
  ScreenImage Capture(ScreenRect part = {}) const;

  // A top-level window of a program of this WM_CLASS: the largest viewable one, in screen
  // coordinates (its client area, without the window manager's frame).
  std::optional<ScreenRect> FindWindow(const std::string& windowClass) const;
  // A viewable top-level window of that class with this title (a dialog).
  std::optional<ScreenRect> FindTitled(const std::string& windowClass, const std::string& title) const;
  // The viewable override-redirect windows of that class (menus, popups), topmost first.
  std::vector<ScreenRect> FindPopups(const std::string& windowClass) const;

  // Whether the keyboard focus is in a window of that class (where typed keys go).
  bool HasFocus(const std::string& windowClass) const;

  void Click(int x, int y, int button = 1);
  // Types the text's characters (digits, letters, '.', '-') as key presses.
  void Type(const std::string& text);
  // One key by its X keysym name ("Return", "Escape", "Down"), with modifiers before it
  // ("alt+y", "shift+Tab").
  void Key(const std::string& keysym);
  // Resizes a window of that class directly (what a window manager would do for the user).
  bool ResizeWindow(const std::string& windowClass, int width, int height);

  // Ends the X server while its clients run.
  void KillServer();

private:
  void Flush() const;
  void Press(unsigned keycode, const std::vector<unsigned>& modifiers);

  Options options_;
  std::string name_, failure_;
  LiveProcess server_, windowManager_;
  ::_XDisplay* display_ = nullptr;
};

}  // namespace orbel::live
