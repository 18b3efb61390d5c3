#include "foundation/settings/hashed_string_list.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

TEST(CStringHash, HashFollowsTheCodeUnitsOfTheKey) {
  EXPECT_EQ(CStringHash::Hash(""), 0xFFFFFFFFu);  // length - 1 with nothing mixed in
  EXPECT_EQ(CStringHash::Hash("A"), 65u + 1013904223u);
  // A non-ASCII key hashes its UTF-16 code units: U+00FC is one unit, U+1F600 two.
  EXPECT_EQ(CStringHash::Hash("\xC3\xBC"), 0xFCu + 1013904223u);
  const std::uint32_t first = 1u * 1664525u + 0xD83Du + 1013904223u;
  EXPECT_EQ(CStringHash::Hash("\xF0\x9F\x98\x80"), first * 1664525u + 0xDE00u + 1013904223u);
  // Only the first 64 units mix in; the length still counts.
  const std::string base(64, 'x');
  EXPECT_NE(CStringHash::Hash(base + "a"), CStringHash::Hash(base));
  EXPECT_EQ(CStringHash::Hash(base + "a"), CStringHash::Hash(base + "b"));
}

TEST(CHashedStringList, LookupsFindTheLastEqualEntryAndFollowChanges) {
  CHashedStringList list;
  const std::string longName(70, 'k');
  list.Add("A=1");
  list.Add("raw line");
  list.Add(longName + "a=1");
  list.Add(longName + "b=2");  // shares the first 64 units, so the same bucket
  list.Add("A=2");
  EXPECT_EQ(list.IndexOfName("A"), 4);
  EXPECT_EQ(list.IndexOfName(longName + "a"), 2);
  EXPECT_EQ(list.IndexOfName(longName + "b"), 3);
  EXPECT_EQ(list.IndexOfName("raw line"), -1);  // a line without "=" has no name
  EXPECT_EQ(list.IndexOf("raw line"), 1);
  EXPECT_EQ(list.IndexOf("a=1"), -1);
  list.Delete(4);
  EXPECT_EQ(list.IndexOfName("A"), 0);
  EXPECT_EQ(list.IndexOf("A=2"), -1);
  list.Add("A=3");
  EXPECT_EQ(list.IndexOfName("A"), 4);
  list.Clear();
  EXPECT_EQ(list.IndexOfName("A"), -1);
}

// A save adds a key and looks up the next one, line after line: the lookups stay right while
// the list grows (the lines move when it reallocates) and the hash's buckets grow, short
// (in-place) and long (heap) texts alike, with later equal names found first.
TEST(CHashedStringList, LookupsBetweenAddsOfALongListStayRight) {
  CHashedStringList list;
  const std::string tail(40, 't');
  constexpr int kLines = 20000;
  for (int i = 0; i < kLines; ++i) {
    const std::string name = (i % 2 ? "K" : "Key" + tail) + std::to_string(i % 7000);
    ASSERT_EQ(list.IndexOfName(name), i >= 7000 ? i - 7000 : -1) << name;
    list.Add(name + "=" + std::to_string(i));
    ASSERT_EQ(list.IndexOfName(name), i) << name;
    ASSERT_EQ(list.IndexOf(name + "=" + std::to_string(i)), i);
  }
  for (int i = kLines - 7000; i < kLines; ++i)
    EXPECT_EQ(list.IndexOfName((i % 2 ? "K" : "Key" + tail) + std::to_string(i % 7000)), i);
}

}  // namespace
}  // namespace orbel
