#pragma once
// The encrypted form of a settings file: a 4-byte signature, then the file's text as UTF-16LE
// encrypted by RC5Simple under the installation's settings key.
#include "foundation/files/atomic_file.h"
#include "foundation/waits/hand_off_worker.h"
#include "foundation/settings/rc5_simple.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

inline constexpr std::string_view kEncryptedSettingsSignature{"\x53\x54\x35\x01", 4};

bool HasEncryptedSettingsSignature(std::string_view fileStart);

// The encrypted data that follow the signature, for a UTF-8 text, under SettingsKey().
std::string EncryptSettingsText(std::string_view text);

// Writes a file's bytes in the encrypted form piece by piece: the signature, then the same
// cipher data as EncryptSettingsText gives for the pieces joined. The text's UTF-16 size goes
// first into the frame, so it is counted before (Utf16UnitCount of the same pieces). Pieces
// convert on their own: the text is cut next to ASCII characters only. The text passes through
// two small buffers: while one is encrypted on a second thread, the next one fills; every byte
// goes to the sink on the caller's thread, in order.
class EncryptedSettingsWriter {
public:
  // For a text of utf16Units code units, at least one.
  EncryptedSettingsWriter(std::size_t utf16Units, ByteSink sink);
  EncryptedSettingsWriter(const EncryptedSettingsWriter&) = delete;
  EncryptedSettingsWriter& operator=(const EncryptedSettingsWriter&) = delete;

  void Append(std::string_view text);
  // Hands over the last blocks; throws std::logic_error when the text was not utf16Units long.
  void Finish();

private:
  // Writes the pass in hand once it is encrypted.
  void WriteHandedPass();

  RC5Simple cipher_;
  ByteSink sink_;
  std::string filling_;     // UTF-16 bytes not yet encrypted
  std::string encrypting_;  // the pass in hand: its whole blocks, encrypted on the worker
  RC5FrameEncryptor frame_;
  bool inHand_ = false;
  HandOffWorker worker_;  // last: it ends, and waits for its job, before the buffers go
};

// The UTF-8 text of the encrypted data that follow the signature, or nothing when they don't
// decode (damaged, truncated, another key).
std::optional<std::string> DecryptSettingsText(const std::string& cipherData);

}  // namespace orbel
