// Build-time generator of the embedded file table: walks the interface export, compresses every
// file with brotli (22-bit window), finds a perfect hash over the file keys and writes one C++
// source that keeps the compressed streams in read-only data.
//
//   embed_files <export folder> <output .cpp> [<qualified name of the accessor function>]

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/core/siphash.hpp"

namespace fs = std::filesystem;
using tv::shell::PerfectHashParts;

namespace {

struct FileEntry {
  std::string key;
  std::vector<std::uint8_t> compressed;
  PerfectHashParts hash;
};

constexpr std::size_t kKeysPerBucket = 5;

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()) + 1024);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, BROTLI_MODE_GENERIC, data.size(), data.data(),
                             &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string script_hash(const std::vector<std::uint8_t>& data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, data.data(), data.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  std::string text = "'sha256-";
  text.append(base64).append("'");
  return text;
}

struct Placement {
  std::uint64_t key;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> displacements;
  std::vector<std::size_t> slot_of_entry;
};

// Tries one hash key: buckets, largest first, each get the first (d1, d2) that puts all their
// keys into free slots.
std::optional<Placement> try_place(std::vector<FileEntry>& entries, std::uint64_t key) {
  const std::size_t n = entries.size();
  const std::size_t bucket_count = (n + kKeysPerBucket - 1) / kKeysPerBucket;
  for (auto& e : entries)
    e.hash = tv::shell::perfect_hash_parts(
        {reinterpret_cast<const std::uint8_t*>(e.key.data()), e.key.size()}, key);
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) buckets[entries[i].hash.g % bucket_count].push_back(i);
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t i = 0; i < bucket_count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  Placement placement{key, std::vector<std::pair<std::uint32_t, std::uint32_t>>(bucket_count),
                      std::vector<std::size_t>(n)};
  std::vector<bool> taken(n, false);
  std::vector<std::uint64_t> tried(n, 0);
  std::uint64_t generation = 0;
  const auto slots = static_cast<std::uint32_t>(n);
  for (const std::size_t b : order) {
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < slots && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < slots && !placed; ++d2) {
        ++generation;
        bool fits = true;
        for (const std::size_t i : buckets[b]) {
          const std::uint32_t slot = tv::shell::displaced_slot(entries[i].hash, d1, d2, slots);
          if (taken[slot] || tried[slot] == generation) {
            fits = false;
            break;
          }
          tried[slot] = generation;
        }
        if (!fits) continue;
        placement.displacements[b] = {d1, d2};
        for (const std::size_t i : buckets[b]) {
          const std::uint32_t slot = tv::shell::displaced_slot(entries[i].hash, d1, d2, slots);
          taken[slot] = true;
          placement.slot_of_entry[i] = slot;
        }
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  return placement;
}

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Bytes as the body of an ordinary string literal; octal escapes always take three digits so a
// following digit is never swallowed.
void write_literal(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
  std::size_t column = 0;
  out << '"';
  for (const std::uint8_t b : bytes) {
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
      out << static_cast<char>(b);
      column += 1;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      out << escape;
      column += 4;
    }
    if (column >= 100) {
      out << "\"\n\"";
      column = 0;
    }
  }
  out << '"';
}

void write_key_literal(std::ostream& out, const std::string& key) {
  write_literal(out, std::vector<std::uint8_t>(key.begin(), key.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: embed_files <export folder> <output .cpp> [<accessor>]\n";
    return 2;
  }
  if (sodium_init() < 0) return 1;
  const fs::path root = argv[1];
  if (!fs::is_directory(root)) {
    std::cerr << "embed_files: no folder " << root << "\n";
    return 1;
  }

  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file()) files.push_back(item.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::cerr << "embed_files: " << root << " holds no file\n";
    return 1;
  }

  std::vector<FileEntry> entries;
  std::vector<std::string> script_hashes;
  for (const auto& path : files) {
    const auto data = read_file(path);
    std::string key = "/";
    key.append(fs::relative(path, root).generic_string());
    if (key.size() >= 3 && key.substr(key.size() - 3) == ".js")
      script_hashes.push_back(script_hash(data));
    entries.push_back({std::move(key), compress(data), {}});
  }

  std::uint64_t seed = 0x7456'6e74'7265'6c31ULL;
  std::optional<Placement> placement;
  for (int attempt = 0; attempt < 10000 && !placement; ++attempt)
    placement = try_place(entries, splitmix64(seed));
  if (!placement) {
    std::cerr << "embed_files: no perfect hash found\n";
    return 1;
  }

  std::vector<std::size_t> entry_in_slot(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) entry_in_slot[placement->slot_of_entry[i]] = i;

  const std::string accessor = argc == 4 ? argv[3] : "tv::context::embedded_table_data";
  const auto last_scope = accessor.rfind("::");
  const std::string accessor_namespace =
      last_scope == std::string::npos ? "" : accessor.substr(0, last_scope);
  const std::string accessor_name =
      last_scope == std::string::npos ? accessor : accessor.substr(last_scope + 2);

  std::ostringstream out;
  out << "// Generated by tools/embed from the interface export; do not edit.\n"
         "#include \"shell/core/embedded_file_table.hpp\"\n\n";
  if (!accessor_namespace.empty()) out << "namespace " << accessor_namespace << " {\n";
  out << "const tv::shell::EmbeddedTableData& " << accessor_name << "();\n";
  if (!accessor_namespace.empty()) out << "}\n";
  out << "\n"
         "namespace {\n\n"
         "using tv::shell::Displacement;\nusing tv::shell::EmbeddedFile;\nusing "
         "tv::shell::ScriptHashData;\n\n";
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const FileEntry& e = entries[entry_in_slot[slot]];
    out << "// " << e.key << "\nconst unsigned char content_" << slot << "[] =\n";
    write_literal(out, e.compressed);
    out << ";\n";
  }
  out << "\nconst Displacement displacements[] = {\n";
  for (const auto& [d1, d2] : placement->displacements)
    out << "    {" << d1 << "u, " << d2 << "u},\n";
  out << "};\n\nconst EmbeddedFile entries[] = {\n";
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const FileEntry& e = entries[entry_in_slot[slot]];
    out << "    {";
    write_key_literal(out, e.key);
    out << ", " << e.key.size() << "u, content_" << slot << ", " << e.compressed.size() << "u},\n";
  }
  out << "};\n\nconst ScriptHashData global_script_hashes[] = {\n";
  for (const auto& h : script_hashes)
    out << "    {tv::shell::ScriptHash::Kind::script, \"" << h << "\"},\n";
  if (script_hashes.empty()) out << "    {tv::shell::ScriptHash::Kind::script, nullptr},\n";
  out << "};\n\n"
         "const tv::shell::EmbeddedTableData table = {\n"
         "    {"
      << placement->key << "ull, displacements, " << placement->displacements.size()
      << "u, entries, " << entries.size() << "u},\n    global_script_hashes, "
      << script_hashes.size() << "u, " << placement->key
      << "ull};\n\n}  // namespace\n\n"
         "const tv::shell::EmbeddedTableData& "
      << accessor << "() { return table; }\n";

  // Write only on change so an unchanged export does not rebuild the executable.
  const std::string text = out.str();
  std::ifstream existing(argv[2], std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(existing)),
                        std::istreambuf_iterator<char>());
  if (old != text) {
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
      std::cerr << "embed_files: cannot write " << argv[2] << "\n";
      return 1;
    }
  }
  std::cerr << "embed_files: " << entries.size() << " files, " << script_hashes.size()
            << " scripts, hash key " << placement->key << "\n";
  return 0;
}
