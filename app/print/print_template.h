#pragma once
// The printed page's template: an HTML file of the Image folder in which "<Model>" and
// "<SerialNum>" become the analyzer's model and serial number and the first "<Image>" the
// screen image. A template written with an HTML editor holds the placeholders as "&lt;Model&gt;"
// and so on; both spellings count.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// The template's name in the Image folder.
inline constexpr const char* kPrintTemplateName = "PrintTemplate.html";
// A larger template is no page template: it is refused rather than laid out.
inline constexpr std::size_t kPrintTemplateMaxBytes = 1 << 20;

// The filled page, the image at the first "<Image>" as `imageHtml`, or before the closing body
// tag (else at the end) when the template names no place. Further "<Image>" placeholders stay
// as visible text. Nothing for a template that is no text (NUL bytes, not UTF-8) or larger than
// kPrintTemplateMaxBytes. The model and serial number are inserted as text, never as markup.
std::optional<std::string> FillPrintTemplate(std::string_view text, std::string_view model, std::string_view serial,
                                             std::string_view imageHtml);
// The page without a template: the image alone.
std::string PrintPageWithoutTemplate(std::string_view imageHtml);
// The text as HTML text: "&", "<", ">" and '"' escaped.
std::string PrintHtmlText(std::string_view text);

}  // namespace orbel
