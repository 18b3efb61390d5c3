#pragma once
// The check every token table of a coded setting passes: each code's text selects that code
// again, in upper and lower case, so no token is hidden behind an earlier one it begins with.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "foundation/settings/setting_tokens.h"

namespace orbel::test {

struct TokenTable {
  const char* name;
  std::span<const SettingToken> tokens;
};

inline void ExpectEveryCodeSelectsItself(const TokenTable& t) {
  for (const SettingToken& token : t.tokens) {
    const std::string text = TokenText(token.code, t.tokens);
    EXPECT_EQ(TokenCode(text, t.tokens), token.code) << t.name << " " << text;
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    EXPECT_EQ(TokenCode(lower, t.tokens), token.code) << t.name << " " << lower;
  }
}

}  // namespace orbel::test
