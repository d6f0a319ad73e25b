/*
 * Assembles the application's shell Context, filling each member from its own factory:
 * configuration, embedded file table, package info for kVersion, access authority and window icon.
 */
#include "context/application_context.hpp"

#include "context/application_package.hpp"
#include "context/configuration.hpp"
#include "context/embedded_table_data.hpp"
#include "context/permissions/permissions.hpp"
#include "context/window_icon.hpp"

namespace tv::context {

tv::shell::Context build_application_context() {
  tv::shell::Context context;
  context.config = build_configuration();
  context.assets = std::make_unique<tv::shell::EmbeddedFileTable>(embedded_table_data());
  context.package_info = build_package_info(kVersion);
  context.authority = build_access_authority();
  // No separate application icon is set; windows get only the default icon.
  context.app_icon = std::nullopt;
  context.default_window_icon = default_window_icon();
  return context;
}

}  // namespace tv::context
