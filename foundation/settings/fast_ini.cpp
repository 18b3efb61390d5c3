#include "foundation/settings/fast_ini.h"

#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/files/atomic_file.h"
#include "foundation/settings/encrypted_settings.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_encoding.h"
#include "foundation/text/text_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace orbel {

namespace {

constexpr std::string_view kUtf8Bom{"\xEF\xBB\xBF", 3};
constexpr std::string_view kUtf16LeBom{"\xFF\xFE", 2};
constexpr std::string_view kUtf16BeBom{"\xFE\xFF", 2};
constexpr std::string_view kLineEnd{"\r\n"};
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

bool IsIniBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsIniBlank(s[begin])) ++begin;
  while (end > begin && IsIniBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Calls onLine for each line of text; CR LF, LF and CR all end a line. A CR LF pair also
// yields an empty line between them, which parsing skips like every empty line.
template <typename OnLine>
void SplitLines(std::string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLineBreak(text[i])) {
      onLine(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < text.size()) onLine(text.substr(start));
}

bool HasOuterIniBlank(std::string_view s) { return !s.empty() && (IsIniBlank(s.front()) || IsIniBlank(s.back())); }

// Whether the plain rules would read the key otherwise: its blanks trimmed, a remark, a quoted
// key.
bool KeyNeedsQuotes(std::string_view key) {
  return !key.empty() && (HasOuterIniBlank(key) || key.front() == ';' || key.front() == '"');
}

// Whether the plain rules would read the value otherwise: an empty value drops its line, blanks
// are trimmed, a semicolon starts a remark, a leading quote starts a quoted value.
bool ValueNeedsQuotes(std::string_view value) {
  return value.empty() || HasOuterIniBlank(value) || value.find(';') != std::string_view::npos || value.front() == '"';
}

// Hands a stored line to put as a file line that loads back as the same line: a key line's key
// and value are quoted where the plain rules would change them (a text that itself holds a quote
// can't be quoted and goes as it is; one that would read as a section header ends in an empty
// remark instead). Lines that need nothing go in one piece.
template <typename Put>
void PutStoredLine(std::string_view line, Put& put) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    put(line);
    return;
  }
  const std::string_view key = line.substr(0, eq);
  const std::string_view value = line.substr(eq + 1);
  const bool keyQuotable = key.find('"') == std::string_view::npos;
  const bool quoteValue = ValueNeedsQuotes(value) && value.find('"') == std::string_view::npos;
  // A line that would read as a section header: its key in quotes, or else an empty remark
  // after it, which the load drops.
  const bool headerLike = !quoteValue && !key.empty() && key.front() == '[' && line.back() == ']';
  const bool quoteKey = keyQuotable && (KeyNeedsQuotes(key) || headerLike);
  if (!quoteKey && !quoteValue) {
    put(line);
    if (headerLike) put(std::string_view(" ;"));
    return;
  }
  constexpr std::string_view kQuote{"\""};
  if (quoteKey) put(kQuote);
  put(key);
  if (quoteKey) put(kQuote);
  put(std::string_view("="));
  if (quoteValue) put(kQuote);
  put(value);
  if (quoteValue) put(kQuote);
}

// Copies of files that didn't decode: "<name>.unreadable", then "<name>.unreadable.1", … .
constexpr unsigned kMaxKeptAside = 9999;

std::string KeptAsideName(const std::filesystem::path& fileName, unsigned n) {
  std::string name = fileName.string() + ".unreadable";
  if (n > 0) name += "." + std::to_string(n);
  return name;
}

[[noreturn]] void RaiseFileError(const ErrorKind& what, const std::filesystem::path& path, int error) {
  throw what.Because(path.string(), std::strerror(error));
}

// Small files are read in one piece, large ones in pieces of kChunkBytes.
std::size_t ChunkBytesFor(std::uint64_t fileBytes) {
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(fileBytes + 1, 4096, kChunkBytes));
}

enum class ReadResult { Done, Stopped, TooLarge, Failed };

