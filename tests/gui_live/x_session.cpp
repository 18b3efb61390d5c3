/*
 * Runs an X server of its own, with a window manager if asked, and acts on it as a client: it
 * reads pixels, looks up windows by class and sends input through XTEST. The constructor goes from
 * server to display number, connection, extension check and window manager; a step that fails
 * leaves its reason in failure_ and display_ null. A null display_ is what the queries take as no
 * session, and they answer with an empty result. No window id is kept between calls: each lookup
 * walks the window tree afresh.
 */
#include "gui_live/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <functional>

namespace orbel::live {
namespace {

using namespace std::chrono_literals;

// Reads the display number the server writes once it accepts connections.
std::optional<int> ReadDisplayNumber(int fd, std::chrono::milliseconds limit) {
  // The number may arrive in pieces, so text is gathered until the newline. Polling in slices of
  // 100 ms lets the loop look at its deadline again while the server is silent.
  std::string text;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read of 0 means that no process holds the write end any more, as when the server has
    // exited. This works only because the constructor closes its own copy before it calls here;
    // otherwise a dead server would cost the whole limit.
    if (n <= 0) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.find('\n') != std::string::npos) break;
  }
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
  // stoi stops at the newline: "99" and a line end give 99.
  return std::stoi(text);
}

// Whether a window manager has announced itself on the root window.
bool WindowManagerRunning(::Display* d) {
  // True asks for the atom only if it exists already. Until some client has created the name there
  // is nothing to look up, so the answer is no.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in units of 32 bits, so 1 reads a single window id. Xlib allocates the
  // data, which is freed whether or not it has the expected type.
  const int rc = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                    &after, &data);
  const bool found = rc == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

// Either half of the class hint may match, name or class, and the comparison is exact, including
// case. Both strings belong to the caller of XGetClassHint and are freed after the comparison.
bool HasClass(::Display* d, Window w, const std::string& windowClass) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  const bool match = (hint.res_class && windowClass == hint.res_class) || (hint.res_name && windowClass == hint.res_name);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

// Every window below root to a small depth (a window manager's frames hold the clients),
// topmost first at each level.
void Walk(::Display* d, Window w, int depth, const std::function<void(Window)>& visit) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // A window that has gone since its parent was read makes the query fail; its branch is then
  // skipped and the walk continues with the others.
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
  // The server lists children from bottom to top, so counting down gives the topmost first. A
  // window is visited before its own children, and a depth of 1 visits the direct children only.
  for (unsigned i = count; i-- > 0;) {
    visit(children[i]);
    if (depth > 1) Walk(d, children[i], depth - 1, visit);
  }
  if (children) XFree(children);
}

struct Found {
  Window window = 0;
  ScreenRect rect;
};

// A window's own x and y are relative to its parent, which may be a frame, so its origin is
// translated to the root to get screen coordinates. The attributes also go back to the caller, who
// needs override_redirect from them.
std::optional<ScreenRect> OnScreen(::Display* d, Window w, XWindowAttributes& a) {
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return ScreenRect{x, y, a.width, a.height};
}

// A program can own several windows of one class, and the largest is taken as its main one.
// Windows with override_redirect, such as menus, are passed over. Of equal areas the first visited
// stays, and the products are formed in long long so that they cannot overflow an int.
Found FindLargest(::Display* d, const std::string& windowClass) {
  Found best;
  Walk(d, DefaultRootWindow(d), 3, [&](Window w) {
    XWindowAttributes a{};
    const std::optional<ScreenRect> r = OnScreen(d, w, a);
    if (!r || a.override_redirect || !HasClass(d, w, windowClass)) return;
    if (1LL * r->width * r->height > 1LL * best.rect.width * best.rect.height) best = {w, *r};
  });
  return best;
}

