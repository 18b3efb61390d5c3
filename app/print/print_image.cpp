/*
 * Keeps the process's one painter pointer and passes printed files to xdg-open, or names them on
 * stderr when no installed painter has a display or the program fails to start.
 */
#include "app/print/print_image.h"

#include <cstdio>
#include <vector>

#include "platform/ipc/process.h"

namespace orbel {
namespace {
PrintImagePainter*& Painter() {
  static PrintImagePainter* painter = nullptr;
  // Returned by reference, so installing assigns straight into the static; it stays null until the
  // first install.
  return painter;
}

// The openers started so far: each is reaped once it has ended, never waited for.
std::vector<platform::ChildProcess>& PrintOpeners() {
  static std::vector<platform::ChildProcess> openers;
  return openers;
}
}  // namespace

void InstallPrintImagePainter(PrintImagePainter* painter) { Painter() = painter; }
PrintImagePainter* InstalledPrintImagePainter() { return Painter(); }

void OpenPrintedFile(const std::string& path) {
  std::vector<platform::ChildProcess>& openers = PrintOpeners();
  // Swept here because the list grows only in this function; an opener that has ended stays listed
  // until the next call.
  std::erase_if(openers, [](platform::ChildProcess& p) { return !p.running(); });
  const PrintImagePainter* painter = InstalledPrintImagePainter();
  if (painter && painter->HasDisplay()) {
    if (auto opener = platform::ChildProcess::spawn("xdg-open", {"xdg-open", path}, true)) {
      openers.push_back(*opener);
      return;
    }
    std::fprintf(stderr, "orbel: xdg-open did not start; the print is in %s\n", path.c_str());
    return;
  }
  std::fprintf(stderr, "orbel: no display; the print is in %s\n", path.c_str());
}

}  // namespace orbel
