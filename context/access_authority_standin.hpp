/*
 * Declares a factory that hands the caller sole ownership of an AccessAuthority.
 */
#pragma once

#include <memory>

#include "shell/core/access_authority.hpp"

namespace tv::context {

std::unique_ptr<tv::shell::AccessAuthority> build_standin_access_authority();

}  // namespace tv::context
