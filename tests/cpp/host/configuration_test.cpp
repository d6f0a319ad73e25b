/*
 * Pins the values the built-in application context is generated with: identity, the single window
 * and its flags, security switches, build and bundle paths, updater settings, package information,
 * the window icon's pixels and the assembled context. Alongside these, it tests the URL and
 * semantic-version helpers from shell. Each test builds its own configuration, so no test depends
 * on another having run first.
 */
#include "context/configuration.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "context/application_context.hpp"
#include "context/application_package.hpp"
#include "context/window_icon.hpp"
#include "shell/core/url.hpp"

namespace {

using tv::shell::Json;

// The optional window fields are checked as one expression, so a failure here does not say which
// of them is set.
TEST(Configuration, HoldsTheIdentityAndTheWindowMain) {
  const auto config = tv::context::build_configuration();
  EXPECT_EQ(config.product_name, "Tolvane Ventrel");
  EXPECT_EQ(config.version, "1.0.3");
  EXPECT_EQ(config.identifier, "com.tolvane-ventrel.app");
  ASSERT_EQ(config.app.windows.size(), 1u);
  const auto& w = config.app.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Tolvane Ventrel");
  EXPECT_EQ(w.width, 1000.0);
  EXPECT_EQ(w.height, 650.0);
  EXPECT_EQ(w.min_width, 600.0);
  EXPECT_EQ(w.min_height, 400.0);
  EXPECT_FALSE(w.max_width || w.max_height || w.x || w.y || w.theme || w.background_color ||
               w.user_agent);
  // The flags are copied into an initializer list, so a failure reports only the value and not
  // which flag it was; split the list to find it.
  for (const bool on : {w.create, w.drag_drop_enabled, w.resizable, w.maximizable, w.minimizable,
                        w.closable, w.focus, w.visible, w.decorations, w.shadow})
    EXPECT_TRUE(on);
  for (const bool off : {w.center, w.fullscreen, w.transparent, w.maximized, w.always_on_bottom,
                         w.always_on_top, w.visible_on_all_workspaces, w.content_protected,
                         w.skip_taskbar, w.hidden_title, w.accept_first_mouse, w.incognito,
                         w.zoom_hotkeys_enabled, w.browser_extensions_enabled, w.use_https_scheme})
    EXPECT_FALSE(off);
  EXPECT_EQ(w.title_bar_style, tv::shell::TitleBarStyle::visible);
}

// All four switches must be unset or off, which matches the served responses carrying no
// content-security header.
TEST(Configuration, HasNoContentSecurityPolicyAndNoPrototypeFreezing) {
  const auto config = tv::context::build_configuration();
  EXPECT_FALSE(config.app.security.csp);
  EXPECT_FALSE(config.app.security.dev_csp);
  EXPECT_FALSE(config.app.security.freeze_prototype);
  EXPECT_FALSE(config.app.security.with_global_api);
}

TEST(Configuration, HoldsBuildAndBundleSettings) {
  const auto config = tv::context::build_configuration();
  // to_string gives the parsed development address back in normal form, here with its trailing
  // slash.
  EXPECT_EQ(config.build.dev_url.to_string(), "http://localhost:3000/");
  EXPECT_EQ(config.build.frontend_dist, "../out");
  EXPECT_EQ(config.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                           "icons/128x128@2x.png",
                                                           "icons/icon.icns", "icons/icon.ico"}));
}

// The key names are compared as a sequence, so reordering the updater settings fails this test,
// and no command set other than the updater may have settings.
TEST(Configuration, GivesOnlyTheUpdaterSettingsInKeyOrder) {
  const auto config = tv::context::build_configuration();
  ASSERT_EQ(config.command_set_settings.size(), 1u);
  const Json& updater = config.command_set_settings.at("updater");
  std::vector<std::string> keys;
  for (const auto& [key, value] : updater.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"dialog", "endpoints", "pubkey", "windows"}));
  EXPECT_EQ(updater["dialog"], true);
  ASSERT_EQ(updater["endpoints"].size(), 1u);
  // Only the scheme and the end of the path are checked, so the host can change without breaking
  // the test.
  const std::string endpoint = updater["endpoints"][0];
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  EXPECT_TRUE(endpoint.ends_with("/tolvane/ventrel/latest.json"));
  EXPECT_TRUE(updater["pubkey"].is_string());
  EXPECT_EQ(updater["windows"], (Json{{"installMode", "passive"}}));
}

// Refused in turn: a missing scheme, an unclosed bracket in the host, a port above 65535 and an
// empty host.
TEST(DevelopmentUrl, ParsesOrFails) {
  EXPECT_TRUE(tv::shell::parse_url("http://localhost:3000/"));
  EXPECT_FALSE(tv::shell::parse_url("localhost:3000"));
  EXPECT_FALSE(tv::shell::parse_url("http://[not a host"));
  EXPECT_FALSE(tv::shell::parse_url("http://host:99999/"));
  EXPECT_FALSE(tv::shell::parse_url("http:///path"));
}

