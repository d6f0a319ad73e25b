#include "context/application_context.hpp"

#ifdef TV_HAVE_PERMISSION_SET
#include "context/permissions/permissions.hpp"
#else
#include "context/access_authority_standin.hpp"
#endif
#include "context/configuration.hpp"
#include "context/embedded_table_data.hpp"
#include "context/package_info.hpp"
#include "context/window_icon.hpp"

namespace tv::context {

tv::shell::Context build_application_context() {
  tv::shell::Context context;
  context.config = build_configuration();
  context.assets = std::make_unique<tv::shell::EmbeddedFileTable>(embedded_table_data());
  context.package_info = build_package_info(kVersion);
#ifdef TV_HAVE_PERMISSION_SET
  context.authority = build_access_authority();
#else
  context.authority = build_standin_access_authority();
#endif
  context.app_icon = std::nullopt;
  context.default_window_icon = default_window_icon();
  return context;
}

}  // namespace tv::context
