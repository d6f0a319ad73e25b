/*
 * Tests the fs command set. Writes succeed only on paths the shared FsRunTimeScope admits, whether
 * they come as a raw body with path and options beside it or as JSON arguments. open returns a
 * resource id whose writes append to the file. Each test works in a fresh TempFolder and calls
 * scope->allow itself, as a picked dialog path would. The scope's path matching and
 * decode_path_argument are tested on their own at the end.
 */
#include "shell/sets/fs/fs_set.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "shell/sets/fs/path_argument.hpp"
#include "shell/sets/fs/run_time_scope.hpp"
#include "tests/cpp/sets/call_set.hpp"
#include "tests/cpp/sets/temp_folder.hpp"

namespace tv::sets {
namespace {

using shell::Bytes;
using shell::Json;
using test::FakeApp;
using testing::call_set;
using testing::read_bytes;
using testing::TempFolder;

class FsSetTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FakeApp app;
  std::shared_ptr<FsRunTimeScope> scope = std::make_shared<FsRunTimeScope>();
  std::unique_ptr<shell::CommandSet> set = make_fs_set(scope);

  testing::CallOutcome write_raw(const std::string& command, const std::string& path, Bytes bytes,
                                 Json options = Json::object()) {
    // JSON arguments stay empty; the path and options travel beside the raw body.
    return call_set(*set, app, "plugin:fs|" + command, Json::object(), std::move(bytes),
                    Json{{"path", path}, {"options", options}});
  }
};

// Every byte value, a NUL among them, and a text that is no valid UTF-8.
Bytes all_byte_values() {
  // 256 byte values, then a NUL and 0xff, for 258 bytes in all.
  Bytes bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  bytes.push_back(0);
  bytes.push_back(0xff);
  return bytes;
}

TEST_F(FsSetTest, WriteFileToAPickedPathWritesExactlyTheBytesSent) {
  const std::string target = folder.file("chart.png");
  scope->allow(target);
  const Bytes bytes = all_byte_values();
  const auto outcome = write_raw("write_file", target, bytes);
  ASSERT_TRUE(outcome.resolved()) << outcome.value().dump();
  const std::string written = read_bytes(target);
  EXPECT_EQ(Bytes(written.begin(), written.end()), bytes);
}

TEST_F(FsSetTest, WriteReplacesTheWholeContentOfAnExistingFile) {
  const std::string target = folder.file("old.svg");
  // The earlier content is longer than the new one, so any leftover tail would show in the
  // comparison.
  std::ofstream(target) << "a much longer earlier content";
  scope->allow(target);
  ASSERT_TRUE(write_raw("write_text_file", target, Bytes{'<', 's', '/', '>'}).resolved());
  EXPECT_EQ(read_bytes(target), "<s/>");
}

TEST_F(FsSetTest, WriteTextFileWritesTheUtf8BodyUnchanged) {
  const std::string target = folder.file("図.svg");
  scope->allow(target);
  const std::string text = "<svg><text>ファイル\r\n</text></svg>";
  ASSERT_TRUE(write_raw("write_text_file", target, Bytes(text.begin(), text.end())).resolved());
  EXPECT_EQ(read_bytes(target), text);
}

TEST_F(FsSetTest, APathNeverPickedIsRefusedAndNoFileIsCreated) {
  scope->allow(folder.file("picked.png"));
  for (const std::string& command : {std::string("write_file"), std::string("write_text_file")}) {
    // Each path misses the admitted one: a sibling, a path through picked.png with "..", a
    // relative name, and a longer name with the same prefix.
    for (const std::string& path :
         {folder.file("other.png"), folder.file("picked.png/../other.png"),
          std::string("picked.png"), folder.file("picked.png.bak")}) {
      const auto outcome = write_raw(command, path, Bytes{1, 2, 3});
      ASSERT_TRUE(outcome.rejected()) << command << " " << path;
      EXPECT_NE(outcome.value().get<std::string>().find("forbidden path"), std::string::npos);
    }
  }
  // Not even an empty file may be left behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(FsSetTest, APercentEncodedPathNamesThePickedFile) {
  const std::string target = folder.file("a b%.png");
  scope->allow(target);
  // "%20" and "%25" decode to a space and a percent sign, giving the admitted name.
  std::string encoded = folder.path().string() + "/a%20b%25.png";
  ASSERT_TRUE(write_raw("write_file", encoded, Bytes{7}).resolved());
  EXPECT_EQ(read_bytes(target), "\x07");
}

TEST_F(FsSetTest, APickedNameWithAPercentSignIsTakenAsItStands) {
  // The bridge may send the plain path; "%41" in a real file name must not turn into "A".
  const std::string target = folder.file("100%41.png");
  scope->allow(target);
  ASSERT_TRUE(write_raw("write_file", target, Bytes{1}).resolved());
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(folder.file("100A.png")));
}

