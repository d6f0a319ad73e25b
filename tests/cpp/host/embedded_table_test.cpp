/*
 * Exercises the generated embedded-file tables. A perfect-hash lookup must give each key its own
 * slot, and an exact byte comparison must turn away other keys that hash to an occupied slot.
 * Brotli must decode each entry, the listing must hold the compressed streams, and a page must get
 * hashes for its scripts. Two fixture tables and the application's own table are checked, so the
 * generator's output is tested at different sizes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "context/embedded_table_data.hpp"
#include "shell/core/embedded_file_table.hpp"

namespace tv::test {
const tv::shell::EmbeddedTableData& fixture_table();
const tv::shell::EmbeddedTableData& wide_table();
}  // namespace tv::test

namespace {

using tv::shell::EmbeddedFileTable;
using tv::shell::EmbeddedTableData;
using tv::shell::find_embedded_file;
using tv::shell::perfect_hash_slot;

std::string text_of(const std::optional<tv::shell::Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Entry i must sit in slot i, and the lookup must return that very entry's address; the set then
// confirms that no two keys share a slot.
void expect_every_key_in_its_own_slot(const EmbeddedTableData& data) {
  std::set<std::size_t> slots;
  for (std::size_t i = 0; i < data.files.entry_count; ++i) {
    const auto& entry = data.files.entries[i];
    const std::string_view key(entry.key, entry.key_length);
    const auto slot = perfect_hash_slot(data.files, key);
    ASSERT_TRUE(slot) << key;
    EXPECT_EQ(*slot, i) << key;
    EXPECT_EQ(find_embedded_file(data.files, key), &entry) << key;
    slots.insert(*slot);
  }
  EXPECT_EQ(slots.size(), data.files.entry_count);
}

TEST(EmbeddedFileTable, EveryKeyLandsInItsOwnSlot) {
  const auto& wide = tv::test::wide_table();
  // Pins the shape of the fixture: 168 entries hashed through 34 displacement values.
  EXPECT_EQ(wide.files.entry_count, 168u);
  EXPECT_EQ(wide.files.displacement_count, 34u);
  expect_every_key_in_its_own_slot(wide);
  expect_every_key_in_its_own_slot(tv::test::fixture_table());
  expect_every_key_in_its_own_slot(tv::context::embedded_table_data());
}

TEST(EmbeddedFileTable, ASameLengthKeyNotInTheTableMisses) {
  const auto& files = tv::test::wide_table().files;
  // Find a key that is not in the table but hashes to a slot whose key has its length, so the
  // byte comparison is what turns it away.
  const std::string known(files.entries[0].key, files.entries[0].key_length);
  bool probed = false;
  // Overwrites part of a known key with the counter, keeping its length, until a probe lands in a
  // slot whose key is just as long but different. For i = 12, the two characters starting 10 from
  // the end become "12".
  for (int i = 0; i < 100000 && !probed; ++i) {
    std::string probe = known;
    const std::string suffix = std::to_string(i);
    probe.replace(probe.size() - suffix.size() - 8, suffix.size(), suffix);
    ASSERT_EQ(probe.size(), known.size());
    const auto slot = perfect_hash_slot(files, probe);
    const auto& target = files.entries[*slot];
    if (target.key_length != probe.size() ||
        std::string_view(target.key, target.key_length) == probe)
      continue;
    EXPECT_EQ(find_embedded_file(files, probe), nullptr) << probe;
    probed = true;
  }
  EXPECT_TRUE(probed);
  // A bare slash and the empty key are expected to miss as well.
  EXPECT_EQ(find_embedded_file(files, "/"), nullptr);
  EXPECT_EQ(find_embedded_file(files, ""), nullptr);
}

// Keys must match byte for byte, so a change of case, a missing leading slash or a trailing slash
// all miss.
TEST(EmbeddedFileTable, DecodesTheFilesExactly) {
  const EmbeddedFileTable table(tv::test::fixture_table());
  EXPECT_EQ(text_of(table.get("/index.txt")), "1:payload\n");
  EXPECT_EQ(text_of(table.get("/_next/static/css/sheet.css")), "body{color:red}");
  EXPECT_FALSE(table.get("/INDEX.TXT"));
  EXPECT_FALSE(table.get("index.txt"));
  EXPECT_FALSE(table.get("/index.txt/"));
}

// All 13 listed streams are still compressed and must each decode, and only one script hash is
// expected for /index.html.
TEST(EmbeddedFileTable, ListsEveryFileCompressedAndHashesEveryScript) {
  const EmbeddedFileTable table(tv::test::fixture_table());
  const auto all = table.iter();
  ASSERT_EQ(all.size(), 13u);
  for (const auto& [key, stream] : all) EXPECT_TRUE(tv::shell::brotli_decode(stream)) << key;
  const auto hashes = table.csp_hashes("/index.html");
  ASSERT_EQ(hashes.size(), 1u);  // app.js; module.mjs does not end in ".js"
  // SHA-256 of "console.log(1);" in Base64.
  EXPECT_EQ(hashes[0].value, "'sha256-NcFG924SlHfGQGG8hFEeEJDz1NgFlxPmZj3Us1sfdkI='");
  // 53 is 8 for the quote and the sha256- prefix, 44 Base64 characters for 32 bytes, and 1 for the
  // closing quote.
  EXPECT_EQ(hashes[0].value.size(), 53u);
}

// Decoding must use up the stream exactly: the whole entry decodes, but dropping its last byte or
// adding a zero byte fails, and four 0xff bytes fail too.
TEST(BrotliDecode, RefusesBrokenStreams) {
  const EmbeddedFileTable table(tv::test::fixture_table());
  const auto* entry = find_embedded_file(tv::test::fixture_table().files, "/index.html");
  ASSERT_NE(entry, nullptr);
  const std::span<const std::uint8_t> whole(entry->content, entry->content_length);
  EXPECT_TRUE(tv::shell::brotli_decode(whole));
  EXPECT_FALSE(tv::shell::brotli_decode(whole.first(whole.size() - 1)));
  std::vector<std::uint8_t> trailing(whole.begin(), whole.end());
  trailing.push_back(0);
  EXPECT_FALSE(tv::shell::brotli_decode(trailing));
  const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff};
  EXPECT_FALSE(tv::shell::brotli_decode(garbage));
}

}  // namespace
