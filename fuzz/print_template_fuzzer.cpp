// Print templates of any bytes: a template that is no text or too large gives no page; a page
// holds the image once more than the template held its markup, and the model and serial number
// arrive as text, never as markup.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/print/print_template.h"
#include "fuzz_support.h"

namespace print_template_fuzzer {

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

ORBEL_FUZZ_TARGET(print_template, data, size) {
  using namespace orbel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kImage = "<img id=\"fuzz-image\">";
  // Model and serial number with markup in them: the page must show it escaped.
  constexpr std::string_view kModel = "<b>M&O</b>";
  const auto page = FillPrintTemplate(text, kModel, "\"S1\"", kImage);
  if (size > kPrintTemplateMaxBytes) fuzz::Check(!page, "a template beyond the bound gives no page");
  if (!page) return;
  fuzz::Check(text.find('\0') == std::string_view::npos, "a template with NUL bytes gives no page");
  fuzz::Check(Occurrences(*page, kImage) == Occurrences(text, kImage) + 1, "the image is placed exactly once");
  fuzz::Check(Occurrences(*page, kModel) == Occurrences(text, kModel), "the model arrives as text");
  const auto again = FillPrintTemplate(text, kModel, "\"S1\"", kImage);
  fuzz::Check(again && *again == *page, "filling is repeatable");
}

}  // namespace print_template_fuzzer
