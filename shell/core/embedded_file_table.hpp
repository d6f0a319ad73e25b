#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/core/assets.hpp"

namespace tv::shell {

// One file of the table; every pointer is into the executable's read-only data.
struct EmbeddedFile {
  const char* key;
  std::size_t key_length;
  const std::uint8_t* content;  // one complete brotli stream
  std::size_t content_length;
};

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

// The perfect-hash map as the build's table generator emits it.
struct PerfectHashMapData {
  std::uint64_t key;
  const Displacement* displacements;
  std::size_t displacement_count;
  const EmbeddedFile* entries;
  std::size_t entry_count;
};

struct ScriptHashData {
  ScriptHash::Kind kind;
  const char* value;
};

struct EmbeddedTableData {
  PerfectHashMapData files;
  const ScriptHashData* global_script_hashes;
  std::size_t global_script_hash_count;
  std::uint64_t page_script_hash_key;  // the page script hash map is empty
};

// The slot a key hashes to, or nothing when the map is empty.
std::optional<std::size_t> perfect_hash_slot(const PerfectHashMapData& map, std::string_view key);

// The entry holding exactly that key: one hash, one comparison.
const EmbeddedFile* find_embedded_file(const PerfectHashMapData& map, std::string_view key);

// Decodes one complete brotli stream; nothing when it does not decode.
std::optional<Bytes> brotli_decode(std::span<const std::uint8_t> stream);

// The four operations over generated table data; owns nothing but itself.
class EmbeddedFileTable final : public Assets {
 public:
  explicit EmbeddedFileTable(const EmbeddedTableData& data) : data_(data) {}

  std::optional<Bytes> get(std::string_view key) const override;
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter() const override;
  std::vector<ScriptHash> csp_hashes(std::string_view html_key) const override;

 private:
  const EmbeddedTableData& data_;
};

}  // namespace tv::shell
