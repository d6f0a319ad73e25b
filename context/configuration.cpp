/*
 * Builds the compiled-in shell Config: one window labelled "main" with fixed sizes, a build
 * section holding the parsed development URL and the "../out" folder, the bundle's icon paths, and
 * updater settings. The updater's endpoint and public key come from macros, and the preprocessor
 * checks below stop the build if either is undefined.
 */
#include "context/configuration.hpp"

#include "shell/core/fatal_stop.hpp"

#ifndef TV_UPDATE_ENDPOINT
#error "TV_UPDATE_ENDPOINT must be set by the build"
#endif
#ifndef TV_UPDATE_PUBKEY
#error "TV_UPDATE_PUBKEY must be set by the build"
#endif

namespace tv::context {

using tv::shell::Json;

namespace {

// Opens at 1000 x 650 and cannot be made smaller than 600 x 400.
tv::shell::WindowConfig main_window(const std::string& title) {
  tv::shell::WindowConfig w;
  w.label = "main";
  w.url = "index.html";
  w.title = title;
  w.width = 1000.0;
  w.height = 650.0;
  w.min_width = 600.0;
  w.min_height = 400.0;
  return w;
}

// Stored under the "updater" key: the update dialog is on, there is exactly one endpoint, and
// installs on Windows run in passive mode.
Json update_settings() {
  Json settings = Json::object();
  settings["dialog"] = true;
  settings["endpoints"] = Json::array({TV_UPDATE_ENDPOINT});
  settings["pubkey"] = std::string(TV_UPDATE_PUBKEY);
  settings["windows"] = Json{{"installMode", "passive"}};
  return settings;
}

}  // namespace

tv::shell::Config build_configuration(const std::string& dev_url) {
  const std::string product_name = kProductName;
  const std::string version = kVersion;
  const std::string identifier = kIdentifier;

  tv::shell::AppConfig app;
  app.windows.push_back(main_window(product_name));

  // An unparsable dev_url ends in fatal_stop, so the dereference of parsed below only runs on
  // success.
  auto parsed = tv::shell::parse_url(dev_url);
  if (!parsed) tv::shell::fatal_stop("called `Result::unwrap()` on an `Err` value", parsed.error());
  tv::shell::BuildConfig build{*std::move(parsed), "../out"};

  tv::shell::BundleConfig bundle{{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                  "icons/icon.icns", "icons/icon.ico"}};

  tv::shell::Config config;
  config.identifier = identifier;
  config.product_name = product_name;
  config.version = version;
  config.app = std::move(app);
  config.build = std::move(build);
  config.bundle = std::move(bundle);
  config.command_set_settings.emplace("updater", update_settings());
  return config;
}

}  // namespace tv::context
