/*
 * Opens URIs with the desktop's default handler through GIO and shows files in the file manager.
 * reveal turns the path into a file URI and asks the session bus's FileManager1 service to show
 * the item. When that gets no reply, it opens the item's parent folder with open_uri instead.
 * Failures come back as the GError's message.
 */
#include <gio/gio.h>

#include <filesystem>

#include "shell/platform/launcher.hpp"

namespace tv::shell::platform {

namespace {

// A null error gives the fixed text "unknown error" rather than reading a message through a null
// pointer.
std::unexpected<std::string> error_text(const GError* error) {
  return unexpected(std::string(error ? error->message : "unknown error"));
}

Result<std::string> file_uri(const std::string& path) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* text = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!text) return error_text(error);
  return std::string(text);
}

class GioLauncher final : public Launcher {
 public:
  Result<void> open_uri(const std::string& uri) override {
    g_autoptr(GError) error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return error_text(error);
    return {};
  }

  Result<void> reveal(const std::string& absolute_path) override {
    const auto uri = file_uri(absolute_path);
    if (!uri) return unexpected(uri.error());
    if (show_in_file_manager(*uri)) return {};
    // Without a file manager service, open the folder that holds the item.
    const auto folder_uri = file_uri(std::filesystem::path(absolute_path).parent_path().string());
    if (!folder_uri) return unexpected(folder_uri.error());
    return open_uri(*folder_uri);
  }

 private:
  // Returns false when no session bus is reachable, or when the call fails or gets no reply within
  // 5000 ms. The floating tuple made by g_variant_new is consumed by the call.
  static bool show_in_file_manager(const std::string& uri) {
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&uris, "s", uri.c_str());
    g_autoptr(GVariant) result = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    return result != nullptr;
  }
};

}  // namespace

std::unique_ptr<Launcher> make_native_launcher() { return std::make_unique<GioLauncher>(); }

}  // namespace tv::shell::platform
