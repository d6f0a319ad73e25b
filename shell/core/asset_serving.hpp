#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/core/assets.hpp"
#include "shell/core/origin.hpp"

namespace tv::shell {

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  Bytes body;

  const std::string* header(std::string_view name) const;
};

// The request path of an address: without query and fragment, origin, one trailing "/" and
// leading "/"; percent-decoded; "index.html" when empty.
std::string request_path_of(std::string_view address, std::string_view origin = kOrigin);

// The table key of a path: "/" + its components without empty and "." ones; "\" separates too.
std::string file_key_of(std::string_view path);

// The content type from the content's signature, else from the path's extension.
std::string content_type_of(std::span<const std::uint8_t> content, std::string_view request_path);

// The answer to one request for an interface file, with the fallback chain ending at the page.
HttpResponse serve_embedded_file(const Assets& assets, std::string_view address,
                                 std::string_view origin = kOrigin);

}  // namespace tv::shell
