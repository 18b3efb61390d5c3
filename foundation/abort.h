#pragma once
// The program's one exception for failures that reach the user or a remote client.
// The help context carries the number of a SCPI error without its sign (221 "Invalid port
// index", 240 "Analyzer not ready", ...); 0 means no SCPI number. The SCPI executor turns it
// into an error-queue entry, the automation layer into an HRESULT, the GUI into a message box.
#include <stdexcept>
#include <string>

namespace orbel {

class EAbort : public std::runtime_error {
public:
  explicit EAbort(const std::string& message, int helpContext = 0)
      : std::runtime_error(message), helpContext_(helpContext) {}
  int HelpContext() const noexcept { return helpContext_; }

private:
  int helpContext_;
};

// Raised by message-pumping waits once the program is closing; unwinds long procedures.
inline constexpr const char* kFinalizedMessage = "Finalized";

}  // namespace orbel
