/*
 * Loads font data into Qt and makes the family name the forms use lead to the loaded font. A small
 * table links resource names to those families, and a substitution is added where the font's own
 * family is called something else.
 */
#include "app/qt/font_registrar.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <iostream>

#include "foundation/text/ascii_case.h"

namespace orbel {
namespace {

struct FontName {
  const char* resource;
  const char* family;
};

constexpr FontName kFontNames[] = {
    {"Tahoma", "Tahoma"},
    {"Lucon", "Lucida Console"},
    {kNarrowFontResource, "PT Sans Narrow"},
};

}  // namespace

// The comparison ignores ASCII case, so "LUCON" also gives "Lucida Console".
std::string FontFamilyOfResource(const std::string& resourceName) {
  for (const FontName& n : kFontNames)
    if (SameTextAscii(resourceName, n.resource)) return n.family;
  return resourceName;
}

FontRegistrar QtFontRegistrar() {
  return [](const std::string& name, std::span<const unsigned char> bytes) {
    // The bytes are the program's own, alive as long as the process.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // A font that cannot be loaded is reported and skipped; no substitution is made, and the
    // caller gets no error.
    if (families.isEmpty()) {
      std::cerr << "font \"" << name << "\" not usable\n";
      return;
    }
    const QString wanted = QString::fromStdString(FontFamilyOfResource(name));
    // Qt turns to a substitution when the wanted family is missing, so an installed font of that
    // name still comes first.
    if (families.front() != wanted) QFont::insertSubstitution(wanted, families.front());
  };
}

}  // namespace orbel