TEST_F(FsSetTest, WriteOptionsAppendAndCreateNew) {
  const std::string target = folder.file("log.txt");
  scope->allow(target);
  ASSERT_TRUE(write_raw("write_text_file", target, Bytes{'a'}).resolved());
  // append adds to the end; createNew refuses an existing file and leaves it unchanged; create set
  // to false refuses a missing file and makes none.
  ASSERT_TRUE(write_raw("write_text_file", target, Bytes{'b'}, Json{{"append", true}}).resolved());
  EXPECT_EQ(read_bytes(target), "ab");
  EXPECT_TRUE(
      write_raw("write_text_file", target, Bytes{'c'}, Json{{"createNew", true}}).rejected());
  EXPECT_EQ(read_bytes(target), "ab");
  const std::string missing = folder.file("missing.txt");
  scope->allow(missing);
  EXPECT_TRUE(
      write_raw("write_text_file", missing, Bytes{'c'}, Json{{"create", false}}).rejected());
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(FsSetTest, AFailedWriteFailsTheCall) {
  // The parent folder does not exist, so the write fails, and the error names the file.
  const std::string target = folder.file("no-such-folder/x.png");
  scope->allow(target);
  const auto outcome = write_raw("write_file", target, Bytes{1});
  ASSERT_TRUE(outcome.rejected());
  EXPECT_NE(outcome.value().get<std::string>().find("x.png"), std::string::npos);
}

TEST_F(FsSetTest, JsonFormsOfTheWrites) {
  const std::string target = folder.file("j.bin");
  scope->allow(target);
  // In JSON form, write_file takes an array of byte values; 256 does not fit a byte and is
  // rejected.
  ASSERT_TRUE(
      call_set(*set, app, "plugin:fs|write_file", Json{{"path", target}, {"data", {0, 255, 10}}})
          .resolved());
  // Built with length 3 so the leading NUL is kept in the comparison.
  EXPECT_EQ(read_bytes(target), std::string("\0\xff\n", 3));
  ASSERT_TRUE(
      call_set(*set, app, "plugin:fs|write_text_file", Json{{"path", target}, {"data", "héllo"}})
          .resolved());
  EXPECT_EQ(read_bytes(target), "héllo");
  EXPECT_TRUE(call_set(*set, app, "plugin:fs|write_file", Json{{"path", target}, {"data", {256}}})
                  .rejected());
}

TEST_F(FsSetTest, OpenAndWriteThroughAResource) {
  const std::string target = folder.file("stream.bin");
  scope->allow(target);
  const auto opened =
      call_set(*set, app, "plugin:fs|open",
               Json{{"path", target}, {"options", {{"write", true}, {"create", true}}}});
  ASSERT_TRUE(opened.resolved()) << opened.value().dump();
  const auto rid = opened.value().get<shell::ResourceId>();
  for (const std::string part : {"ab", "cd"}) {
    const auto written = call_set(*set, app, "plugin:fs|write", Json::object(),
                                  Bytes(part.begin(), part.end()), Json{{"rid", rid}});
    ASSERT_TRUE(written.resolved());
    // Each write answers the count of bytes it wrote.
    EXPECT_EQ(written.value(), 2);
  }
  // The file is read only after its resource is closed.
  app.table.close(rid);
  EXPECT_EQ(read_bytes(target), "abcd");

  EXPECT_TRUE(
      call_set(*set, app, "plugin:fs|open", Json{{"path", folder.file("other")}}).rejected());
  EXPECT_TRUE(call_set(*set, app, "plugin:fs|write", Json{{"rid", 999}, {"data", {1}}}).rejected());
}

TEST_F(FsSetTest, ACreatedFileGetsOnlyThePermissionBitsOfItsMode) {
  // Without a mask the mode the file gets is exactly what the set asked the system for.
  const mode_t old_mask = ::umask(0);
  struct Case {
    Json mode;
    int permissions;  // -1: refused, and no file is made
  };
  // Only the nine permission bits survive: setuid, setgid and sticky are dropped, so 07777 gives
  // 0777 and 04755 gives 0755. A value past 07777, a negative one or a string is refused.
  const Case cases[] = {{07777, 0777}, {04755, 0755}, {02750, 0750}, {01777, 0777},
                        {0640, 0640},  {010000, -1},  {-1, -1},      {"0o777", -1}};
  int n = 0;
  for (const auto& c : cases) {
    for (const std::string command : {"open", "write_file"}) {
      // A fresh name per case and command, so no earlier file affects creation.
      const std::string target = folder.file("mode-" + std::to_string(n++));
      scope->allow(target);
      const auto outcome =
          command == "open"
              ? call_set(*set, app, "plugin:fs|open",
                         Json{{"path", target},
                              {"options", {{"write", true}, {"create", true}, {"mode", c.mode}}}})
              : write_raw("write_file", target, Bytes{1}, Json{{"mode", c.mode}});
      if (c.permissions < 0) {
        EXPECT_TRUE(outcome.rejected()) << command << " " << c.mode;
        EXPECT_FALSE(std::filesystem::exists(target)) << command << " " << c.mode;
        continue;
      }
      ASSERT_TRUE(outcome.resolved()) << command << " " << c.mode << " " << outcome.value().dump();
      struct stat made {};
      ASSERT_EQ(::stat(target.c_str(), &made), 0);
      // The 07777 mask keeps the special bits too, so a special bit left set would fail the check.
      EXPECT_EQ(made.st_mode & 07777, static_cast<mode_t>(c.permissions))
          << command << " with mode " << c.mode;
    }
  }
  ::umask(old_mask);
}

TEST_F(FsSetTest, CommandsOutsideTheWritingOnesAreNotTheSets) {
  // These commands are left unhandled, not rejected, so the answer does not come from this set.
  for (const std::string command : {"read_file", "remove", "mkdir", "read_dir"}) {
    EXPECT_FALSE(
        call_set(*set, app, "plugin:fs|" + command, Json{{"path", "/etc/passwd"}}).handled);
  }
}

TEST(FsRunTimeScope, AdmitsOnlyPickedPathsUpToDotsAndSlashes) {
  FsRunTimeScope scope;
  scope.allow("/home/u/out.png");
  scope.allow("relative.png");  // never a picked path: dialogs answer absolute paths
  struct Case {
    const char* path;
    bool admitted;
  };
  // Only "." parts and repeated slashes are normalised. ".." is not resolved, case matters, a
  // parent folder is not admitted, and relative or empty paths never match.
  for (const auto& c : {Case{"/home/u/out.png", true}, Case{"/home/u/./out.png", true},
                        Case{"/home//u/out.png", true}, Case{"/home/u/x/../out.png", false},
                        Case{"/home/u/out.PNG", false}, Case{"/home/u", false},
                        Case{"relative.png", false}, Case{"", false}}) {
    EXPECT_EQ(scope.admits(c.path), c.admitted) << c.path;
  }
}

TEST(PathArgument, DecodesPercentEscapesAndFileUrls) {
  struct Case {
    const char* sent;
    const char* path;  // null: an error
  };
  // A bare "%", a non-hex escape, an escaped NUL and a file URL whose host is not localhost are
  // each errors.
  for (const auto& c :
       {Case{"/tmp/a%20b.png", "/tmp/a b.png"}, Case{"%2Ftmp%2F%E5%9B%B3.svg", "/tmp/図.svg"},
        Case{"file:///tmp/x%23.png", "/tmp/x#.png"},
        Case{"file://localhost/tmp/y.png", "/tmp/y.png"},
        Case{"file://other-host/tmp/y.png", nullptr}, Case{"/tmp/100%", nullptr},
        Case{"/tmp/%zz", nullptr}, Case{"/tmp/%00x", nullptr}}) {
    const auto decoded = decode_path_argument(c.sent);
    if (c.path) {
      ASSERT_TRUE(decoded.has_value()) << c.sent;
      EXPECT_EQ(*decoded, c.path);
    } else {
      EXPECT_FALSE(decoded.has_value()) << c.sent;
    }
  }
}

}  // namespace
}  // namespace tv::sets
