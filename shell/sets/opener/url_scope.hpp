#pragma once

#include <string_view>

#include "shell/core/access_authority.hpp"

namespace tv::sets {

// False when `url` holds a control character or white space (line breaks, tabs, spaces, their
// Unicode kin) or is no UTF-8: a handler could read such a text as more than one address.
bool is_single_address(std::string_view url);

// True when `url` matches a `url` pattern of the scope's allow list and none of its deny list.
bool scope_admits_url(const shell::Scope& scope, std::string_view url);

// True when `path` matches a `path` pattern of the scope's allow list and none of its deny list.
bool scope_admits_path(const shell::Scope& scope, std::string_view path);

}  // namespace tv::sets
