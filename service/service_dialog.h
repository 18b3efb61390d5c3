#pragma once
// The service object's progress dialog as logic: its caption, the message line (lbMessage) and
// how it ended. Every service procedure runs inside it; the measuring steps stop as soon as it
// has a result (the user's Cancel, or a procedure body closing it with OK).
#include <optional>
#include <string>

#include "foundation/alerts/modal_result.h"

namespace orbel {

class TServiceDialog {
public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  // lbMessage.
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }

  // Empty while the dialog is open.
  const std::optional<ModalResult>& Result() const { return result_; }
  bool Closed() const { return result_.has_value(); }
  // The first result stays: a body's OK after the user's Cancel does not turn it into OK.
  void Close(ModalResult result) {
    if (!result_) result_ = result;
  }
  // Opened again for the next procedure.
  void Open() { result_.reset(); }

private:
  std::string caption_;
  std::string message_;
  std::optional<ModalResult> result_;
};

}  // namespace orbel