// Reads up to limit bytes from fd in chunks, handing the data on in line-aligned pieces.
// onText returns false to stop the reading.
ReadResult ReadByLines(int fd, std::string initial, std::uint64_t expected, std::uint64_t limit,
                       const std::function<bool(std::string_view)>& onText) {
  std::string pending = std::move(initial);
  const std::size_t chunkBytes = ChunkBytesFor(expected);
  const auto chunk = std::make_unique_for_overwrite<char[]>(chunkBytes);
  std::uint64_t total = pending.size();
  for (;;) {
    const ssize_t n = read(fd, chunk.get(), chunkBytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadResult::Failed;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > limit) return ReadResult::TooLarge;
    const std::string_view data(chunk.get(), static_cast<std::size_t>(n));
    std::size_t lastBreak = data.size();
    while (lastBreak > 0 && !IsLineBreak(data[lastBreak - 1])) --lastBreak;
    if (lastBreak == 0) {  // no line ends yet in this piece
      pending.append(data);
      continue;
    }
    if (!pending.empty()) {
      pending.append(data.substr(0, lastBreak));
      if (!onText(pending)) return ReadResult::Stopped;
      pending.clear();
    } else if (!onText(data.substr(0, lastBreak))) {
      return ReadResult::Stopped;
    }
    pending.assign(data.substr(lastBreak));
  }
  if (!pending.empty() && !onText(pending)) return ReadResult::Stopped;
  return ReadResult::Done;
}

// Appends the rest of the file to out, at most limit bytes in all.
ReadResult ReadAll(int fd, std::string& out, std::uint64_t expected, std::uint64_t limit) {
  out.reserve(static_cast<std::size_t>(std::min(expected, limit)));
  std::uint64_t total = out.size();
  const std::size_t chunkBytes = ChunkBytesFor(expected);
  const auto chunk = std::make_unique_for_overwrite<char[]>(chunkBytes);
  for (;;) {
    const ssize_t n = read(fd, chunk.get(), chunkBytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadResult::Failed;
    }
    if (n == 0) return ReadResult::Done;
    total += static_cast<std::uint64_t>(n);
    if (total > limit) return ReadResult::TooLarge;
    out.append(chunk.get(), static_cast<std::size_t>(n));
  }
}

// Reads exactly count bytes unless the file ends first.
bool ReadPrefix(int fd, std::string& out, std::size_t count) {
  out.assign(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = read(fd, out.data() + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return true;
}

template <typename Identity>
Identity IdentityOf(const struct stat& info) {
  return Identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                  static_cast<std::int64_t>(info.st_size),
                  static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

TFastIni::TFastIni(std::filesystem::path fileName) : fileName_(std::move(fileName)) { Load(); }

void TFastIni::Clear() {
  sections_.Clear();
  lines_.clear();
}

// ---- lookups and changes ----

int TFastIni::FindSection(std::string_view section) const { return sections_.IndexOf(section); }

int TFastIni::AddSection(std::string_view name) {
  sections_.Add(std::string(name));
  lines_.emplace_back();
  return sections_.Count() - 1;
}

int TFastIni::FindOrAddSection(std::string_view section) {
  const int index = FindSection(section);
  return index >= 0 ? index : AddSection(section);
}

void TFastIni::RemoveSection(int index) {
  sections_.Delete(index);
  lines_.erase(lines_.begin() + index);
}

int TFastIni::FindKey(int sectionIndex, std::string_view key) const {
  return sectionIndex < 0 ? -1 : lines_[static_cast<std::size_t>(sectionIndex)].IndexOfName(key);
}

std::string TFastIni::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const int s = FindSection(section);
  const int k = FindKey(s, key);
  if (k < 0) return std::string(defaultValue);
  return lines_[static_cast<std::size_t>(s)][k].substr(key.size() + 1);
}

void TFastIni::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  lines_[static_cast<std::size_t>(FindOrAddSection(section))].Add(std::move(line));
}

std::int32_t TFastIni::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
  return ParseInt(ReadString(section, key, "")).value_or(defaultValue);
}

bool TFastIni::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TFastIni::ReadFloat(std::string_view section, std::string_view key, double defaultValue) const {
  return StrToFloatTolerant(ReadString(section, key, ""), defaultValue);
}

void TFastIni::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, FormatInt(value));
}

void TFastIni::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TFastIni::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatGeneral(value, 15));
}

