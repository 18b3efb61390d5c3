#include "foundation/settings/encrypted_settings.h"

#include "foundation/settings/settings_key.h"
#include "foundation/text/text_encoding.h"

#include <utility>

namespace orbel {

bool HasEncryptedSettingsSignature(std::string_view fileStart) {
  return fileStart.substr(0, kEncryptedSettingsSignature.size()) == kEncryptedSettingsSignature;
}

std::string EncryptSettingsText(std::string_view text) {
  RC5Simple cipher(SettingsKey());
  std::string encrypted;
  cipher.Encrypt(Utf8ToUtf16LeBytes(text), encrypted);
  return encrypted;
}

namespace {

// What a pass gathers before it is handed over to be encrypted: small enough to stay in the
// cache, large enough that the hand-overs and writes cost little.
constexpr std::size_t kPassBytes = std::size_t{1} << 17;

}  // namespace

EncryptedSettingsWriter::EncryptedSettingsWriter(std::size_t utf16Units, ByteSink sink)
    : cipher_(SettingsKey()), sink_(std::move(sink)), frame_(cipher_, 2 * utf16Units, filling_) {
  // Room for a pass and the line that completes it, so that neither buffer grows again.
  filling_.reserve(kPassBytes + kPassBytes / 16);
  encrypting_.reserve(kPassBytes + kPassBytes / 16);
  sink_(kEncryptedSettingsSignature);
}

void EncryptedSettingsWriter::Append(std::string_view text) {
  AppendUtf16LeBytes(filling_, text);
  if (filling_.size() < kPassBytes) return;
  WriteHandedPass();
  // The whole blocks go over; a partial block stays to fill.
  const std::size_t whole = filling_.size() / RC5Simple::kBlockBytes * RC5Simple::kBlockBytes;
  encrypting_.swap(filling_);
  filling_.assign(encrypting_, whole);
  encrypting_.resize(whole);
  inHand_ = true;
  worker_.Start([this] { frame_.EncryptBlocks(encrypting_.data(), encrypting_.size()); });
}

void EncryptedSettingsWriter::WriteHandedPass() {
  if (!inHand_) return;
  worker_.Wait();
  sink_(encrypting_);
  encrypting_.clear();
  inHand_ = false;
}

void EncryptedSettingsWriter::Finish() {
  WriteHandedPass();
  frame_.Pad(filling_);
  frame_.EncryptBlocks(filling_.data(), filling_.size());
  sink_(filling_);
  filling_.clear();
}

std::optional<std::string> DecryptSettingsText(const std::string& cipherData) {
  const RC5Simple cipher(SettingsKey());
  std::string plain;
  cipher.Decrypt(cipherData, plain);
  // A text that passed the length check is never empty: a saved file holds at least a header.
  if (plain.empty()) return std::nullopt;
  return Utf16BytesToUtf8(plain, false);
}

}  // namespace orbel
