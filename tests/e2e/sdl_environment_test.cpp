// The environment set before SDL starts: where Xlib is told to keep its compiled Compose table. Each case
// runs in a child process (as nobody when the tests run as root, since Xlib keeps no cache for root),
// with a fresh home, and reports what it found through its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/display/sdl/sdl_environment.h"

namespace {

constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

// Runs check in a child as an ordinary user with HOME set to a new empty directory owned by that user;
// the child's exit status is check's result (0 passes). The directory is removed afterwards.
int AsOrdinaryUser(const std::function<int(const std::string& home)>& check) {
    std::string pattern = ::testing::TempDir() + "kivrel-env-XXXXXX";   // the test runner's own
    const char* made = mkdtemp(pattern.data());
    if (!made) return 100;
    const std::string home = made;
    const bool root = geteuid() == 0;
    if (root && chown(home.c_str(), NOBODY, NOGROUP) != 0) return 101;
    const pid_t pid = fork();
    if (pid == 0) {
        if (root && (setgid(NOGROUP) != 0 || setuid(NOBODY) != 0)) _exit(102);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XCOMPOSECACHE");
        unsetenv("XDG_CACHE_HOME");
        _exit(check(home));
    }
    int status = 0;
    const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return ended ? WEXITSTATUS(status) : 103;
}

// 0 when XCOMPOSECACHE names expected, a private directory of this user; else a code saying what is wrong.
int NamesPrivateDirectory(const std::string& expected) {
    const char* value = std::getenv("XCOMPOSECACHE");
    if (!value) return 1;
    if (expected != value) return 2;
    struct stat st;
    if (stat(value, &st) != 0 || !S_ISDIR(st.st_mode)) return 3;
    if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) return 4;
    return 0;
}

TEST(ComposeCache, AnOrdinaryUserGetsAPrivateDirectoryInTheCache) {
    EXPECT_EQ(AsOrdinaryUser([](const std::string& home) {
                  display::sdlenv::UseComposeCache();
                  return NamesPrivateDirectory(home + "/.cache/kivrel/compose");
              }),
              0);
    EXPECT_EQ(AsOrdinaryUser([](const std::string& home) {
                  setenv("XDG_CACHE_HOME", (home + "/elsewhere").c_str(), 1);
                  display::sdlenv::UseComposeCache();
                  return NamesPrivateDirectory(home + "/elsewhere/kivrel/compose");
              }),
              0);
    // A relative XDG_CACHE_HOME is not to be used.
    EXPECT_EQ(AsOrdinaryUser([](const std::string& home) {
                  setenv("XDG_CACHE_HOME", "relative", 1);
                  display::sdlenv::UseComposeCache();
                  return NamesPrivateDirectory(home + "/.cache/kivrel/compose");
              }),
              0);
}

TEST(ComposeCache, WhatTheUserChoseIsLeftAlone) {
    EXPECT_EQ(AsOrdinaryUser([](const std::string&) {
                  setenv("XCOMPOSECACHE", "/their/choice", 1);
                  display::sdlenv::UseComposeCache();
                  return std::strcmp(std::getenv("XCOMPOSECACHE"), "/their/choice") == 0 ? 0 : 1;
              }),
              0);
    // Xlib's own directory in the home is used without being named.
    EXPECT_EQ(AsOrdinaryUser([](const std::string& home) {
                  if (mkdir((home + "/.compose-cache").c_str(), 0700) != 0) return 10;
                  display::sdlenv::UseComposeCache();
                  struct stat st;
                  return std::getenv("XCOMPOSECACHE") == nullptr && stat((home + "/.cache").c_str(), &st) != 0 ? 0 : 1;
              }),
              0);
    // A directory others may write to is not trusted by Xlib: it is not named either.
    EXPECT_EQ(AsOrdinaryUser([](const std::string& home) {
                  for (const char* d : {"/.cache", "/.cache/kivrel", "/.cache/kivrel/compose"})
                      if (mkdir((home + d).c_str(), 0700) != 0) return 10;
                  if (chmod((home + "/.cache/kivrel/compose").c_str(), 0777) != 0) return 11;
                  display::sdlenv::UseComposeCache();
                  return std::getenv("XCOMPOSECACHE") == nullptr ? 0 : 1;
              }),
              0);
}

TEST(ComposeCache, RootIsGivenNone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("XCOMPOSECACHE");
        display::sdlenv::UseComposeCache();
        _exit(std::getenv("XCOMPOSECACHE") == nullptr ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