void TFastIni::AddLine(std::string_view section, std::string_view line) {
  lines_[static_cast<std::size_t>(FindOrAddSection(section))].Add(std::string(line));
}

void TFastIni::EraseKey(std::string_view section, std::string_view key) {
  const int s = FindSection(section);
  const int k = FindKey(s, key);
  if (k < 0) return;
  CHashedStringList& lines = lines_[static_cast<std::size_t>(s)];
  lines.Delete(k);
  if (lines.Count() == 0) RemoveSection(s);
}

void TFastIni::EraseSection(std::string_view section) {
  const int s = FindSection(section);
  if (s >= 0) RemoveSection(s);
}

void TFastIni::EraseEverySection(std::string_view section) {
  for (int s = FindSection(section); s >= 0; s = FindSection(section)) RemoveSection(s);
}

bool TFastIni::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

bool TFastIni::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(FindSection(section), key) >= 0;
}

int TFastIni::SectionLineCount(std::string_view section) const {
  const int s = FindSection(section);
  return s < 0 ? 0 : lines_[static_cast<std::size_t>(s)].Count();
}

void TFastIni::ReadSectionValues(std::string_view section, std::vector<std::string>& target) const {
  target.clear();
  const int s = FindSection(section);
  if (s >= 0) target = lines_[static_cast<std::size_t>(s)].Lines();
}

std::span<const std::string> TFastIni::SectionLines(std::string_view section) const {
  const int s = FindSection(section);
  if (s < 0) return {};
  return lines_[static_cast<std::size_t>(s)].Lines();
}

// ---- parsing ----

void TFastIni::Parse(std::span<const std::string> lines) {
  Clear();
  int current = -1;
  for (const std::string& line : lines) ParseLine(line, current);
}

void TFastIni::ParseText(std::string_view text) {
  int current = -1;
  SplitLines(text, [&](std::string_view line) { ParseLine(line, current); });
}

void TFastIni::ParseLine(std::string_view rawLine, int& current) {
  const std::string_view line = Trim(rawLine);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
    current = AddSection(Trim(line.substr(1, line.size() - 2)));
    return;
  }
  if (current < 0) return;
  if (line.front() == '"') {
    ParseQuotedLine(line, current);
    return;
  }
  CHashedStringList& lines = lines_[static_cast<std::size_t>(current)];
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    lines.Add(std::string(line));
    return;
  }
  AddValueLine(current, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
}

void TFastIni::ParseQuotedLine(std::string_view line, int& current) {
  // The quotes of a key without "=" go, and a save writes the line without them; the next load
  // reads that line by the plain rules (a remark, an empty value or a blank line is skipped, a
  // bracketed line is a section, another quoted key loses its quotes). It is read so at once,
  // so a saved store loads as it was. Each round takes at least one quote off.
  std::string unquoted;
  while (!line.empty() && line.front() == '"') {
    const std::string_view quoted = line.substr(1);
    const std::size_t close = quoted.find('"');
    std::string next;
    if (close == std::string_view::npos) {
      next.assign(quoted);
    } else {
      const std::string_view key = quoted.substr(0, close);
      const std::string_view rest = Trim(quoted.substr(close + 1));
      if (!rest.empty() && rest.front() == '=') {
        AddValueLine(current, key, Trim(rest.substr(1)));
        return;
      }
      next.assign(key).append(rest);
    }
    unquoted.swap(next);
    line = Trim(unquoted);
  }
  ParseLine(line, current);
}

void TFastIni::AddValueLine(int sectionIndex, std::string_view key, std::string_view value) {
  if (!value.empty() && value.front() == '"') {
    // A quoted value keeps its blanks and semicolons; whatever follows the closing quote goes.
    value.remove_prefix(1);
    value = value.substr(0, value.find('"'));
  } else {
    value = Trim(value.substr(0, value.find(';')));
    if (value.empty()) return;
  }
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  lines_[static_cast<std::size_t>(sectionIndex)].Add(std::move(line));
}

// ---- loading ----

