// SPDX-License-Identifier: MIT
// The forked runner. See isolated_run.h.
#include "tests/reliability/isolated_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a forked child that writes to a pipe; the parent collects the lines until end of
// file, then decodes the wait status.
TIsolatedRun RunIsolated(const std::function<void(std::FILE* progress)>& body) {
    TIsolatedRun run;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::FILE* progress = fdopen(fds[1], "w");
        body(progress);
        std::fflush(progress);
        std::fflush(stdout);
        // _exit does not flush stdio, hence the two flushes above.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    // With this end left open, fgets would never see end of file.
    close(fds[1]);
    std::FILE* in = fdopen(fds[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        run.Lines.push_back(s);
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    run.Crashed = WIFSIGNALED(status);
    run.Signal = run.Crashed ? WTERMSIG(status) : 0;
    // Death by signal 11 gives Signal 11 and ExitCode -1.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
