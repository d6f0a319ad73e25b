/*
 * Serves files compiled into the executable: a key is hashed to one slot of a perfect-hash map,
 * the slot's stored key is compared to confirm it, and the entry's brotli stream is decoded into
 * fresh bytes. Listing hands out the compressed bytes as stored, and every page gets the same
 * global script hashes.
 */
#include "shell/core/embedded_file_table.hpp"

#include <brotli/decode.h>

#include <cstring>
#include <memory>

#include "shell/core/siphash.hpp"

namespace tv::shell {

std::optional<std::size_t> perfect_hash_slot(const PerfectHashMapData& map, std::string_view key) {
  // These checks keep the modulo below from dividing by zero.
  if (map.entry_count == 0 || map.displacement_count == 0) return std::nullopt;
  const auto parts =
      perfect_hash_parts({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}, map.key);
  // The hash part g picks the displacement pair, which displaced_slot combines with the other
  // parts to place the key among entry_count slots.
  const Displacement& d = map.displacements[parts.g % map.displacement_count];
  return displaced_slot(parts, d.d1, d.d2, static_cast<std::uint32_t>(map.entry_count));
}

const EmbeddedFile* find_embedded_file(const PerfectHashMapData& map, std::string_view key) {
  const auto slot = perfect_hash_slot(map, key);
  if (!slot) return nullptr;
  const EmbeddedFile& entry = map.entries[*slot];
  // A perfect hash sends any key, stored or not, to some slot, so the stored key must match in
  // length and bytes before the entry counts as found.
  if (entry.key_length != key.size() || std::memcmp(entry.key, key.data(), key.size()) != 0)
    return nullptr;
  return &entry;
}

std::optional<Bytes> brotli_decode(std::span<const std::uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;
  Bytes out;
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  // Output passes through a 64 KiB stack buffer and is appended after every step, since one file
  // may decode to more than a buffer's worth.
  std::uint8_t buffer[64 * 1024];
  while (true) {
    std::size_t available_out = sizeof buffer;
    std::uint8_t* next_out = buffer;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    out.insert(out.end(), buffer, next_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // Trailing bytes after the stream mean it is not the one complete stream we expect.
      if (available_in != 0) return std::nullopt;
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    // NEEDS_MORE_INPUT ends here too: the whole stream was given at once, so wanting more means it
    // was cut short.
    return std::nullopt;  // an error, or a stream cut short
  }
}

std::optional<Bytes> EmbeddedFileTable::get(std::string_view key) const {
  const EmbeddedFile* entry = find_embedded_file(data_.files, key);
  if (!entry) return std::nullopt;
  return brotli_decode({entry->content, entry->content_length});
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> EmbeddedFileTable::iter()
    const {
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> all;
  all.reserve(data_.files.entry_count);
  for (std::size_t i = 0; i < data_.files.entry_count; ++i) {
    const EmbeddedFile& e = data_.files.entries[i];
    all.emplace_back(std::string_view(e.key, e.key_length),
                     std::span<const std::uint8_t>(e.content, e.content_length));
  }
  return all;
}

std::vector<ScriptHash> EmbeddedFileTable::csp_hashes(std::string_view html_key) const {
  (void)html_key;  // no page has hashes of its own
  std::vector<ScriptHash> hashes;
  for (std::size_t i = 0; i < data_.global_script_hash_count; ++i)
    hashes.push_back({data_.global_script_hashes[i].kind, data_.global_script_hashes[i].value});
  return hashes;
}

}  // namespace tv::shell
