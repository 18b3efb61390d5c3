#pragma once
// The message boxes' texts as they are shown, each answered OK; installed for the object's life.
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
  int Show(const std::string& text, const std::string&, int) override {
    shown.push_back(text);
    return IDOK;
  }
  std::vector<std::string> shown;
};

}  // namespace orbel::test
