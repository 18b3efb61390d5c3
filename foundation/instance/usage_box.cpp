/*
 * Builds the command-line help as one string and, on request, prints it and ends the process.
 */
#include "foundation/instance/usage_box.h"

#include <cstdio>
#include <cstdlib>

namespace orbel {

std::string UsageText() {
  return "Usage:\n"
         "Orbel <resource> [optional parameters]\n"
         "\n"
         "Parameters:\n"
         "/?\t\t\tPrints this help\n"
         "/simulate:<on|off>\t\tTurns on or off simulation [off]\n"
         "/visible:<on|off>\t\tShows or hides GUI [on]\n"
         "/SocketServer:<on|off>\tEnables or disables socket server\n"
         "/SocketPort:<num>\t\tAssigns socket server port [5025]\n"
         "/HislipServer:<on|off>\tEnables or disables HiSLIP server\n"
         "/HislipPort:<num>\t\tAssigns HiSLIP server port [4880]\n"
         "\n"
         "Example:\n"
         "Orbel PXI1Slot5";
}

void ShowUsageBox() {
  std::fputs(UsageText().c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  // exit runs the atexit handlers and static destructors but doesn't unwind the stack, so objects
  // local to the callers aren't destroyed.
  std::exit(0);
}

}  // namespace orbel
