// Real GTK dialogs and menus under Xvfb, answered by pressing their own buttons and items.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "shell/platform/dialogs.hpp"
#include "shell/platform/menus.hpp"
#include "shell/platform/page_menu_report.hpp"
#include "tests/cpp/fakes/fake_app.hpp"
#include "tests/cpp/sets/temp_folder.hpp"

namespace tv::sets {
namespace {

using namespace shell::platform;

// What the menus reported, as "shown", "closed" or "chosen <text>".
std::vector<std::string>& page_menu_events() {
  // A function-local static, so the reports recorded by report_page_menu at the end of this file
  // and the checks in each test share one list for the whole run; tests clear it before they rely
  // on its contents.
  static std::vector<std::string> events;
  return events;
}

// A FakeWindow whose native handle is a real GTK toplevel, so dialogs and menus attach to an
// actual widget; the ask test checks this through the dialog's transient parent.
class GtkWindowFake : public test::FakeWindow {
 public:
  GtkWidget* widget = nullptr;
  void* native_handle() const override { return widget; }
};

// Runs the main loop until `done` holds. A wait that never ends is the test's hang, which its
// limit names: no guard of its own decides how long a busy machine may take.
template <typename Done>
void iterate_until(Done done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// Scans every toplevel and returns the last one that is visible and of `type` (subtypes match
// too), or nullptr if there is none. The returned window is not owned by the caller.
template <typename T>
T* find_toplevel(GType type) {
  T* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(l->data, type) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      found = static_cast<T*>(l->data);
    }
  }
  // Frees only the list; the windows in it stay alive.
  g_list_free(all);
  return found;
}

class GtkSmokeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once for the suite; gtk_init_check returns false when there is no display, and the
    // failure message points at Xvfb.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (Xvfb)";
  }

  // Each test gets a fresh visible parent window. Waiting until it is mapped means later dialogs
  // and menus open over a window that is really on screen.
  void SetUp() override {
    window.widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window.widget), 400, 300);
    gtk_widget_show_all(window.widget);
    iterate_until([&] { return gtk_widget_get_mapped(window.widget) != FALSE; });
  }
  void TearDown() override { gtk_widget_destroy(window.widget); }

  GtkWindowFake window;
};

std::string button_label(GtkDialog* dialog, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
  // Answers "" when the dialog has no widget for that response or the widget is not a button, so a
  // missing button fails the comparison instead of crashing.
  return button && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : "";
}

TEST_F(GtkSmokeTest, AskDialogShowsItsLabelsAndAnswersTheChosenButton) {
  auto dialogs = make_native_dialogs();
  MessageDialogOptions options;
  options.title = "アップデート可能";
  options.message = "バージョン1.0.4へのアップデートが利用可能です！";
  options.buttons = MessageDialogOptions::Buttons::yes_no;
  options.accept_label = "アップデート";
  options.reject_label = "キャンセル";
  std::optional<bool> answer;
  // The callback fires later from the main loop, after a button is pressed, not during this call.
  dialogs->show_message(&window, options, [&](bool accepted) { answer = accepted; });
  EXPECT_FALSE(answer.has_value());  // the call returned with the dialog still open

  GtkMessageDialog* dialog = nullptr;
  iterate_until(
      [&] { return (dialog = find_toplevel<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG)); });
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "アップデート可能");
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(window.widget));
  EXPECT_EQ(button_label(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT), "アップデート");
  EXPECT_EQ(button_label(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT), "キャンセル");

  // Presses the reject button as a user would; the answer arrives only once the loop at 93 runs.
  gtk_button_clicked(
      GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT)));
  iterate_until([&] { return answer.has_value(); });
  EXPECT_FALSE(*answer);
}

TEST_F(GtkSmokeTest, SaveDialogProposesTheNameAndAnswersThePickedPath) {
  testing::TempFolder folder;
  auto dialogs = make_native_dialogs();
  FileDialogOptions options;
  options.mode = FileDialogOptions::Mode::save;
  options.default_path = "tnv-output-1700000000.png";
  options.filters = {FileFilter{"PNG", {"png"}}};
  // The outer optional records that the callback ran; the inner one must hold the picked paths, as
  // checked at 127.
  std::optional<std::optional<std::vector<std::string>>> answer;
  dialogs->pick_paths(&window, options, [&](auto paths) { answer = std::move(paths); });

  GtkFileChooserDialog* dialog = nullptr;
  iterate_until(
      [&] { return (dialog = find_toplevel<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)); });
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gchar* proposed = gtk_file_chooser_get_current_name(chooser);
  EXPECT_STREQ(proposed, "tnv-output-1700000000.png");
  g_free(proposed);
  GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(gtk_file_filter_get_name(filter), "PNG");

  // The folder change is waited on before accepting, because the expected answer at 128 is the
  // proposed name inside this folder.
  gtk_file_chooser_set_current_folder(chooser, folder.path().c_str());
  iterate_until([&] {
    gchar* current = gtk_file_chooser_get_current_folder(chooser);
    // `current` can be null while the chooser has no folder yet.
    const bool there = current && folder.path() == current;
    g_free(current);
    return there;
  });
  // Emits the accept response directly instead of pressing a button.
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  iterate_until([&] { return answer.has_value(); });
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(**answer, std::vector<std::string>{folder.file("tnv-output-1700000000.png")});
}

