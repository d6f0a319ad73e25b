#include <gtest/gtest.h>

#include "shell/sets/dialog/alert_confirm_script.hpp"
#include "shell/sets/opener/link_click_script.hpp"
#include "tests/cpp/sets/temp_folder.hpp"

namespace tv::sets {
namespace {

// The browser tests load the .js files; the host must inject exactly the same text.
TEST(PageScripts, TheCompiledInScriptsAreTheFilesBrowserTestsRun) {
  const std::string root = TV_SOURCE_DIR;
  EXPECT_EQ(link_click_script(), testing::read_bytes(root + "/shell/sets/opener/link_click.js"));
  EXPECT_EQ(alert_confirm_script(),
            testing::read_bytes(root + "/shell/sets/dialog/alert_confirm.js"));
}

}  // namespace
}  // namespace tv::sets
