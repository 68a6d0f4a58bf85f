// The program that replays a fuzz target's inputs without libFuzzer: the ordinary build links each
// target with this main, and the tests run it over the target's seed corpus and its regression
// cases (fuzz/CMakeLists.txt), so that every input that ever failed keeps being tried.
//
//     replay_NAME PATH...     each PATH a file, or a folder whose files are read in name order
//
// It stops at the first input that fails (the target aborts, with its message); it exits 1 when a
// path cannot be read or no input was found, 0 when every input passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* Argc, char*** Argv);

namespace {

bool Replay(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", File.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", File.c_str(), bytes.size());
    // A copy of its own, as libFuzzer gives: a target that reads past the input is caught by the
    // address sanitizer in the sanitizer build.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
            if (ec) {
                std::fprintf(stderr, "replay: cannot read the folder %s: %s\n", path.c_str(),
                             ec.message().c_str());
                return 1;
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                if (!Replay(file)) return 1;
                ++inputs;
            }
        } else {
            if (!Replay(path)) return 1;
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "replay: no input\n");
        return 1;
    }
    std::fprintf(stderr, "replay: %zu inputs passed\n", inputs);
    return 0;
}
