/*
 * Builds the real peers the updater tests use. Scratch folders come from mkdtemp and are recorded
 * so that one atexit handler removes them all. HttpsPeer makes a self-signed certificate with
 * openssl, starts https_test_server.py under python3 on a pair of pipes, writes routes as JSON
 * files into the server's folder and reads back JSON-lines logs. MinisignKey runs the minisign
 * tool, and write_zip uses libzip.
 */
#include "test_peers.hpp"

#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef TV_UPDATER_TEST_SERVER
#error "TV_UPDATER_TEST_SERVER must name https_test_server.py"
#endif

namespace tv::updater::test {

namespace {

// Every scratch folder goes when the test program ends, whichever test made it.
std::vector<std::filesystem::path>& scratch_folders() {
  static std::vector<std::filesystem::path> folders;
  static const bool cleanup = [] {
    return std::atexit([] {
             std::error_code ec;
             for (const auto& folder : scratch_folders()) std::filesystem::remove_all(folder, ec);
           }) == 0;
  }();
  (void)cleanup;
  return folders;
}

}  // namespace

std::filesystem::path make_scratch_folder() {
  // mkdtemp fills in the six X's in place, so the pattern string becomes the new folder's path;
  // data() gives it the writable buffer it needs.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tv-updater-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  scratch_folders().push_back(pattern);
  return pattern;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  auto text = read_file(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string base64(std::string_view bytes) {
  // The encoded length includes a terminating NUL: 3 input bytes give 4 characters plus the NUL, 5
  // in all.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

int run_command(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1) throw std::runtime_error("cannot run: " + command);
  // std::system returns a wait status, so the exit code is taken only on a normal exit; a death by
  // signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shell_quote(const std::string& text) {
  std::string out = "'";
  // Each quote becomes '\'', which closes the quoted run, adds an escaped quote and reopens the
  // run, so any text reaches the shell as one literal word.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

HttpsPeer& HttpsPeer::instance() {
  static HttpsPeer peer;
  return peer;
}

HttpsPeer::HttpsPeer() {
  folder_ = make_scratch_folder();
  cert_ = folder_ / "cert.pem";
  auto key = folder_ / "key.pem";
  routes_ = folder_ / "routes";
  std::filesystem::create_directories(routes_);
  std::string make_cert =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
      " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
      shell_quote(key.string()) + " -out " + shell_quote(cert_.string()) + " 2>/dev/null";
  if (run_command(make_cert) != 0)
    throw std::runtime_error("openssl could not make the test certificate");

  int to_server[2], from_server[2];
  if (pipe(to_server) != 0 || pipe(from_server) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  // In the child the pipe ends go onto fds 0 and 1 before exec; if exec fails, _exit ends the
  // child without running the atexit handler that would remove the parent's scratch folders.
  if (pid == 0) {
    dup2(to_server[0], 0);
    dup2(from_server[1], 1);
    close(to_server[1]);
    close(from_server[0]);
    execlp("python3", "python3", TV_UPDATER_TEST_SERVER, "--cert", cert_.c_str(), "--key",
           key.c_str(), "--routes", routes_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes the child's ends so that fscanf sees end-of-file, rather than waiting
  // forever, if the server exits without printing.
  close(to_server[0]);
  close(from_server[1]);
  stdin_fd_ = to_server[1];  // kept open for the life of the test program; its end stops the server
  FILE* out = fdopen(from_server[0], "r");
  if (!out || std::fscanf(out, "PORT %d", &port_) != 1)
    throw std::runtime_error("the HTTPS test server did not start");
}

void HttpsPeer::serve(const std::string& name, const Json& route) {
  // Writing under a temporary name and then renaming replaces the route in one step, so a reader
  // of the folder sees either the old file or the whole new one.
  write_file(routes_ / (name + ".json.tmp"), route.dump());
  std::filesystem::rename(routes_ / (name + ".json.tmp"), routes_ / (name + ".json"));
}

void HttpsPeer::serve_file(const std::string& name, const std::filesystem::path& file,
                           const std::string& length) {
  serve(name, Json{{"status", 200}, {"bodyFile", file.string()}, {"length", length}});
}

std::string HttpsPeer::url(const std::string& name) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

namespace {

// The server may be writing a line as it is read; a line counts once its break is there.
std::vector<Json> read_json_lines(const std::filesystem::path& file) {
  std::string text = read_file(file);
  text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  std::vector<Json> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) out.push_back(Json::parse(line));
  return out;
}

}  // namespace

std::vector<Json> HttpsPeer::requests() const { return read_json_lines(routes_ / "requests.log"); }

std::vector<Json> HttpsPeer::stalls() const { return read_json_lines(routes_ / "stalls.log"); }

void HttpsPeer::wait_for_stall(const std::string& name) const {
  for (;;) {
    for (const auto& stall : stalls())
      if (stall["path"] == "/" + name) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

MinisignKey::MinisignKey() : folder_(make_scratch_folder()) {
  // -W leaves the secret key without a password and -f overwrites an existing pair, so the command
  // runs without a prompt.
  std::string command = "minisign -G -W -f -p " + shell_quote((folder_ / "key.pub").string()) +
                        " -s " + shell_quote((folder_ / "key.sec").string()) + " >/dev/null 2>&1";
  if (run_command(command) != 0) throw std::runtime_error("minisign could not make a key pair");
}

std::string MinisignKey::pubkey_base64() const { return base64(read_file(folder_ / "key.pub")); }

std::string MinisignKey::signature_text(const std::filesystem::path& file, bool legacy,
                                        const std::string& trusted_comment) const {
  // The signature lands in the key's folder under the file's name, so signing two files with the
  // same name overwrites the earlier signature.
  auto sig = folder_ / (file.filename().string() + ".minisig");
  std::string command = "minisign -S " + std::string(legacy ? "-l " : "") + "-s " +
                        shell_quote((folder_ / "key.sec").string()) + " -m " +
                        shell_quote(file.string()) + " -x " + shell_quote(sig.string()) + " -t " +
                        shell_quote(trusted_comment) + " </dev/null >/dev/null 2>&1";
  if (run_command(command) != 0)
    throw std::runtime_error("minisign could not sign " + file.string());
  return read_file(sig);
}

std::string MinisignKey::signature_base64(const std::filesystem::path& file, bool legacy,
                                          const std::string& trusted_comment) const {
  return base64(signature_text(file, legacy, trusted_comment));
}

const MinisignKey& signing_key() {
  static const MinisignKey made;
  return made;
}

const MinisignKey& other_signing_key() {
  static const MinisignKey made;
  return made;
}

void write_zip(const std::filesystem::path& path, const ZipEntries& entries) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("cannot create " + path.string());
  for (const auto& [name, content] : entries) {
    // libzip copies nothing here; the source reads the buffer at zip_close, so keep it alive.
    auto* copy = static_cast<char*>(std::malloc(content.size() ? content.size() : 1));
    std::copy(content.begin(), content.end(), copy);
    zip_source_t* source = zip_source_buffer(z, copy, content.size(), 1);
    if (!source || zip_file_add(z, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
      throw std::runtime_error("cannot add " + name + " to " + path.string());
  }
  // The buffered data is read and the archive written here, so this is where a write failure
  // shows.
  if (zip_close(z) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tv::updater::test
