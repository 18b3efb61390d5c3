#pragma once
// The files of the test tables (".lim", ".rlm"): one section of a settings store in the Limit
// data folder. A relative name resolves there and gets the extension when it has none; a name
// that leaves the data root raises "File name error" (257).
#include <functional>
#include <string>
#include <string_view>

namespace orbel {

class TFastIni;

// The file holds only what `write` puts into the section; the store replaces the old file
// whole, and a table that writes nothing leaves no file.
void SaveTableFile(std::string_view name, std::string_view extension, const std::string& section,
                   const std::function<void(TFastIni&, const std::string&)>& write);
// A missing file reads as a store without sections.
void LoadTableFile(std::string_view name, std::string_view extension, const std::string& section,
                   const std::function<void(const TFastIni&, const std::string&)>& read);

}  // namespace orbel
