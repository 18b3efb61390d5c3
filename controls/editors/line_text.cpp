/*
 * Edits a string of code points around one selection, whose start is the caret when it is empty.
 * Typing, inserting and deleting all go through ReplaceSelection, which applies the length limit
 * and collapses the selection.
 */
#include "controls/editors/line_text.h"

#include "foundation/text/text_encoding.h"

#include <algorithm>

namespace orbel {

std::u32string Utf8ToChars(std::string_view utf8) {
  std::u32string chars;
  for (std::size_t pos = 0; pos < utf8.size();) chars += DecodeUtf8(utf8, pos);
  return chars;
}

std::string CharsToUtf8(std::u32string_view chars) {
  std::string text;
  for (const char32_t c : chars) AppendUtf8(text, c);
  return text;
}

std::string TLineText::Text() const { return CharsToUtf8(chars_); }

void TLineText::SetText(std::string_view utf8) { SetChars(Utf8ToChars(utf8)); }

void TLineText::SetChars(std::u32string chars) {
  chars_ = std::move(chars);
  selStart_ = 0;
  selLength_ = 0;
}

void TLineText::SetSelection(int start, int length) {
  // The start is clamped first and the length to what remains: 3 and 9 in a text of 5 give 3 and
  // 2. WithoutSelection relies on this range.
  selStart_ = std::clamp(start, 0, Length());
  selLength_ = std::clamp(length, 0, Length() - selStart_);
}

std::u32string TLineText::WithoutSelection() const {
  std::u32string rest = chars_;
  rest.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
  return rest;
}

bool TLineText::ReplaceSelection(std::u32string_view with) {
  std::u32string rest = WithoutSelection();
  std::size_t room = with.size();
  // With a limit of 15 and 12 characters kept, only 3 more fit. A text already over the limit
  // leaves no room rather than a negative one.
  if (maxLength_ > 0)
    room = std::min(room, static_cast<std::size_t>(std::max(0, maxLength_ - static_cast<int>(rest.size()))));
  if (room == 0 && selLength_ == 0) return false;
  rest.insert(static_cast<std::size_t>(selStart_), with.substr(0, room));
  chars_ = std::move(rest);
  selStart_ += static_cast<int>(room);
  selLength_ = 0;
  return true;
}

bool TLineText::Type(char32_t c) {
  if (c == 8) {
    if (selLength_ == 0) {
      if (selStart_ == 0) return false;
      // Selects the character before the caret so that the replacement below deletes it.
      --selStart_;
      selLength_ = 1;
    }
    return ReplaceSelection({});
  }
  if (c < 32 || c == 127) return false;
  // Checked here because ReplaceSelection would still delete the selection when nothing fits.
  if (maxLength_ > 0 && Length() - selLength_ >= maxLength_) return false;
  const char32_t one[1] = {c};
  return ReplaceSelection(std::u32string_view(one, 1));
}

bool TLineText::Insert(std::string_view utf8) {
  std::u32string chars = Utf8ToChars(utf8);
  // Cuts at the first line break, then drops the remaining control characters such as tabs.
  chars.erase(std::find_if(chars.begin(), chars.end(), [](char32_t c) { return c == '\r' || c == '\n'; }),
              chars.end());
  std::erase_if(chars, [](char32_t c) { return c < 32; });
  return ReplaceSelection(chars);
}

bool TLineText::CaretKey(TCaretKey key) {
  const int caret = selStart_;
  switch (key) {
    // With a selection, Left goes to its start and Right to its end, without a further step.
    case TCaretKey::Left: SetSelection(selLength_ > 0 ? caret : caret - 1, 0); return false;
    case TCaretKey::Right: SetSelection(selLength_ > 0 ? caret + selLength_ : caret + 1, 0); return false;
    case TCaretKey::Home: SetSelection(0, 0); return false;
    case TCaretKey::End: CaretToEnd(); return false;
    case TCaretKey::Delete:
      if (selLength_ == 0) {
        if (caret >= Length()) return false;
        selLength_ = 1;
      }
      return ReplaceSelection({});
  }
  return false;
}

}  // namespace orbel
