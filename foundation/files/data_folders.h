#pragma once
// The program's folder tree. Every file lives below one data root per PXI module:
//   <application-data folder>/Stellwicktech/PXI Orbel/<module resource name or "Common">/
// where the application-data folder is $ORBEL_DATA_DIR, else $XDG_DATA_HOME, else
// ~/.local/share. Below the root each kind of file has its folder. Folder paths returned here
// end with "/".
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// The kind of a data folder. Any value outside 1..22 is a temporary file (Temp).
using TDataFolderKind = int;

namespace DataFolder {
inline constexpr TDataFolderKind Temp = 0;
inline constexpr TDataFolderKind System = 1;             // "Setup.dat" and other settings
inline constexpr TDataFolderKind Touchstone = 2;         // Touchstone files of traces and channels
inline constexpr TDataFolderKind Fixture = 3;            // fixture networks for de-/embedding
inline constexpr TDataFolderKind State = 4;
inline constexpr TDataFolderKind Segment = 5;
inline constexpr TDataFolderKind Limit = 6;              // limit-line and ripple-limit files
inline constexpr TDataFolderKind Csv = 7;
inline constexpr TDataFolderKind CalKit = 8;             // kit library, in-line module set-up
inline constexpr TDataFolderKind LossCompensation = 9;
inline constexpr TDataFolderKind StandardData = 10;      // standards imported from Touchstone
inline constexpr TDataFolderKind UserKit = 11;           // kit files saved and loaded by the user
inline constexpr TDataFolderKind CalVer = 12;            // calibration verification
inline constexpr TDataFolderKind Font = 13;
inline constexpr TDataFolderKind Backup = 14;            // module memory backups, module lists
inline constexpr TDataFolderKind Image = 15;             // screen images, print templates
inline constexpr TDataFolderKind PerformanceTest = 16;
inline constexpr TDataFolderKind VoviZorTemperature = 17;
inline constexpr TDataFolderKind CableTable = 18;
inline constexpr TDataFolderKind Lang = 19;
inline constexpr TDataFolderKind PowerData = 20;         // power and slope data for module memory
inline constexpr TDataFolderKind Plugins = 21;
inline constexpr TDataFolderKind RawData = 22;
}  // namespace DataFolder

// The application-data folder: $ORBEL_DATA_DIR, else $XDG_DATA_HOME (a relative value is
// ignored), else ~/.local/share; empty when there is no home either. Not created here.
std::string ApplicationDataFolder();

// Builds the data root, creating it when missing; ends with "/". A module folder that can't be
// made falls back to "Common". Raises EAbort when there is no application-data folder or the
// "Common" folder can't be made either. Nothing is cached: the module name is read every time.
std::string BuildDataRoot();
std::string GetDataRoot();

// The folder of a kind relative to the data root, e.g. "System/Lang".
std::string GetDataFolderName(TDataFolderKind kind);

// The data root + the kind's folder + "/"; with create, missing folders are made (a failure
// shows later, when the caller's file operation fails).
std::string GetDataFolder(TDataFolderKind kind, bool create);

// "Setup.dat" in the System folder, which several owners share.
std::string GetSetupFilePath(bool createFolder);

// Gives a path whose file name has no extension the default extension (passed with its dot,
// ".sta"); any other path comes back unchanged.
std::string AddDefaultExtension(std::string_view path, std::string_view extension);

// Completes a file name chosen on this machine: the default extension is added, and a bare name
// goes into the kind's folder. With create, the folder is made when missing. An existing file is
// left alone: saves replace it atomically. "*" gives a search pattern in the kind's folder.
std::string GetDataFilePath(TDataFolderKind kind, std::string_view fileName,
                            std::string_view extension, bool create);

// Completes a file name that arrived from outside (remote commands, the driver library,
// plug-ins, files naming other files): the one rule for every such name. "\" and "/" both
// separate folders; a relative name resolves in the kind's folder; the result must lie inside
// the data root once "..", "." and symbolic links are followed. Returns nothing for a name that
// leaves the root, is empty, starts with a drive letter ("C:"), holds a control character, or
// has a name or path longer than the system takes; the caller then opens, creates and removes
// nothing and reports its own file error. With create, the file's folder is made when missing.
std::optional<std::string> ResolveOutsideFilePath(TDataFolderKind kind, std::string_view fileName,
                                                  std::string_view extension, bool create);

// The version text of a program file and the name of its language. Only the running program
// carries one: its version is the build's version with a build number of 0 ("0.1.0.0").
bool GetFileVersionInfoText(const std::string& fileName, std::string& version,
                            std::string& languageName);

}  // namespace orbel
