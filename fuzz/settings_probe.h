#pragma once
// Reads a loaded settings store the way its owners do, by the section and key names found in
// the input's text, and checks that saving it and loading the saved file gives the same store.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {
class TFastIni;
}

namespace orbel::fuzz {

// Every typed read of at most a few hundred of the sections and keys named in text.
void ReadNamedValues(const TFastIni& store, std::string_view text);

// Saves the store (plain) to its own file and returns the bytes written; a store without
// sections gives an empty text (its file is deleted).
std::string SavedPlainText(TFastIni& store);

// Saves the store plain, loads the file into a new store and saves that, and again: from the
// second save on the bytes stay the same (but for lines that begin with a quote), and an
// encrypted save loads back to them too.
void CheckSaveRoundTrip(TFastIni& store);

// The plain file that write puts into an empty store saved at path.
std::string SavedText(const std::filesystem::path& path, const std::function<void(TFastIni&)>& write);

// The names of the first few sections that the text's lines name.
std::vector<std::string> SectionNames(std::string_view text, std::size_t limit);

}  // namespace orbel::fuzz
