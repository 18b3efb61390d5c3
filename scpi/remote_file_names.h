#pragma once
// File names in remote commands. The loaders resolve a name with ResolveOutsideFilePath
// (foundation/data_folders.h) and refuse one outside the data root with "File name error"
// (257), a number the remote error table lacks (it would show as 200): a command that reads a
// file reports it as its file error, 256, with the loader's text.
#include <string>
#include <utility>

#include "foundation/abort.h"
#include "scpi/parameters.h"

namespace orbel {

// A string parameter as the file name the client means: a quote doubled inside the string
// stands for one.
inline std::string ReadFileName(const ParsedParameter& p) {
  std::string text = ReadString(p);
  if (p.kind != ParamKind::String) return text;
  const std::string doubled(2, p.quote);
  for (auto at = text.find(doubled); at != std::string::npos; at = text.find(doubled, at + 1)) text.erase(at, 1);
  return text;
}

// Runs a load of a named file; a refused name raises 256 instead of 257.
template <class Load>
void ReadNamedFile(Load&& load) {
  try {
    std::forward<Load>(load)();
  } catch (const EAbort& e) {
    if (e.HelpContext() != 257) throw;
    throw EAbort(e.what(), 256);
  }
}

}  // namespace orbel
