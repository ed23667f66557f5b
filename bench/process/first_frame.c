/* SPDX-License-Identifier: MIT */
/* Starts an X client and measures, from the fork, when its first top-level window is mapped and when
 * that window first shows a frame (its pixels stop being all one colour: a row and a column through
 * the middle are read back every half millisecond). The same method serves every client, so two
 * programs can be compared. Prints one line:
 *   pid=P window=0xW start_ns=T mapped_ms=M frame_ms=F [maxrss_kb=R]
 * With --kill the client is then ended (SIGTERM) and its peak resident memory added.
 * Usage: first_frame [--kill] [--timeout=SECONDS] -- program args...
 * Build: cc -O2 first_frame.c -o first_frame -lX11 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long NowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* CPU time of all threads of pid so far, in ns; -1 if unknown. */
static long long CpuNs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    long long total = 0;
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.') continue;
        char file[128];
        snprintf(file, sizeof file, "%s/%s/schedstat", path, e->d_name);
        FILE* f = fopen(file, "r");
        long long ns = 0;
        if (f && fscanf(f, "%lld", &ns) == 1) total += ns;
        if (f) fclose(f);
    }
    closedir(dir);
    return total;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* True when the image holds more than one pixel value. */
static int Varied(XImage* image, unsigned long* first, int* haveFirst) {
    if (!image) return 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
            if (!*haveFirst) {
                *first = p;
                *haveFirst = 1;
            } else if (p != *first) {
                return 1;
            }
        }
    return 0;
}

static int ShowsFrame(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return 0;
    unsigned long first = 0;
    int haveFirst = 0, varied = 0;
    XImage* row = XGetImage(d, w, 0, a.height / 2, (unsigned)a.width, 1, AllPlanes, ZPixmap);
    varied = Varied(row, &first, &haveFirst);
    if (row) XDestroyImage(row);
    if (!varied) {
        XImage* col = XGetImage(d, w, a.width / 2, 0, 1, (unsigned)a.height, AllPlanes, ZPixmap);
        varied = Varied(col, &first, &haveFirst);
        if (col) XDestroyImage(col);
    }
    return varied;
}

int main(int argc, char** argv) {
    int kill_ = 0, argi = 1;
    double timeout = 20;
    for (; argi < argc && strcmp(argv[argi], "--"); ++argi) {
        if (!strcmp(argv[argi], "--kill"))
            kill_ = 1;
        else if (!strncmp(argv[argi], "--timeout=", 10))
            timeout = atof(argv[argi] + 10);
    }
    if (argi + 1 >= argc) {
        fprintf(stderr, "usage: first_frame [--kill] [--timeout=S] -- program args...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_frame: cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const long long start = NowNs();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[argi + 1], argv + argi + 1);
        _exit(127);
    }
    const long long deadline = start + (long long)(timeout * 1e9);
    Window w = 0;
    long long mapped = 0, frame = 0;
    while (!w && NowNs() < deadline) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect && !w) {
                w = e.xmap.window;
                mapped = NowNs();
            }
        }
        if (!w) usleep(200);
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "first_frame: %s ended before it showed a window\n", argv[argi + 1]);
            return 1;
        }
    }
    long long cpu = -1;
    while (w && !frame && NowNs() < deadline) {
        if (ShowsFrame(d, w)) {
            frame = NowNs();
            cpu = CpuNs(pid);
        } else {
            usleep(500);
        }
    }
    if (!frame) {
        fprintf(stderr, "first_frame: no frame from %s within %.0f s\n", argv[argi + 1], timeout);
        kill(pid, SIGKILL);
        return 1;
    }
    printf("pid=%d window=0x%lx start_ns=%lld mapped_ms=%.2f frame_ms=%.2f cpu_ms=%.2f", (int)pid, (unsigned long)w,
           start, (mapped - start) / 1e6, (frame - start) / 1e6, cpu / 1e6);
    if (kill_) {
        kill(pid, SIGTERM);
        int status = 0;
        struct rusage usage;
        if (wait4(pid, &status, 0, &usage) == pid) printf(" maxrss_kb=%ld", usage.ru_maxrss);
    }
    printf("\n");
    XCloseDisplay(d);
    return 0;
}
