// SPDX-License-Identifier: MIT
// The answered arguments (--help, -h, --version, -V) against the ignored rest, and the version the
// program prints against the one its about box shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/resources/pictures.h"

namespace {

TCommandLineAction ActionOf(std::vector<const char*> args) {
    args.insert(args.begin(), "kivrel");
    return CommandLineAction(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, AnswersTheFourArgumentsAndIgnoresTheRest) {
    using A = TCommandLineAction;
    const struct {
        std::vector<const char*> Args;
        A Expected;
    } cases[] = {
        {{}, A::Run},
        {{"--help"}, A::Help},
        {{"-h"}, A::Help},
        {{"--version"}, A::Version},
        {{"-V"}, A::Version},
        {{"picture.txt", "-x", "--verbose"}, A::Run},                // anything else is ignored, as before
        {{"--helpme", "-help", "-v", "--Version", "-hV"}, A::Run},   // only the exact spellings
        {{"stray", "--version"}, A::Version},                        // wherever it stands
        {{"-V", "--help"}, A::Version},                              // the first one decides
        {{"--help", "-V"}, A::Help},
        {{"--", "--help"}, A::Run},   // after "--" nothing is an option
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.Args) shown += std::string(a) + " ";
        EXPECT_EQ(ActionOf(c.Args), c.Expected) << "arguments: " << shown;
    }
}

TEST(CommandLine, VersionIsTheOneTheAboutBoxShows) {
    EXPECT_EQ(VersionText(), std::string("kivrel ") + ProgramVersion() + "\n");
    const TDialogTemplate about = AboutDialogTemplate();
    bool found = false;
    for (const auto& item : about.Items)
        found = found || item.Text.find(std::string("Version ") + ProgramVersion()) != std::string::npos;
    EXPECT_TRUE(found) << "the about box does not show version " << ProgramVersion();
}

}   // namespace
