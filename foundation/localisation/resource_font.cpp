/*
 * Passes the bytes of a font resource to a replaceable registrar function.
 */
#include "foundation/localisation/resource_font.h"

#include "foundation/files/resource_file.h"

#include <utility>

namespace orbel {
namespace {

FontRegistrar& Registrar() {
  static FontRegistrar registrar;
  return registrar;
}

}  // namespace

void SetFontRegistrar(FontRegistrar registrar) { Registrar() = std::move(registrar); }

void RegisterResourceFont(const std::string& resourceName) {
  TResourceFile font(resourceName);
  // Calling an empty std::function would throw std::bad_function_call, so the registrar is tested
  // as well as the size.
  if (font.Size() == 0 || !Registrar()) return;
  Registrar()(resourceName, std::span<const unsigned char>(font.Data(), font.Size()));
}

}  // namespace orbel
