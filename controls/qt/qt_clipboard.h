#pragma once
// The window system's clipboard as plain text (UTF-8).
#include "controls/text_clipboard.h"

namespace orbel {

class TQtClipboard : public TTextClipboard {
public:
  std::optional<std::string> GetText() const override;
  void SetText(const std::string& text) override;
};

}  // namespace orbel
