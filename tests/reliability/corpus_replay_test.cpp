// SPDX-License-Identifier: MIT
// Replays each fuzz target's corpus (fuzz/<target>/corpus/*) through the target's body, so every input
// the fuzzers kept, and every regression input added by hand, runs with the ordinary test suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "tests/reliability/fuzz_failures.h"

namespace {

// Runs stored fuzz inputs as ordinary tests. Each target pairs the name of a corpus folder with
// the function that takes an input; the parameterised test lists the folder's files, reads each
// one whole and passes its bytes on. The function's return value is not looked at, so a broken
// rule has to show itself while the function runs.
struct TTarget {
    const char* Name;
    int (*Body)(const uint8_t*, size_t);
};

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CorpusReplay : public testing::TestWithParam<TTarget> {};

TEST_P(CorpusReplay, EveryInputKeepsTheInvariants) {
    std::filesystem::path dir = std::filesystem::path("fuzz") / GetParam().Name / "corpus";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir << " (tests run from the source folder)";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // An empty folder would otherwise pass without having run anything.
    ASSERT_FALSE(files.empty()) << "no corpus in " << dir;
    for (const auto& file : files) {
        // Set before the body runs, so the name is already in place if this input makes it fail.
        FuzzInputName = file.string();
        std::vector<uint8_t> data = ReadAll(file);
        GetParam().Body(data.data(), data.size());
    }
}

// The target's name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores, besides matching its folder.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         testing::Values(TTarget{"shapes", FuzzShapes}, TTarget{"controls", FuzzControls},
                                         TTarget{"program", FuzzProgram}, TTarget{"selection", FuzzSelection}),
                         [](const auto& info) { return std::string(info.param.Name); });

}   // namespace
