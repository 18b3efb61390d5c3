#pragma once
// The text of a one-line edit box with its caret and selection, and the box's own handling
// of typed characters and caret keys. Positions count characters (code points).
#include <string>
#include <string_view>

namespace orbel {

class TLineText {
public:
  std::string Text() const;
  const std::u32string& Chars() const { return chars_; }
  int Length() const { return static_cast<int>(chars_.size()); }

  // Replaces the text (not limited by MaxLength, as a program may) and puts the caret at
  // its start.
  void SetText(std::string_view utf8);
  void SetChars(std::u32string chars);

  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  // Clamped to the text.
  void SetSelection(int start, int length);
  void SelectAll() { SetSelection(0, Length()); }
  void CaretToEnd() { SetSelection(Length(), 0); }

  // 0: no limit. Typing and inserting stop at the limit.
  void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
  int MaxLength() const { return maxLength_; }

  // The text without the selection.
  std::u32string WithoutSelection() const;

  // The box's handling of a typed character: backspace (8) deletes the selection or the
  // character before the caret; other control characters do nothing; any other character
  // replaces the selection, unless the text would grow beyond MaxLength. True when the
  // text changed.
  bool Type(char32_t c);
  // Inserts text in place of the selection, cut at MaxLength and at the first line break.
  bool Insert(std::string_view utf8);

  enum class TCaretKey { Left, Right, Home, End, Delete };
  // Caret movement (the selection collapses) and Delete; true when the text changed.
  bool CaretKey(TCaretKey key);

private:
  bool ReplaceSelection(std::u32string_view with);

  std::u32string chars_;
  int selStart_ = 0;
  int selLength_ = 0;
  int maxLength_ = 0;
};

std::u32string Utf8ToChars(std::string_view utf8);
std::string CharsToUtf8(std::u32string_view chars);

}  // namespace orbel