// The windows that hold menus, open or not yet destroyed.
std::vector<GtkMenu*> menu_toplevels() {
  std::vector<GtkMenu*> menus;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    // Each menu sits in its own popup toplevel, so the menu is that window's child. GTK_IS_WINDOW
    // is checked before the GTK_BIN cast.
    GtkWidget* child = GTK_IS_WINDOW(l->data) ? gtk_bin_get_child(GTK_BIN(l->data)) : nullptr;
    if (child && GTK_IS_MENU(child)) menus.push_back(GTK_MENU(child));
  }
  g_list_free(all);
  return menus;
}

GtkMenu* open_menu() {
  for (GtkMenu* menu : menu_toplevels()) {
    // Only a mapped menu counts as open; unmapped menus that are not yet destroyed are still
    // listed by menu_toplevels.
    if (gtk_widget_get_mapped(GTK_WIDGET(menu))) return menu;
  }
  return nullptr;
}

// Set when the widget is destroyed.
void watch_destroy(GtkMenu* menu, bool& destroyed) {
  // The unary + turns the captureless lambda into a plain function pointer for G_CALLBACK.
  // `destroyed` is written through a pointer, so it must outlive the widget or the wait for
  // destruction.
  g_signal_connect(menu, "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; }),
                   &destroyed);
}

TEST_F(GtkSmokeTest, ContextMenuPopsUpInTheWindowAndReportsTheChosenItem) {
  page_menu_events().clear();
  std::vector<std::string> chosen;
  // Three entries: a normal one, a separator and a disabled one, whose handler must never run.
  std::vector<MenuEntry> entries(3);
  entries[0].text = "行を削除";
  entries[0].on_choose = [&] { chosen.push_back("delete"); };
  entries[1].kind = MenuEntry::Kind::separator;
  entries[2].text = "標本を削除";
  entries[2].enabled = false;
  entries[2].on_choose = [&] { chosen.push_back("disabled"); };
  const auto widgets_before = menu_toplevels().size();
  auto menu = make_native_menu(std::move(entries));
  // A menu the page keeps is plain data until it is shown.
  EXPECT_EQ(menu_toplevels().size(), widgets_before);
  // No position means the menu opens at the pointer.
  ASSERT_TRUE(menu->popup(window, std::nullopt));

  GtkMenu* shown = nullptr;
  iterate_until([&] { return (shown = open_menu()) != nullptr; });
  bool destroyed = false;
  watch_destroy(shown, destroyed);
  // Reported once the menu is on screen with the keyboard grabbed, so keys reach it.
  iterate_until([&] { return !page_menu_events().empty(); });
  EXPECT_EQ(page_menu_events(), std::vector<std::string>{"shown"});
  GList* items = gtk_container_get_children(GTK_CONTAINER(shown));
  // The separator is a child as well, hence three.
  ASSERT_EQ(g_list_length(items), 3u);
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(g_list_nth_data(items, 0))), "行を削除");
  EXPECT_FALSE(gtk_widget_is_sensitive(GTK_WIDGET(g_list_nth_data(items, 2))));
  // Activates the first item and, with TRUE, deactivates the menu. The recorded order at 188 shows
  // "closed" reported before "chosen".
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(shown), GTK_WIDGET(g_list_nth_data(items, 0)), TRUE);
  g_list_free(items);
  // The entry's handler runs from the main loop, not inside the activate call.
  iterate_until([&] { return !chosen.empty(); });
  EXPECT_EQ(chosen, std::vector<std::string>{"delete"});
  EXPECT_EQ(page_menu_events(), (std::vector<std::string>{"shown", "closed", "chosen 行を削除"}));
  // The closed menu's widgets go; the menu itself can be shown again.
  iterate_until([&] { return destroyed; });
  ASSERT_TRUE(menu->popup(window, std::nullopt));
  // The menu is left open when the test ends; the next test waits for it to go.
  iterate_until([&] { return open_menu() != nullptr; });
}

TEST_F(GtkSmokeTest, ReleasingAnOpenMenuClosesIt) {
  // Menus of earlier tests close and go first, so their reports come before this one's.
  iterate_until([] { return open_menu() == nullptr; });
  page_menu_events().clear();
  bool ran = false;
  std::vector<MenuEntry> entries(1);
  entries[0].text = "名前を変更";
  entries[0].on_choose = [&] { ran = true; };
  auto menu = make_native_menu(std::move(entries));
  ASSERT_TRUE(menu->popup(window, std::nullopt));
  GtkMenu* shown = nullptr;
  iterate_until([&] { return (shown = open_menu()) != nullptr; });
  bool destroyed = false;
  watch_destroy(shown, destroyed);
  // Waits for "shown" only, so the release below happens while the menu is on screen.
  iterate_until([&] { return page_menu_events().size() == 1; });
  // Releasing the menu object while it is open destroys its widgets and reports "closed" without
  // running any entry.
  menu.reset();
  iterate_until([&] { return destroyed; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(page_menu_events(), (std::vector<std::string>{"shown", "closed"}));
}

}  // namespace
}  // namespace tv::sets

namespace tv::shell::platform {

void report_page_menu(PageMenuEvent event, std::string_view item_text) {
  // Indexed by the event's value; only "chosen" lines carry the item text, e.g. "chosen 行を削除".
  static constexpr const char* names[] = {"shown", "declined", "chosen", "closed"};
  std::string line = names[static_cast<int>(event)];
  if (event == PageMenuEvent::chosen) line += " " + std::string(item_text);
  sets::page_menu_events().push_back(line);
}

}  // namespace tv::shell::platform
