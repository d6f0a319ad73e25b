// The served-path rule: from a request address to the file the web view is answered with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/core/asset_serving.hpp"
#include "shell/core/embedded_file_table.hpp"

namespace tv::test {
const tv::shell::EmbeddedTableData& fixture_table();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::shell;
  static const EmbeddedFileTable table(tv::test::fixture_table());
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  for (const std::string& address :
       {std::string(kOrigin) + std::string(input), std::string(input)}) {
    const std::string path = request_path_of(address);
    const std::string key = file_key_of(path);
    // A key starts with "/" and holds no empty, "." or "\" component.
    if (key.empty() || key.front() != '/') std::abort();
    if (key.find("//") != std::string::npos || key.find('\\') != std::string::npos) std::abort();
    if (key.size() > 1 && key.back() == '/') std::abort();
    if (key.find("/./") != std::string::npos || key.ends_with("/.")) std::abort();
    if (file_key_of(key) != key) std::abort();

    const HttpResponse response = serve_embedded_file(table, address);
    // The fixture holds /index.html, so every address is answered with some file.
    if (response.status != 200) std::abort();
    if (!response.header("Content-Type") || !response.header("Access-Control-Allow-Origin"))
      std::abort();
    (void)table.get(input);
    (void)content_type_of({data, size}, input);
  }
  return 0;
}