void TFastIni::Load() {
  if (fileName_.empty()) {
    Clear();
    unreadable_.reset();
    return;
  }
  const int fd = open(fileName_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) RaiseFileError(OpenRefused, fileName_, errno);
    Clear();
    unreadable_.reset();
    return;
  }
  const FileDescriptor file(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0) RaiseFileError(OpenRefused, fileName_, errno);
  if (!S_ISREG(info.st_mode)) RaiseFileError(OpenRefused, fileName_, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  const auto identity = IdentityOf<FileIdentity>(info);

  TFastIni loaded;  // swapped in only once the whole file has been read
  loaded.fileName_ = fileName_;
  loaded.ReadFile(fd, identity);
  *this = std::move(loaded);
}

void TFastIni::ReadFile(int fd, const FileIdentity& identity) {
  if (static_cast<std::uint64_t>(identity.size) > kMaxSettingsFileBytes) {
    MarkUnreadable(identity, "is too large");
    return;
  }
  std::string start;
  if (!ReadPrefix(fd, start, kEncryptedSettingsSignature.size())) RaiseFileError(ReadRefused, fileName_, errno);
  const auto finish = [&](ReadResult result) {
    if (result == ReadResult::Failed) RaiseFileError(ReadRefused, fileName_, errno);
    if (result == ReadResult::TooLarge) {
      Clear();
      MarkUnreadable(identity, "is too large");
    }
  };

  if (start.size() == kEncryptedSettingsSignature.size() && HasEncryptedSettingsSignature(start)) {
    std::string cipher;
    finish(ReadAll(fd, cipher, static_cast<std::uint64_t>(identity.size), kMaxSettingsFileBytes));
    if (unreadable_) return;
    std::optional<std::string> text = DecryptSettingsText(cipher);
    std::string().swap(cipher);
    if (!text) {
      MarkUnreadable(identity, "cannot be decrypted");
      return;
    }
    ParseText(*text);
    return;
  }

  const bool bigEndian = start.starts_with(kUtf16BeBom);
  if (bigEndian || start.starts_with(kUtf16LeBom)) {
    std::string bytes = start.substr(2);
    finish(ReadAll(fd, bytes, static_cast<std::uint64_t>(identity.size), kMaxSettingsFileBytes));
    if (!unreadable_) ParseText(Utf16BytesToUtf8(bytes, bigEndian));
    return;
  }

  // UTF-8, with its byte-order mark or without. A file without the mark is read as UTF-8 when
  // all of it is valid UTF-8, else read again as Windows-1252 (files from Windows editors).
  const bool marked = start.starts_with(kUtf8Bom);
  int current = -1;
  const auto size = static_cast<std::uint64_t>(identity.size);
  ReadResult result = ReadByLines(fd, marked ? start.substr(kUtf8Bom.size()) : start, size, kMaxSettingsFileBytes,
                                  [&](std::string_view text) {
                                    if (IsValidUtf8(text)) {
                                      SplitLines(text, [&](std::string_view line) { ParseLine(line, current); });
                                      return true;
                                    }
                                    if (!marked) return false;
                                    SplitLines(SanitizeUtf8(text), [&](std::string_view line) { ParseLine(line, current); });
                                    return true;
                                  });
  if (result == ReadResult::Stopped) {
    Clear();
    current = -1;
    if (lseek(fd, 0, SEEK_SET) != 0) RaiseFileError(ReadRefused, fileName_, errno);
    result = ReadByLines(fd, {}, size, kMaxSettingsFileBytes, [&](std::string_view text) {
      SplitLines(Windows1252ToUtf8(text), [&](std::string_view line) { ParseLine(line, current); });
      return true;
    });
  }
  finish(result);
}

void TFastIni::MarkUnreadable(const FileIdentity& identity, const char* reason) {
  unreadable_ = identity;
  std::fprintf(stderr,
               "orbel: settings file \"%s\" %s; it loads empty and is kept aside as \"%s.unreadable\" (or the first "
               "free \".unreadable.<n>\") before it is next saved\n",
               fileName_.c_str(), reason, fileName_.c_str());
}

// ---- saving ----

