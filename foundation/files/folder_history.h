#pragma once
// The folder that the user last used per kind of file in a file dialog, kept in section
// "FolderHistory" of "Setup.dat" under the kind as a decimal key. A kind whose last folder is
// its default folder has no key.
#include "foundation/files/data_folders.h"

#include <string>

namespace orbel {

// The remembered folder (without a trailing "/"), or the kind's default folder (with one) when
// nothing is remembered or the remembered folder is gone. With create, the default is made.
std::string GetHistoryFolder(TDataFolderKind kind, bool create);

// Remembers the folder of filePath for the kind. Never reports a failure.
void SaveHistoryFolder(TDataFolderKind kind, const std::string& filePath);

}  // namespace orbel
