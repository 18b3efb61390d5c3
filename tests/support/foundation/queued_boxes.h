#pragma once
// Message boxes that answer the queued buttons, then each box's default, and keep what they
// showed. Not installed: the test installs it or gives it to the program's front end.
#include <deque>
#include <string>
#include <vector>

#include "foundation/alerts/message_boxes.h"

namespace orbel::test {

struct QueuedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    captions.push_back(caption);
    texts.push_back(text);
    if (answers.empty()) return DefaultMessageBoxButton(flags);
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  std::vector<std::string> captions, texts;
};

}  // namespace orbel::test