void TFastIni::KeepUnreadableAside() {
  if (!unreadable_) return;
  struct stat info {};
  // Someone may have saved a readable file there since; that one is replaced as usual.
  if (stat(fileName_.c_str(), &info) != 0 || IdentityOf<FileIdentity>(info) != *unreadable_) {
    unreadable_.reset();
    return;
  }
  for (unsigned n = 0;; ++n) {
    const std::string aside = KeptAsideName(fileName_, n);
    // A second link keeps the file under its own name until the save replaces it atomically;
    // linking never replaces an existing name.
    if (linkat(AT_FDCWD, fileName_.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      std::fprintf(stderr, "orbel: settings file \"%s\" kept as \"%s\"\n", fileName_.c_str(), aside.c_str());
      break;
    }
    if (errno == EEXIST) {
      struct stat kept {};
      // Kept already, by a store that loaded the same file and whose save then failed.
      if (stat(aside.c_str(), &kept) == 0 && kept.st_dev == info.st_dev && kept.st_ino == info.st_ino) break;
      if (n < kMaxKeptAside) continue;
      RaiseFileError(CreateRefused, aside, EEXIST);
    }
    if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP) RaiseFileError(CreateRefused, aside, errno);
    // A folder without hard links gets a copy; copy_file never replaces an existing name.
    std::error_code error;
    std::filesystem::copy_file(fileName_, aside, std::filesystem::copy_options::none, error);
    if (!error) {
      std::fprintf(stderr, "orbel: settings file \"%s\" copied to \"%s\"\n", fileName_.c_str(), aside.c_str());
      break;
    }
    const bool taken = error == std::errc::file_exists;
    if (taken && n < kMaxKeptAside) continue;
    const int reason = error.value();
    if (!taken) std::filesystem::remove(aside, error);  // the partial copy is ours
    RaiseFileError(CreateRefused, aside, reason);
  }
  unreadable_.reset();
}

template <typename Put>
void TFastIni::ForEachTextPiece(Put&& put) const {
  for (int s = 0; s < sections_.Count(); ++s) {
    put("[");
    put(sections_[s]);
    put("]\r\n");
    for (const std::string& line : lines_[static_cast<std::size_t>(s)].Lines()) {
      PutStoredLine(line, put);
      put(kLineEnd);
    }
    put(kLineEnd);
  }
}

std::uint64_t TFastIni::PlainFileBytes() const {
  std::uint64_t bytes = kUtf8Bom.size();
  ForEachTextPiece([&bytes](std::string_view piece) { bytes += piece.size(); });
  return bytes;
}

void TFastIni::Save() {
  if (fileName_.empty()) RaiseFileError(CreateRefused, fileName_, ENOENT);
  const bool encrypted = SecurityLevel() == Security::High;
  // A file that this store could not read back is never written.
  const std::uint64_t plainBytes = PlainFileBytes();
  if ((encrypted ? 2 * plainBytes + 64 : plainBytes) > kMaxSettingsFileBytes) {
    RaiseFileError(CreateRefused, fileName_, EFBIG);
  }
  KeepUnreadableAside();

  if (sections_.Count() == 0) {
    if (unlink(fileName_.c_str()) != 0 && errno != ENOENT) RaiseFileError(DeleteRefused, fileName_, errno);
    return;
  }
  std::error_code error;
  if (encrypted) {
    // Streamed through the writer's small passes: the text is never held whole, in UTF-8 or in
    // UTF-16, beside the store. Its UTF-16 length leads the frame, so it is counted first.
    std::size_t units = 0;
    ForEachTextPiece([&units](std::string_view piece) { units += Utf16UnitCount(piece); });
    error = WriteFileAtomic(fileName_, [this, units](const ByteSink& sink) {
      EncryptedSettingsWriter writer(units, sink);
      ForEachTextPiece([&writer](std::string_view piece) { writer.Append(piece); });
      writer.Finish();
    });
  } else {
    error = WriteFileAtomic(fileName_, [this](const ByteSink& sink) {
      std::string buffer(kUtf8Bom);
      ForEachTextPiece([&](std::string_view piece) {
        buffer.append(piece);
        if (buffer.size() >= kChunkBytes) {
          sink(buffer);
          buffer.clear();
        }
      });
      sink(buffer);
    });
  }
  if (error) RaiseFileError(CreateRefused, fileName_, error.value());
}

}  // namespace orbel
