/*
 * Makes keys and signatures by running the minisign program as a child process, and converts the
 * files it writes to and from base64. Signing happens in a scratch folder of its own: the package
 * is written there, signed, and the result read back before the folder is removed. The signature
 * can then be split into its four lines, changed and joined again. Failed runs and bad base64
 * throw, so a test stops instead of working with a broken signature.
 */
#include "signing_fixture.h"

#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace updater_test {

namespace {

// Runs a program without a shell and waits; throws when it fails.
void run(const std::vector<std::string>& argv) {
  // `execv` needs a list of mutable pointers that ends in null. They point into the strings of
  // `argv`, which outlive the call, and the list is complete before the fork.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execv(args[0], args.data());
    // Reached only when `execv` failed. `_exit` ends the child without running the exit handlers
    // it shares with the test program, and the parent sees 127 as a failure.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code, so that is tested first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + argv[0]);
}

// Taken before any test points TMPDIR elsewhere, so scratch files never land in a watched folder.
const std::filesystem::path kScratchBase = std::filesystem::temp_directory_path();

}  // namespace

ScratchFolder::ScratchFolder() {
  std::random_device random;
  // The process id and a random number keep test programs that run at the same time in separate
  // folders.
  path_ = kScratchBase / ("updater-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error code form reports a failed removal in `ec` instead of throwing from the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::size_t ScratchFolder::entryCount() const {
  std::size_t n = 0;
  // Folders count as well as files, at every depth: one folder holding one file gives 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::recursive_directory_iterator(path_)) ++n;
  return n;
}

std::string minisignSignature(const std::string& bytes, const SignOptions& options) {
  ScratchFolder scratch;
  const auto file = scratch.path() / "package.bin";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // minisign reads the file.
  std::ofstream(file, std::ios::binary) << bytes;
  std::vector<std::string> argv{SKIDLARK_MINISIGN, "-S", "-s", (options.keyDir / "test.key").string(), "-m",
                                file.string()};
  if (options.legacy) argv.push_back("-l");
  if (options.trustedComment) {
    argv.push_back("-t");
    argv.push_back(*options.trustedComment);
  }
  run(argv);
  // minisign writes the signature beside the package. It is read into the result before `scratch`
  // is destroyed.
  return base64(readFile(file.string() + ".minisig"));
}

std::string generateKeyPair(const std::filesystem::path& dir) {
  // -W makes a key without a password, so neither this run nor later signing stops to ask for one.
  run({SKIDLARK_MINISIGN, "-G", "-W", "-p", (dir / "test.pub").string(), "-s", (dir / "test.key").string()});
  return base64(readFile(dir / "test.pub"));
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string testPublicKey() { return SKIDLARK_UPDATER_TEST_PUBLIC_KEY; }

std::string base64(const std::string& bytes) {
  // The length from libsodium includes a terminating zero: three bytes need 4 characters and 1
  // more.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::string unbase64(const std::string& text) {
  // Decoded bytes never outnumber the base64 characters, so this size is enough; `length` then
  // gives the real one.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  // No characters are set to be ignored, so even a trailing line break makes the text invalid.
  // Callers must pass a line without its end.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    throw std::runtime_error("not base64");
  out.resize(length);
  return out;
}

// The four lines must be read in file order. Only the record and the global signature are decoded,
// so tests can change their bytes directly.
SignatureParts SignatureParts::fromBase64(const std::string& signature) {
  std::istringstream lines(unbase64(signature));
  SignatureParts parts;
  std::string record, global;
  std::getline(lines, parts.untrusted);
  std::getline(lines, record);
  std::getline(lines, parts.trusted);
  std::getline(lines, global);
  parts.record = unbase64(record);
  parts.global = unbase64(global);
  return parts;
}

// Nothing is checked here. Damaged fields are encoded again as valid base64, so the verifier meets
// the damage itself and not an encoding error.
std::string SignatureParts::toBase64() const {
  return base64(untrusted + "\n" + base64(record) + "\n" + trusted + "\n" + base64(global) + "\n");
}

}  // namespace updater_test
