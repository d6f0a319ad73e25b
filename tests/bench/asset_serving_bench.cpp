// Serving one request for every embedded file (lookup, brotli decoding, content type) against
// reading the same files from the export folder on disk.
//   asset_serving_bench <export folder> [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "context/embedded_table_data.hpp"
#include "shell/core/asset_serving.hpp"
#include "shell/core/embedded_file_table.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Takes the vector by value, so sorting leaves the caller's samples untouched. For an even count
// it picks the upper middle value, e.g. 14 samples give index 7, the eighth smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

// Exits with 2 on bad usage. Otherwise it exits with 0 when the last round's decoded bytes equal
// its disk bytes and 1 when they differ, so the bench also checks that the embedded files decode
// to their on-disk sizes.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: asset_serving_bench <export folder> [rounds]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  const tv::shell::EmbeddedFileTable table(tv::context::embedded_table_data());
  std::vector<std::string> keys;
  std::size_t compressed = 0;
  // `compressed` sums the stored stream sizes and is printed beside the decoded total.
  for (const auto& [key, stream] : table.iter()) {
    keys.emplace_back(key);
    compressed += stream.size();
  }

  std::vector<double> served_ms, disk_ms;
  std::size_t served_bytes = 0, disk_bytes = 0;
  // The extra round 0 is dropped as warm-up, so `rounds` timed samples remain per method; the
  // default of 15 runs 16 passes.
  for (int round = 0; round < rounds + 1; ++round) {
    // Reset every round, so the printed byte totals are those of the final round.
    served_bytes = disk_bytes = 0;
    const auto a = Clock::now();
    // Each key is prefixed with the scheme and host to form the request URL, and only the decoded
    // body's size is kept.
    for (const auto& key : keys) served_bytes += tv::shell::serve_embedded_file(table, "tolvane://localhost" + key).body.size();
    const auto b = Clock::now();
    for (const auto& key : keys) {
      // Opened at the end (`ate`) so tellg yields the file size; the buffer is sized to it, then
      // the stream rewinds and reads the whole file. Folder and key are joined as they are, with
      // no separator added.
      std::ifstream in(folder + key, std::ios::binary | std::ios::ate);
      std::vector<char> content(static_cast<std::size_t>(in.tellg()));
      in.seekg(0);
      in.read(content.data(), static_cast<std::streamsize>(content.size()));
      disk_bytes += content.size();
    }
    const auto c = Clock::now();
    if (round == 0) continue;  // warm-up
    served_ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    disk_ms.push_back(std::chrono::duration<double, std::milli>(c - b).count());
  }
  std::printf("asset serving: %zu files, %zu bytes decoded from %zu compressed (disk read %zu bytes), %d rounds\n",
              keys.size(), served_bytes, compressed, disk_bytes, rounds);
  std::printf("  embedded table, all files: median %.2f ms (min %.2f, max %.2f)\n", median(served_ms),
              *std::min_element(served_ms.begin(), served_ms.end()),
              *std::max_element(served_ms.begin(), served_ms.end()));
  std::printf("  disk (page cache), all files: median %.2f ms (min %.2f, max %.2f)\n", median(disk_ms),
              *std::min_element(disk_ms.begin(), disk_ms.end()), *std::max_element(disk_ms.begin(), disk_ms.end()));
  // A value above 1 means serving from the embedded table took longer than reading from the page
  // cache.
  std::printf("  ratio embedded / disk: %.1f\n", median(served_ms) / median(disk_ms));
  return served_bytes == disk_bytes ? 0 : 1;
}