// The updater sends and compares URLs in this form, so the user's part and the host as written
// stay, where the development address takes them apart.
TEST(NormalUrl, GivesLibcurlsFormOrFails) {
  const std::pair<const char*, const char*> cases[] = {
      {"HTTPS://U.Example/a/./b/../c", "https://U.Example/a/c"},
      {"https://user:pw@u.example", "https://user:pw@u.example/"},
      {"https://u.example:443/x?q=1#f", "https://u.example:443/x?q=1#f"},
      {"https:///x", "https://x/"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(tv::shell::normalize_url(in).value(), out);
  }
  // A string without a scheme and one with an unescaped space are both refused.
  EXPECT_FALSE(tv::shell::normalize_url("u.example/x"));
  EXPECT_FALSE(tv::shell::normalize_url("https://u.example/a b"));
}

// Built from the version constant, so the parsed parts 1, 0 and 3 must agree with the string form,
// and there must be no pre-release or build part.
TEST(PackageInfo, ReportsNameAndParsedVersion) {
  const auto info = tv::context::build_package_info(tv::context::kVersion);
  EXPECT_EQ(info.name, "Tolvane Ventrel");
  EXPECT_EQ(info.version.to_string(), "1.0.3");
  EXPECT_EQ(info.version.major, 1u);
  EXPECT_EQ(info.version.minor, 0u);
  EXPECT_EQ(info.version.patch, 3u);
  EXPECT_TRUE(info.version.pre.empty() && info.version.build.empty());
  EXPECT_EQ(info.description, "Desktop application for statistics of measurement data");
  EXPECT_EQ(info.package_name, "tolvane-ventrel");
  EXPECT_FALSE(info.authors.empty());
}

// Leading zeros, a two-part version and an empty pre-release are rejected. A pre-release ranks
// below its release, numeric parts compare as numbers (3 before 10, not as text), and build
// metadata does not affect precedence.
TEST(SemVer, ParsesAndOrders) {
  EXPECT_FALSE(tv::shell::parse_semver("1.0"));
  EXPECT_FALSE(tv::shell::parse_semver("01.0.3"));
  EXPECT_FALSE(tv::shell::parse_semver("1.0.3-"));
  const auto pre = tv::shell::parse_semver("1.0.3-beta.2+build.7");
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->pre, "beta.2");
  EXPECT_EQ(pre->build, "build.7");
  EXPECT_LT(tv::shell::compare_precedence(*pre, *tv::shell::parse_semver("1.0.3")), 0);
  EXPECT_LT(tv::shell::compare_precedence(*tv::shell::parse_semver("1.0.3"),
                                          *tv::shell::parse_semver("1.0.10")),
            0);
  EXPECT_EQ(tv::shell::compare_precedence(*tv::shell::parse_semver("1.0.3+a"),
                                          *tv::shell::parse_semver("1.0.3+b")),
            0);
}

TEST(WindowIcon, IsA32By32PurpleBadgeOnTransparency) {
  const auto icon = tv::context::default_window_icon();
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // pixel(x, y) slices 4 bytes at (y*32+x)*4, so pixel(16, 4) starts at byte (4*32+16)*4 = 576.
  const auto pixel = [&](int x, int y) {
    return icon.rgba.subspan(static_cast<std::size_t>((y * 32 + x) * 4), 4);
  };
  EXPECT_EQ(pixel(0, 0)[3], 0);    // a corner lies outside the hexagon
  const auto edge = pixel(16, 4);  // the purple body above the white ring
  EXPECT_EQ(edge[3], 255);
  // Blue and red both above green is what this test takes as purple.
  EXPECT_GT(edge[2], edge[1]);
  EXPECT_GT(edge[0], edge[1]);
  // Symmetric left to right.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(x, y)[3], pixel(31 - x, y)[3]) << x << "," << y;
}

// Expects no app icon, but does expect a window icon, an asset table that holds /index.html, and
// an access authority.
TEST(ApplicationContext, HoldsEveryPart) {
  const auto context = tv::context::build_application_context();
  EXPECT_EQ(context.config.product_name, "Tolvane Ventrel");
  EXPECT_EQ(context.package_info.version.to_string(), "1.0.3");
  EXPECT_FALSE(context.app_icon);
  ASSERT_TRUE(context.default_window_icon);
  ASSERT_TRUE(context.assets);
  EXPECT_TRUE(context.assets->get("/index.html"));
  ASSERT_TRUE(context.authority);
}

}  // namespace
