// Replays a fuzz target's corpus without the fuzzer: every file in the folders (or the files) named
// on the command line is handed to the target once, as libFuzzer would hand it. The normal test
// build runs each target's seed corpus this way, so every parser meets its saved inputs (and any
// crash found earlier and added to the corpus) on every test run, not only when someone fuzzes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

int replayFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    return 1;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
    return 2;
  }
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg(argv[i]);
    std::vector<fs::path> files;
    if (fs::is_directory(arg)) {
      for (const auto& entry : fs::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(arg);
    }
    for (const auto& file : files) {
      if (replayFile(file) != 0) return 1;
      ++inputs;
    }
  }
  // The empty input is every parser's first edge case.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("replayed %d inputs and the empty one\n", inputs);
  return inputs > 0 ? 0 : 1;
}
