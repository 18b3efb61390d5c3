#pragma once
// The store through which every settings, state, calibration, kit and language file is read
// and written whole: an ordered list of sections, each an ordered list of text lines.
//
// Lookups are exact (case-sensitive) and find the last section of a name and the last line of
// a key. Writing appends and never replaces, so owners erase their section first and write only
// what differs from their defaults. A save writes every line so that it loads back as the same
// line (a key or value quoted where the plain rules would trim, cut or drop it), so an owner
// that replaces its own section leaves the others as they were read. Files are saved as UTF-8
// with a byte-order mark and CR LF line ends, or encrypted while the security level is High; a
// store without sections deletes its file.
#include "foundation/settings/hashed_string_list.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// Files above this size are not read: they load as an empty store and are set aside at the next
// save. Large enough for a four-port calibration of 200001 points, even in the encrypted form.
inline constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t{2} << 30;
static_assert(kMaxSettingsFileBytes >= (std::uint64_t{1} << 30));

class TFastIni {
public:
  // Loads the file; an empty name makes a store that lives in memory only.
  // Raises EAbort when the file exists but can't be opened.
  explicit TFastIni(std::filesystem::path fileName = {});
  // Never saves.
  ~TFastIni() = default;
  TFastIni(const TFastIni&) = delete;
  TFastIni& operator=(const TFastIni&) = delete;
  TFastIni(TFastIni&&) noexcept = default;
  TFastIni& operator=(TFastIni&&) noexcept = default;

  const std::filesystem::path& FileName() const { return fileName_; }

  // Reads the file again. A missing file gives an empty store; a file that can't be opened or
  // read raises EAbort and leaves the store as it was. A file that can't be decoded (encrypted
  // with another key, damaged, too large) gives an empty store and is kept aside at the next
  // save instead of being overwritten: under the first free name of "<name>.unreadable",
  // "<name>.unreadable.1", "<name>.unreadable.2", …, so an earlier copy is never replaced, and
  // it stays under its own name too until the new file replaces it.
  void Load();
  // Empties the store and rebuilds it from the lines of a file.
  void Parse(std::span<const std::string> lines);
  // Writes the whole store; raises EAbort when the file can't be written, leaving the old file
  // and the store as they were.
  void Save();
  void Clear();

  // The text after "key=" of the key's last line, as loaded or written; defaultValue when the
  // section or the key doesn't exist. The typed reads give their default for unreadable text.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
  // Any integer other than 0 is true; text that is no integer gives the default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // Takes "." or "," as the separator and ignores trailing characters that aren't digits.
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;

  // Appends the line key + "=" + value to the section, creating the section at the end when
  // it doesn't exist. Nothing is quoted and no earlier line of the key is replaced.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // General notation with at most 15 significant digits ("0.3", "1E-12").
  void WriteFloat(std::string_view section, std::string_view key, double value);
  // Appends a line as it is; sections of table rows are kept this way.
  void AddLine(std::string_view section, std::string_view line);

  // Removes the last line of the key, and the section when that was its last line.
  void EraseKey(std::string_view section, std::string_view key);
  // Removes the last section of the name: an earlier one of the same name then reads again.
  void EraseSection(std::string_view section);
  // Removes every section of the name, so that what is written next is all a load reads there
  // (an owner replacing its section).
  void EraseEverySection(std::string_view section);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The number of lines of the section, 0 when it doesn't exist: what bounds a table that a
  // reader sizes from a count the section holds.
  int SectionLineCount(std::string_view section) const;
  // Replaces target with all lines of the section, key lines and raw lines, in order.
  void ReadSectionValues(std::string_view section, std::vector<std::string>& target) const;
  // The same lines without a copy (empty when the section doesn't exist), valid until the
  // store changes: for readers of long sections of data.
  std::span<const std::string> SectionLines(std::string_view section) const;

private:
  // Identity of a file on disk, to tell whether the file found unreadable is still in place.
  struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  int FindSection(std::string_view section) const;
  int FindOrAddSection(std::string_view section);
  int AddSection(std::string_view name);
  void RemoveSection(int index);
  // Index of the key's last line in the section, or -1.
  int FindKey(int sectionIndex, std::string_view key) const;
  // One line of a file; current is the section that lines go to, -1 before the first header.
  void ParseLine(std::string_view line, int& current);
  void ParseQuotedLine(std::string_view line, int& current);
  void AddValueLine(int sectionIndex, std::string_view key, std::string_view value);

  void ReadFile(int fd, const FileIdentity& identity);
  void ParseText(std::string_view text);
  void MarkUnreadable(const FileIdentity& identity, const char* reason);
  void KeepUnreadableAside();
  // Hands the saved text (without its byte-order mark) to put in pieces, in file order; every
  // cut lies next to an ASCII character, so the pieces convert on their own as the whole text.
  template <typename Put>
  void ForEachTextPiece(Put&& put) const;
  std::uint64_t PlainFileBytes() const;

  std::filesystem::path fileName_;
  CHashedStringList sections_;              // the section names, in file order
  std::vector<CHashedStringList> lines_;    // the lines of section i
  std::optional<FileIdentity> unreadable_;  // the file that loaded empty because it didn't decode
};

}  // namespace orbel
