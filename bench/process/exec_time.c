/* Times a program from the fork to its exit, the way first_frame times a client to its first frame:
 * with an empty program linked against a library, this is what loading that library costs before any
 * of a program's own code runs. Prints one line: exit_ms=M status=S
 * Usage: exec_time -- program args...
 * Build: cc -O2 exec_time.c -o exec_time */
#define _GNU_SOURCE
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long NowNs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char** argv)
{
    int first = 1;
    if (first < argc && strcmp(argv[first], "--") == 0)
        ++first;
    if (first >= argc) {
        fprintf(stderr, "usage: exec_time -- program args...\n");
        return 2;
    }
    long long start = NowNs();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return 1;
    printf("exit_ms=%.2f status=%d\n", (NowNs() - start) / 1e6, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
