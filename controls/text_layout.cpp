/*
 * Turns a text into the lines to be drawn and handles UTF-8 text by whole characters.
 * LayoutTextLines strips the accelerator marks first, splits the result at line breaks and, with
 * word breaking on, hands the paragraphs to WrapParagraph, which appends to the same list. Widths
 * come from the caller's lineWidth function, so the breaking itself knows no font.
 */
#include "controls/text_layout.h"

namespace orbel {

namespace {

// UTF-8 gives the second and later bytes of a character the top bits 10: with the bytes C3 A9, A9
// & C0 is 80.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Breaks one paragraph (no line breaks in it) at blanks so that each line fits the width.
void WrapParagraph(std::string_view paragraph, int width,
                   const std::function<int(std::string_view)>& lineWidth,
                   std::vector<std::string>& lines) {
  std::size_t start = 0;
  while (true) {
    std::string_view rest = paragraph.substr(start);
    if (lineWidth(rest) <= width) {
      lines.emplace_back(rest);
      return;
    }
    // The longest prefix ending before a blank that fits; else the first word alone.
    std::size_t cut = std::string_view::npos;
    // With one unit per character and width 5, "ab cd ef" fits up to the blanks at 2 and 5, so cut
    // ends at 5 and "ef" goes to the next line. A cut at 0 would make no progress.
    for (std::size_t at = rest.find(' '); at != std::string_view::npos; at = rest.find(' ', at + 1)) {
      if (at == 0) continue;
      if (lineWidth(rest.substr(0, at)) > width) break;
      cut = at;
    }
    if (cut == std::string_view::npos) {
      cut = rest.find(' ', 1);
      if (cut == std::string_view::npos) {
        lines.emplace_back(rest);
        return;
      }
    }
    std::size_t end = cut;
    while (end > 0 && rest[end - 1] == ' ') --end;
    lines.emplace_back(rest.substr(0, end));
    std::size_t next = cut;
    while (next < rest.size() && rest[next] == ' ') ++next;
    // Blanks left at the end of a paragraph add no empty line.
    if (next == rest.size()) return;
    start += next;
  }
}

}  // namespace

std::string StripPrefix(std::string_view text, const TTextFormat& format) {
  if (format.noPrefix) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string> LayoutTextLines(std::string_view text, int width,
                                         const TTextFormat& format,
                                         const std::function<int(std::string_view)>& lineWidth) {
  const std::string shown = StripPrefix(text, format);
  std::vector<std::string> lines;
  if (format.singleLine) {
    std::string flat;
    for (char c : shown)
      if (c != '\r' && c != '\n') flat += c;
    lines.push_back(std::move(flat));
    return lines;
  }
  std::string_view rest = shown;
  while (true) {
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view paragraph = rest.substr(0, end);
    if (format.wordBreak)
      WrapParagraph(paragraph, width, lineWidth, lines);
    else
      lines.emplace_back(paragraph);
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    // CR LF is one break; taken as two it would add an empty line.
    if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
    rest = rest.substr(next);
  }
  return lines;
}

void DropLastCharacter(std::string& text) {
  if (text.empty()) return;
  // Steps back to the lead byte so that no partial sequence remains.
  std::size_t n = text.size() - 1;
  while (n > 0 && IsContinuationByte(text[n])) --n;
  text.resize(n);
}

int CharacterCount(std::string_view text) {
  int count = 0;
  for (char c : text)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

}  // namespace orbel
