// Build-time generator of the embedded file table: walks the interface export, compresses every
// file with brotli (22-bit window) and finds a perfect hash over the file keys. It writes the
// streams as one blob (<output>.bin), an assembler source that includes the blob as it is
// (<output>.S), and a small C++ source with the table that points into it (<output>.cpp).
//
//   embed_files <export folder> <output .cpp> [<qualified name of the accessor function>]

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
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
// following digit is never swallowed. Used for the keys only: the streams go into the blob.
void write_key_literal(std::ostream& out, const std::string& key) {
  out << '"';
  for (const char c : key) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
      out << c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      out << escape;
    }
  }
  out << '"';
}

// Compresses every file on all cores; brotli at its highest quality is the whole cost of a run.
void compress_all(std::vector<FileEntry>& entries,
                  const std::vector<std::vector<std::uint8_t>>& data) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto work = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      try {
        entries[i].compressed = compress(data[i]);
      } catch (...) {
        const std::lock_guard lock(failure_lock);
        failure = std::current_exception();
      }
    }
  };
  const std::size_t count =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, entries.size());
  std::vector<std::jthread> workers;
  for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  workers.clear();
  if (failure) std::rethrow_exception(failure);
}

// The blob's symbol: unique per accessor, so several tables can live in one executable.
std::string blob_symbol(const std::string& accessor) {
  std::string symbol;
  for (const char c : accessor) symbol += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  while (symbol.find("__") != std::string::npos) symbol.replace(symbol.find("__"), 2, "_");
  return symbol + "_streams";
}

// An assembler source that puts the blob into read-only data as it is, so the compiler never
// sees the bytes. The preprocessor picks the section syntax of the object format.
std::string assembler_source(const std::string& symbol, const fs::path& blob) {
  std::string path;
  for (const char c : fs::absolute(blob).generic_string()) {
    if (c == '"' || c == '\\') path += '\\';
    path += c;
  }
  std::ostringstream out;
  out << "// Generated by tools/embed from the interface export; do not edit.\n"
         "#if defined(__APPLE__) || (defined(_WIN32) && !defined(_WIN64))\n"
         "#define TV_SYMBOL _"
      << symbol
      << "\n"
         "#else\n"
         "#define TV_SYMBOL "
      << symbol
      << "\n"
         "#endif\n"
         "#if defined(_WIN32)\n"
         "  .section .rdata,\"dr\"\n"
         "#else\n"
         "  .section .rodata\n"
         "#endif\n"
         "  .balign 16\n"
         "  .globl TV_SYMBOL\n"
         "#if defined(__ELF__)\n"
         "  .hidden TV_SYMBOL\n"
         "  .type TV_SYMBOL, %object\n"
         "#endif\n"
         "TV_SYMBOL:\n"
         "  .incbin \""
      << path
      << "\"\n"
         "#if defined(__ELF__)\n"
         "  .size TV_SYMBOL, . - TV_SYMBOL\n"
         "  .section .note.GNU-stack,\"\",%progbits\n"
         "#endif\n";
  return out.str();
}

// Writes only on change, so an unchanged export rebuilds nothing after it.
bool write_if_changed(const fs::path& path, const std::string& text) {
  std::ifstream existing(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(existing)),
                        std::istreambuf_iterator<char>());
  if (existing.is_open() && old == text) return true;
  existing.close();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::cerr << "embed_files: cannot write " << path << "\n";
    return false;
  }
  return true;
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
  const fs::path source = argv[2];
  const fs::path blob = fs::path(source).replace_extension(".bin");
  const fs::path assembler = fs::path(source).replace_extension(".S");

  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file()) files.push_back(item.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::cerr << "embed_files: " << root << " holds no file\n";
    return 1;
  }

  std::vector<FileEntry> entries;
  std::vector<std::vector<std::uint8_t>> contents;
  std::vector<std::string> script_hashes;
  for (const auto& path : files) {
    auto data = read_file(path);
    std::string key = "/";
    key.append(fs::relative(path, root).generic_string());
    if (key.size() >= 3 && key.substr(key.size() - 3) == ".js")
      script_hashes.push_back(script_hash(data));
    entries.push_back({std::move(key), {}, {}});
    contents.push_back(std::move(data));
  }
  compress_all(entries, contents);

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
  const std::string symbol = blob_symbol(accessor);

  // The streams one after another in slot order; each entry points at its own.
  std::string streams;
  std::vector<std::size_t> offset_in_slot(entries.size());
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const FileEntry& e = entries[entry_in_slot[slot]];
    offset_in_slot[slot] = streams.size();
    streams.append(e.compressed.begin(), e.compressed.end());
  }

  std::ostringstream out;
  out << "// Generated by tools/embed from the interface export; do not edit.\n"
         "#include \"shell/core/embedded_file_table.hpp\"\n\n";
  if (!accessor_namespace.empty()) out << "namespace " << accessor_namespace << " {\n";
  out << "const tv::shell::EmbeddedTableData& " << accessor_name << "();\n";
  if (!accessor_namespace.empty()) out << "}\n";
  // The bytes of every stream, assembled from the blob beside this file.
  out << "\nextern \"C\" const unsigned char " << symbol << "["
      << std::max<std::size_t>(streams.size(), 1)
      << "];\n\n"
         "namespace {\n\n"
         "using tv::shell::Displacement;\nusing tv::shell::EmbeddedFile;\nusing "
         "tv::shell::ScriptHashData;\n\n";
  out << "constinit const Displacement displacements[] = {\n";
  for (const auto& [d1, d2] : placement->displacements)
    out << "    {" << d1 << "u, " << d2 << "u},\n";
  out << "};\n\nconstinit const EmbeddedFile entries[] = {\n";
  for (std::size_t slot = 0; slot < entries.size(); ++slot) {
    const FileEntry& e = entries[entry_in_slot[slot]];
    out << "    {";
    write_key_literal(out, e.key);
    out << ", " << e.key.size() << "u, " << symbol << " + " << offset_in_slot[slot] << "u, "
        << e.compressed.size() << "u},\n";
  }
  out << "};\n\nconstinit const ScriptHashData global_script_hashes[] = {\n";
  for (const auto& h : script_hashes)
    out << "    {tv::shell::ScriptHash::Kind::script, \"" << h << "\"},\n";
  if (script_hashes.empty()) out << "    {tv::shell::ScriptHash::Kind::script, nullptr},\n";
  out << "};\n\n"
         "constinit const tv::shell::EmbeddedTableData table = {\n"
         "    {"
      << placement->key << "ull, displacements, " << placement->displacements.size()
      << "u, entries, " << entries.size() << "u},\n    global_script_hashes, "
      << script_hashes.size() << "u, " << placement->key
      << "ull};\n\n}  // namespace\n\n"
         "const tv::shell::EmbeddedTableData& "
      << accessor << "() { return table; }\n";

  // An empty blob still assembles to one byte, so the declared bound always holds.
  if (streams.empty()) streams.push_back('\0');
  if (!write_if_changed(blob, streams) ||
      !write_if_changed(assembler, assembler_source(symbol, blob)) ||
      !write_if_changed(source, out.str()))
    return 1;
  std::cerr << "embed_files: " << entries.size() << " files, " << script_hashes.size()
            << " scripts, " << streams.size() << " compressed bytes, hash key " << placement->key
            << "\n";
  return 0;
}
