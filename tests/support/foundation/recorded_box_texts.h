#pragma once
// The message boxes' texts and captions as they are shown, each answered OK (Yes) but the text
// to refuse, answered Cancel (No); installed for the object's life.
#include <string>
#include <vector>

#include "foundation/alerts/message_boxes.h"

namespace orbel::test {

class RecordedBoxTexts final : public MessageBoxPresenter {
public:
  RecordedBoxTexts() { SetMessageBoxPresenter(this); }
  ~RecordedBoxTexts() override { SetMessageBoxPresenter(nullptr); }
  RecordedBoxTexts(const RecordedBoxTexts&) = delete;
  RecordedBoxTexts& operator=(const RecordedBoxTexts&) = delete;
  int Show(const std::string& text, const std::string& caption, int flags) override {
    shown.push_back(text);
    captions.push_back(caption);
    const bool yesNo = (flags & 0xF) == MB_YESNO;
    if (text == refuse) return yesNo ? IDNO : IDCANCEL;
    return yesNo ? IDYES : IDOK;
  }
  std::vector<std::string> shown, captions;
  std::string refuse;
};

}  // namespace orbel::test
