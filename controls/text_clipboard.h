#pragma once
// The system clipboard as the controls use it: plain text in, plain text out. The program
// installs one over the window system's clipboard; tests use the in-memory one.
#include <optional>
#include <string>

namespace orbel {

class TTextClipboard {
public:
  virtual ~TTextClipboard() = default;
  // The clipboard's text, nothing when it holds no text.
  virtual std::optional<std::string> GetText() const = 0;
  // Replaces the clipboard's content with a text.
  virtual void SetText(const std::string& text) = 0;
};

class TMemoryClipboard : public TTextClipboard {
public:
  std::optional<std::string> GetText() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }
  void Clear() { text_.reset(); }

private:
  std::optional<std::string> text_;
};

}  // namespace orbel