// Windows come and go while the test looks at them (a menu closing between a query of the
// tree and a read of its properties): such a request fails, and the look goes on.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession(const Options& options) : options_(options) {
  // The handler holds for the whole process, not for one connection. Xlib's default one ends the
  // process on the first failed request.
  XSetErrorHandler(IgnoreXError);
  int pipeFds[2];
  // Close-on-exec keeps the read end out of the server; the write end gets through by keepFd.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    failure_ = "no pipe";
    return;
  }
  const std::string log = options.logFolder.empty() ? "" : options.logFolder + "/xvfb.log";
  LiveProcess::Options o;
  o.log = log;
  o.keepFd = pipeFds[1];
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  // -displayfd: the server takes a free display number itself and writes it once it listens.
  server_ = LiveProcess("/usr/bin/Xvfb",
                        {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                         "-noreset"},
                        o);
  ::close(pipeFds[1]);
  // Bounds for a server and a window manager starting on two loaded cores.
  const std::optional<int> number = server_.Started() ? ReadDisplayNumber(pipeFds[0], 30s) : std::nullopt;
  ::close(pipeFds[0]);
  if (!number) {
    failure_ = server_.Started() ? "Xvfb announced no display (see " + log + ")" : "Xvfb could not be started";
    return;
  }
  name_ = ":" + std::to_string(*number);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) {
    failure_ = "cannot connect to " + name_;
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  // Input depends on this extension. From here on a failure must also close the connection and
  // reset display_, because the methods judge by that pointer and not by failure_.
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    failure_ = "the server has no XTEST extension";
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  if (!options.windowManager) return;
  LiveProcess::Options wm;
  wm.env = ProgramEnvironment();
  wm.log = options.logFolder.empty() ? "" : options.logFolder + "/openbox.log";
  windowManager_ = LiveProcess("/usr/bin/openbox", {"openbox", "--sm-disable"}, wm);
  // A started process is not yet a working window manager, so the wait lasts until it has
  // announced itself on the root window.
  if (!windowManager_.Started() || !WaitUntil([&] { return WindowManagerRunning(display_); }, 30s)) {
    failure_ = "the window manager did not start";
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

// The window manager is a client of the server and is stopped before it. After KillServer the
// pointer is null and both Stop calls return at once.
XSession::~XSession() {
  if (display_) XCloseDisplay(display_);
  windowManager_.Stop();
  server_.Stop();
}

ScreenRect XSession::Screen() const {
  if (!display_) return {};
  return {0, 0, DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

std::vector<std::pair<std::string, std::string>> XSession::ProgramEnvironment() const {
  // A path that is no socket: the connection is refused at once.
  std::vector<std::pair<std::string, std::string>> env{{"DISPLAY", name_},
                                                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null"}};
  if (const char* supp = ORBEL_LIVE_LSAN_SUPPRESSIONS; *supp)
    env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + supp + ":print_suppressions=0");
  return env;
}

ScreenImage XSession::Capture(ScreenRect part) const {
  if (!display_) return {};
  const ScreenRect screen = Screen();
  // An empty part stands for the whole screen. The limits that follow matter because XGetImage
  // fails for a rectangle that reaches outside the root window.
  if (part.Empty()) part = screen;
  part.x = std::max(part.x, 0);
  part.y = std::max(part.y, 0);
  part.width = std::min(part.Right(), screen.width) - part.x;
  part.height = std::min(part.Bottom(), screen.height) - part.y;
  // A part that begins right of the screen or below it has a width or height of zero or less by
  // now.
  if (part.Empty()) return {};
  // The root window's image holds what every window shows on it.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), part.x, part.y, static_cast<unsigned>(part.width),
                            static_cast<unsigned>(part.height), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
  // Xvfb's 24-bit screens hold 32-bit pixels in this host's order: read straight from the rows
  // (a look is taken many times a second while a wait polls); any other layout pixel by pixel.
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                      image->blue_mask == 0xFF &&
                      image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  for (int y = 0; y < part.height; ++y) {
    if (direct) {
      // Rows may be padded, so the step from one to the next is bytes_per_line and not four times
      // the width.
      const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = 0; x < part.width; ++x) {
        std::uint32_t p = 0;
        // Copying the bytes needs no alignment of the row. The mask then drops the unused top
        // byte, so that equal colours compare equal as numbers.
        std::memcpy(&p, row + 4 * x, 4);
        pixels.push_back(p & 0xFFFFFFu);
      }
      continue;
    }
    for (int x = 0; x < part.width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
  }
  XDestroyImage(image);
  return {part, std::move(pixels)};
}

std::optional<ScreenRect> XSession::FindWindow(const std::string& windowClass) const {
  if (!display_) return std::nullopt;
  // Sends what is still queued and waits until the server has handled it, so the lookup sees the
  // effect of earlier requests.
  XSync(display_, False);
  const Found f = FindLargest(display_, windowClass);
  if (!f.window) return std::nullopt;
  return f.rect;
}

std::optional<ScreenRect> XSession::FindTitled(const std::string& windowClass, const std::string& title) const {
  if (!display_) return std::nullopt;
  XSync(display_, False);
  std::optional<ScreenRect> found;
  Walk(display_, DefaultRootWindow(display_), 3, [&](Window w) {
    XWindowAttributes a{};
    const std::optional<ScreenRect> r = OnScreen(display_, w, a);
    // Walk cannot be stopped early, so the test of found makes the later visits do nothing and
    // keeps the first match.
    if (found || !r || a.override_redirect || !HasClass(display_, w, windowClass)) return;
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      if (title == name) found = r;
      XFree(name);
    }
  });
  return found;
}

std::vector<ScreenRect> XSession::FindPopups(const std::string& windowClass) const {
  std::vector<ScreenRect> out;
  if (!display_) return out;
  XSync(display_, False);
  // A window manager puts no frame around windows with override_redirect, so a program's popups
  // lie directly below the root and depth 1 reaches them. Those of 8 pixels or less in either
  // direction are left out.
  Walk(display_, DefaultRootWindow(display_), 1, [&](Window w) {
    XWindowAttributes a{};
    const std::optional<ScreenRect> r = OnScreen(display_, w, a);
    if (r && a.override_redirect && r->width > 8 && r->height > 8 && HasClass(display_, w, windowClass)) out.push_back(*r);
  });
  return out;
}

bool XSession::HasFocus(const std::string& windowClass) const {
  if (!display_) return false;
  XSync(display_, False);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // The focus may lie on a child of the program's window: up to the root.
  const Window root = DefaultRootWindow(display_);
  // None and PointerRoot are special values and no windows, so there is nothing to climb from.
  // Each round moves to the parent; after eight levels the search gives up, which bounds the
  // number of round trips.
  for (int depth = 0; focus != None && focus != PointerRoot && focus != root && depth < 8; ++depth) {
    if (HasClass(display_, focus, windowClass)) return true;
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, focus, &rootReturn, &parent, &children, &count)) return false;
    if (children) XFree(children);
    focus = parent;
  }
  return false;
}

void XSession::Flush() const {
  if (display_) XSync(display_, False);
}

void XSession::Click(int x, int y, int button) {
  if (!display_) return;
  // Screen -1 means the one the pointer is on. The motion goes first, so that the button is
  // pressed at the new position.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  Flush();
}

// Modifiers go down in the given order and come up in reverse: for ctrl and shift with t, the
// order is ctrl, shift, t down, then t, shift, ctrl up. A modifier left down would change every
// later key. display_ is not tested here; Type and Key do that before they call.
void XSession::Press(unsigned keycode, const std::vector<unsigned>& modifiers) {
  for (unsigned m : modifiers) XTestFakeKeyEvent(display_, m, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) XTestFakeKeyEvent(display_, *m, False, CurrentTime);
  Flush();
}

void XSession::Type(const std::string& text) {
  if (!display_) return;
  for (char c : text) {
    // Letters and digits are their own keysym names, while the dot and the minus have words. A
    // capital is sent as the small letter's key with shift held: "A" becomes Shift_L and a.
    const std::string name = c == '.' ? "period" : c == '-' ? "minus" : std::string(1, static_cast<char>(std::tolower(c)));
    const KeySym sym = XStringToKeysym(name.c_str());
    // A character that is no keysym name, such as a space, is left out and the rest is still
    // typed.
    if (sym == NoSymbol) continue;
    std::vector<unsigned> shift;
    if (std::isupper(static_cast<unsigned char>(c))) shift.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    Press(XKeysymToKeycode(display_, sym), shift);
  }
}

void XSession::Key(const std::string& keys) {
  if (!display_) return;
  std::vector<unsigned> modifiers;
  std::string rest = keys;
  // Takes one modifier off the front in each round: "ctrl+shift+F5" leaves "shift+F5", then "F5",
  // which has no plus and ends the loop. An unknown modifier is dropped and the key is pressed
  // without it.
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    const std::string m = rest.substr(0, plus);
    rest = rest.substr(plus + 1);
    const KeySym ms = m == "alt" ? XK_Alt_L : m == "ctrl" ? XK_Control_L : m == "shift" ? XK_Shift_L : NoSymbol;
    if (ms != NoSymbol) modifiers.push_back(XKeysymToKeycode(display_, ms));
  }
  const KeySym sym = XStringToKeysym(rest.c_str());
  if (sym != NoSymbol) Press(XKeysymToKeycode(display_, sym), modifiers);
}

bool XSession::ResizeWindow(const std::string& windowClass, int width, int height) {
  if (!display_) return false;
  const Found f = FindLargest(display_, windowClass);
  if (!f.window) return false;
  // This is only a request, and a running window manager may grant another size. True means that a
  // window was found and the request sent, so a caller has to wait for the new size to show.
  XResizeWindow(display_, f.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display_);
  return true;
}

void XSession::KillServer() {
  // The connection goes first, so that nothing of this client waits on a dead server.
  if (display_) XCloseDisplay(display_);
  // With the pointer null, later queries answer empty and the destructor does not close the
  // connection a second time.
  display_ = nullptr;
  windowManager_.Stop();
  server_.Stop();
}

}  // namespace orbel::live
