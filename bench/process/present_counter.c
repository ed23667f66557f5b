/* SPDX-License-Identifier: MIT */
/* A preload library that counts what a program presents through SDL2's window surface: every
 * SDL_UpdateWindowSurfaceRects (and SDL_UpdateWindowSurface) call appends one line to the file named by
 * KIVREL_PRESENT_LOG: monotonic time in ns, the pixel bytes of the rectangles (4 bytes a pixel), the
 * number of rectangles. It measures from outside, so the program is run unchanged.
 * Build: cc -shared -fPIC -O2 present_counter.c -o present_counter.so -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The rectangle as the library passes it: four ints, x, y, w, h. */
struct TRect {
    int x, y, w, h;
};

static int logFd = -2;

static void Note(long long bytes, int rects) {
    if (logFd == -2) {
        const char* path = getenv("KIVREL_PRESENT_LOG");
        logFd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (logFd < 0) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[96];
    int n = snprintf(line, sizeof line, "%lld %lld %d\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, bytes,
                     rects);
    if (write(logFd, line, (size_t)n) < 0) logFd = -1;
}

int SDL_UpdateWindowSurfaceRects(void* window, const struct TRect* rects, int count) {
    static int (*real)(void*, const struct TRect*, int);
    if (!real) real = (int (*)(void*, const struct TRect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    long long bytes = 0;
    for (int i = 0; i < count; ++i)
        if (rects[i].w > 0 && rects[i].h > 0) bytes += (long long)rects[i].w * rects[i].h * 4;
    Note(bytes, count);
    return real ? real(window, rects, count) : -1;
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    static void (*size)(void*, int*, int*);
    if (!real) {
        real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
        size = (void (*)(void*, int*, int*))dlsym(RTLD_NEXT, "SDL_GetWindowSizeInPixels");
    }
    int w = 0, h = 0;
    if (size) size(window, &w, &h);
    Note((long long)w * h * 4, 1);
    return real ? real(window) : -1;
}
