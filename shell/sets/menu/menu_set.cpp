/*
 * Implements the "menu" command set. `new` reads the kind, options and handler, and builds a
 * native menu through the factory from entries made by to_entries. It stores the menu as a
 * MenuResource owned by the calling page and answers with the resource id and the menu id. `popup`
 * looks that resource up and shows it in a window, at a position read by read_position. Choosing
 * an item sends the item's id on a channel.
 */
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
  // This is the id from the page's options or a generated one, and it is returned to the page
  // beside the resource id.
  std::string id;
  std::unique_ptr<shell::platform::NativeMenu> native;
  std::function<void(std::function<void()>)> post_to_main;

  ~MenuResource() override {
    // Nothing is posted when the menu is already gone, when this runs on the main thread, or when
    // no way to post was set. In those cases the unique_ptr member deletes the menu on the current
    // thread.
    if (!native || shell::on_main_thread() || !post_to_main) return;
    // Releasing ownership first keeps the unique_ptr from deleting the menu here; the posted task
    // deletes it on the main thread.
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
        // Submenus pass the menu's channel down, so their items can fall back to it as well.
        entry.children = to_entries(item.children, menu_handler);
        break;
      case MenuItemDescription::Kind::item: {
        entry.kind = MenuEntry::Kind::item;
        // The item's own channel hears of the choice; without one, the menu's channel does.
        auto channel = item.handler ? item.handler : menu_handler;
        // The callback holds its own copies of the channel and id, so it does not depend on the
        // descriptions it was built from.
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

// `at` as the page sends it: {"x", "y"}, or wrapped as {"Logical": {...}} or {"Physical": {...}};
// absent or null for the pointer's position.
shell::Result<std::optional<shell::LogicalPosition>> read_position(
    const shell::ArgumentReader& arguments, double scale) {
  using Position = std::optional<shell::LogicalPosition>;
  auto at = arguments.optional_object("at", "a position");
  // A read error is passed on. An absent or null `at` gives an empty position, which stands for
  // the pointer's position.
  if (!at || !*at) return at ? shell::Result<Position>(Position{}) : shell::unexpected(at.error());
  const shell::ArgumentReader* point = &**at;
  std::optional<shell::ArgumentReader> wrapped;
  double divisor = 1.0;
  // The first wrapper found decides the unit. "Logical" keeps the numbers, and "Physical" divides
  // them by the window's scale, so {"Physical":{"x":300,"y":150}} at scale 2 gives (150, 75). A
  // scale of zero or below counts as 1.
  for (const auto& [unit, by] : {std::pair{"Logical", 1.0}, std::pair{"Physical", scale}}) {
    auto inner = point->optional_object(unit, "a position");
    if (!inner) return shell::unexpected(std::move(inner.error()));
    if (*inner) {
      wrapped = std::move(*inner);
      divisor = by > 0 ? by : 1.0;
      break;
    }
  }
  // Without a wrapper, x and y are read from `at` itself as logical coordinates.
  if (wrapped) point = &*wrapped;
  const auto x = point->screen_coordinate("x");
  if (!x) return shell::unexpected(x.error());
  const auto y = point->screen_coordinate("y");
  if (!y) return shell::unexpected(y.error());
  return Position(shell::LogicalPosition{*x / divisor, *y / divisor});
}

class MenuSet final : public shell::CommandSet {
 public:
  explicit MenuSet(MenuFactory factory) : factory_(std::move(factory)) {}

  std::string name() const override { return "menu"; }

  // Returns false only for commands this set does not know. Every known command is answered
  // through the responder, either resolved or rejected.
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
    const shell::ArgumentReader arguments(call);
    auto built = read_new_menu(arguments);
    if (!built) {
      call.responder.reject(built.error());
      return;
    }
    auto& [items, handler, id] = *built;
    auto resource = std::make_shared<MenuResource>();
    resource->id = id ? *std::move(id) : next_menu_id();
    resource->native = factory_(to_entries(items, handler));
    // This captures `app` by reference, so the app handle must outlive every menu resource that
    // may post its release.
    resource->post_to_main = [&app](std::function<void()> task) {
      app.run_on_main_thread(std::move(task));
    };
    // The id is copied here because the resource is moved into the table on the next line.
    const std::string menu_id = resource->id;
    // The menu and the channels of its entries end with the page that built it.
    const auto rid = app.resources().add(std::move(resource), call.page);
    call.responder.resolve(Json::array({rid, menu_id}));
  }

  struct NewMenu {
    std::vector<MenuItemDescription> items;
    std::optional<shell::Channel> handler;
    std::optional<std::string> id;
  };

  // What `new` asks for. The page's options can be large: they are read in place, never copied.
  static shell::Result<NewMenu> read_new_menu(const shell::ArgumentReader& arguments) {
    const auto kind = arguments.optional<std::string_view>("kind");
    if (!kind) return shell::unexpected(kind.error());
    if (*kind && **kind != "Menu") {
      return arguments.refuse("kind", "only menus of kind \"Menu\" are supported");
    }
    NewMenu menu;
    auto options = arguments.optional_object("options", "struct MenuOptions");
    if (!options) return shell::unexpected(std::move(options.error()));
    // Without `options` the menu has no items and no id from the page.
    if (*options) {
      auto items = read_menu_items(**options);
      if (!items) return shell::unexpected(std::move(items.error()));
      menu.items = *std::move(items);
      auto id = (*options)->optional<std::string>("id");
      if (!id) return shell::unexpected(std::move(id.error()));
      menu.id = *std::move(id);
    }
    // The menu-wide handler comes from the call's own arguments, not from `options`.
    auto handler = arguments.optional_channel("handler");
    if (!handler) return shell::unexpected(std::move(handler.error()));
    menu.handler = *std::move(handler);
    return menu;
  }

  void popup(shell::Call& call, shell::AppHandle& app) {
    const shell::ArgumentReader arguments(call);
    const auto rid = arguments.resource_id();
    if (!rid) {
      call.responder.reject(rid.error());
      return;
    }
    const auto label = arguments.optional<std::string>("window");
    if (!label) {
      call.responder.reject(label.error());
      return;
    }
    auto* window = app.window(label->value_or(call.caller.window_label));
    if (!window) {
      call.responder.reject("window not found");
      return;
    }
    // The window is found before `at` is read, because a physical position needs the window's
    // scale factor.
    const auto at = read_position(arguments, window->scale_factor());
    if (!at) {
      call.responder.reject(at.error());
      return;
    }
    auto menu = app.resources().get<MenuResource>(*rid);
    // An id that yields no MenuResource, or one whose native menu is gone, is refused as not
    // found.
    if (!menu || !menu->native) {
      call.responder.reject("Menu not found");
      return;
    }
    if (!menu->native->popup(*window, *at)) {
      call.responder.reject("the menu could not be shown");
      return;
    }
    call.responder.resolve(nullptr);
  }

  MenuFactory factory_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_menu_set() {
  // The default factory builds the platform's native menu; the other overload accepts any factory.
  return make_menu_set([](std::vector<MenuEntry> entries) {
    return shell::platform::make_native_menu(std::move(entries));
  });
}

std::unique_ptr<shell::CommandSet> make_menu_set(MenuFactory factory) {
  return std::make_unique<MenuSet>(std::move(factory));
}

}  // namespace tv::sets
