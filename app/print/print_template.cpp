/*
 * Fills an HTML template by copying it into a new string and replacing placeholders on the way.
 * Model and serial number pass through PrintHtmlText first, while the image's markup goes in
 * unchanged. Only when the copy ends without an image placed is the filled page searched for its
 * closing body tag, to insert the image there.
 */
#include "app/print/print_template.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "foundation/text/text_encoding.h"

namespace orbel {
namespace {

enum class PrintSlot { Model, Serial, Image };

struct PrintPlaceholder {
  std::string_view text;
  PrintSlot slot;
};

// Matched with exact case. No entry is the beginning of another, so their order does not decide a
// match.
constexpr std::array<PrintPlaceholder, 6> kPrintPlaceholders{{
    {"<Model>", PrintSlot::Model},
    {"&lt;Model&gt;", PrintSlot::Model},
    {"<SerialNum>", PrintSlot::Serial},
    {"&lt;SerialNum&gt;", PrintSlot::Serial},
    {"<Image>", PrintSlot::Image},
    {"&lt;Image&gt;", PrintSlot::Image},
}};

// The position of the last closing body tag, in any case; npos when there is none.
std::size_t PrintBodyEnd(std::string_view page) {
  constexpr std::string_view tag = "</body";
  // `at` is the end of the candidate, one past its last character; stopping at the tag's length
  // keeps the unsigned subtraction from wrapping on short pages.
  for (std::size_t at = page.size(); at >= tag.size(); --at) {
    const std::size_t from = at - tag.size();
    bool same = true;
    for (std::size_t i = 0; i < tag.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(page[from + i])) == tag[i];
    if (same) return from;
  }
  return std::string_view::npos;
}

}  // namespace

// Escape a text once only: a second pass would turn "&lt;" into "&amp;lt;". The apostrophe passes
// unchanged.
std::string PrintHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> FillPrintTemplate(std::string_view text, std::string_view model, std::string_view serial,
                                             std::string_view imageHtml) {
  // The size comes first, so the scans below run over a bounded text.
  if (text.size() > kPrintTemplateMaxBytes) return std::nullopt;
  if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) return std::nullopt;
  const std::string modelText = PrintHtmlText(model), serialText = PrintHtmlText(serial);
  // One pass from left to right: what is put in is never searched again, so a template full
  // of placeholders costs its length and grows by the inserted texts only.
  std::string page;
  page.reserve(text.size() + imageHtml.size());
  bool imagePlaced = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const PrintPlaceholder* hit = nullptr;
    // Both openers are ASCII, so a match cannot begin inside a multi-byte UTF-8 character.
    if (text[at] == '<' || text[at] == '&')
      for (const PrintPlaceholder& p : kPrintPlaceholders)
        if (text.compare(at, p.text.size(), p.text) == 0) {
          hit = &p;
          break;
        }
    if (!hit) {
      page += text[at++];
      continue;
    }
    switch (hit->slot) {
      case PrintSlot::Model: page += modelText; break;
      case PrintSlot::Serial: page += serialText; break;
      case PrintSlot::Image:
        // Later places get the escaped spelling, which a browser shows as "<Image>"; the raw one
        // would be taken for an unknown element and vanish.
        page += imagePlaced ? std::string_view("&lt;Image&gt;") : imageHtml;
        imagePlaced = true;
        break;
    }
    at += hit->text.size();
  }
  if (!imagePlaced) {
    // The inserted model and serial number cannot pose as the closing tag here, their "<" being
    // escaped.
    const std::size_t end = PrintBodyEnd(page);
    page.insert(end == std::string::npos ? page.size() : end, imageHtml);
  }
  return page;
}

std::string PrintPageWithoutTemplate(std::string_view imageHtml) {
  return "<html><body>" + std::string(imageHtml) + "</body></html>";
}

}  // namespace orbel
