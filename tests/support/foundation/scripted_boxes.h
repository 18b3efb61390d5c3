#pragma once
// The message boxes answered by their text (OK, Yes unless the text is the one refused: then
// Cancel, No) and recorded as shown; installed for the object's life.
#include <string>
#include <vector>

#include "foundation/alerts/message_boxes.h"

namespace orbel::test {

class ScriptedBoxes final : public MessageBoxPresenter {
public:
  ScriptedBoxes() { SetMessageBoxPresenter(this); }
  ~ScriptedBoxes() override { SetMessageBoxPresenter(nullptr); }
  ScriptedBoxes(const ScriptedBoxes&) = delete;
  ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;
  int Show(const std::string& text, const std::string&, int flags) override {
    shown.push_back(text);
    if (refuse == text) return (flags & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
    return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  std::string refuse;
  std::vector<std::string> shown;
};

}  // namespace orbel::test
