#include "shell/sets/menu/menu_set.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"
#include "shell/core/fatal_stop.hpp"
#include "shell/sets/menu/menu_items.hpp"

namespace tv::sets {

namespace {

using shell::Json;
using shell::platform::MenuEntry;

// A menu the page built. The native menu belongs to the main thread, so it is released there
// whichever thread drops the last reference.
struct MenuResource final : shell::Resource {
  std::string id;
  std::unique_ptr<shell::platform::NativeMenu> native;
  std::function<void(std::function<void()>)> post_to_main;

  ~MenuResource() override {
    if (!native || shell::on_main_thread() || !post_to_main) return;
    post_to_main([released = native.release()] { delete released; });
  }
};

std::vector<MenuEntry> to_entries(const std::vector<MenuItemDescription>& items,
                                  const std::optional<shell::Channel>& menu_handler) {
  std::vector<MenuEntry> entries;
  for (const auto& item : items) {
    MenuEntry entry;
    entry.text = item.text;
    entry.enabled = item.enabled;
    switch (item.kind) {
      case MenuItemDescription::Kind::separator:
        entry.kind = MenuEntry::Kind::separator;
        break;
      case MenuItemDescription::Kind::submenu:
        entry.kind = MenuEntry::Kind::submenu;
        entry.children = to_entries(item.children, menu_handler);
        break;
      case MenuItemDescription::Kind::item: {
        entry.kind = MenuEntry::Kind::item;
        // The item's own channel hears of the choice; without one, the menu's channel does.
        auto channel = item.handler ? item.handler : menu_handler;
        entry.on_choose = [channel, id = item.id] {
          if (channel) channel->send(id);
        };
        break;
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// `at` as the page sends it: {"x", "y"}, or wrapped as {"Logical": {...}} or {"Physical": {...}}.
std::optional<shell::platform::LogicalPosition> read_position(const Json& at, double scale) {
  if (!at.is_object()) return std::nullopt;
  const Json* point = &at;
  double divisor = 1.0;
  if (at.contains("Logical")) {
    point = &at["Logical"];
  } else if (at.contains("Physical")) {
    point = &at["Physical"];
    divisor = scale > 0 ? scale : 1.0;
  }
  if (!point->is_object() || !(*point).contains("x") || !(*point).contains("y") ||
      !(*point)["x"].is_number() || !(*point)["y"].is_number()) {
    return std::nullopt;
  }
  return shell::platform::LogicalPosition{(*point)["x"].get<double>() / divisor,
                                          (*point)["y"].get<double>() / divisor};
}

class MenuSet final : public shell::CommandSet {
 public:
  explicit MenuSet(MenuFactory factory) : factory_(std::move(factory)) {}

  std::string name() const override { return "menu"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "new") {
      create(call, app);
    } else if (command == "popup") {
      popup(call, app);
    } else {
      return false;
    }
    return true;
  }

 private:
  void create(shell::Call& call, shell::AppHandle& app) {
    const Json& args = call.arguments.json;
    // Read in place: the page's options can be large, and a copy of nested JSON recurses.
    static const Json no_options = Json::object();
    static const Json no_items;
    const auto given = args.find("options");
    const Json& options = given != args.end() ? *given : no_options;
    if (const auto kind = args.find("kind"); kind != args.end() && *kind != "Menu") {
      call.responder.reject("only menus of kind \"Menu\" are supported");
      return;
    }
    const auto listed = options.find("items");
    auto items = read_menu_items(listed != options.end() ? *listed : no_items, call);
    if (items.index() == 1) {
      call.responder.reject(std::get<1>(items));
      return;
    }
    std::optional<shell::Channel> handler;
    if (const auto it = args.find("handler"); it != args.end()) {
      handler = shell::Channel::from_argument(*it, call);
    }
    auto resource = std::make_shared<MenuResource>();
    resource->id = options.is_object() && options.contains("id") && options["id"].is_string()
                       ? options["id"].get<std::string>()
                       : next_menu_id();
    resource->native = factory_(to_entries(std::get<0>(items), handler));
    resource->post_to_main = [&app](std::function<void()> task) {
      app.run_on_main_thread(std::move(task));
    };
    const std::string id = resource->id;
    // The menu and the channels of its entries end with the page that built it.
    const auto rid = app.resources().add(std::move(resource), call.page);
    call.responder.resolve(Json::array({rid, id}));
  }

  void popup(shell::Call& call, shell::AppHandle& app) {
    const Json& args = call.arguments.json;
    const auto rid = args.find("rid");
    if (rid == args.end() || !rid->is_number_unsigned()) {
      call.responder.reject(
          shell::invalid_args_text("rid", "popup",
                                   rid == args.end() ? shell::missing_key_reason("popup", "rid")
                                                     : shell::invalid_type_reason(*rid, "u32")));
      return;
    }
    auto menu = app.resources().get<MenuResource>(rid->get<shell::ResourceId>());
    if (!menu || !menu->native) {
      call.responder.reject("Menu not found");
      return;
    }
    std::string label = call.caller.window_label;
    if (const auto window = args.find("window"); window != args.end() && window->is_string()) {
      label = window->get<std::string>();
    }
    auto* window = app.window(label);
    if (!window) {
      call.responder.reject("window not found");
      return;
    }
    const auto at =
        args.contains("at") ? read_position(args["at"], window->scale_factor()) : std::nullopt;
    if (!menu->native->popup(*window, at)) {
      call.responder.reject("the menu could not be shown");
      return;
    }
    call.responder.resolve(nullptr);
  }

  MenuFactory factory_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_menu_set() {
  return make_menu_set([](std::vector<MenuEntry> entries) {
    return shell::platform::make_native_menu(std::move(entries));
  });
}

std::unique_ptr<shell::CommandSet> make_menu_set(MenuFactory factory) {
  return std::make_unique<MenuSet>(std::move(factory));
}

}  // namespace tv::sets
