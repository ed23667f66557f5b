/* SPDX-License-Identifier: MIT */
/* A preload library that times the phases of a program's start-up from outside: when the libraries
 * are loaded (this library's constructor), and the start and end of SDL_Init, SDL_CreateWindow,
 * SDL_SetWindowSize, SDL_ShowWindow, each iconv_open and each SDL_UpdateWindowSurface and
 * SDL_UpdateWindowSurfaceRects (and a line "present_begun" as each of these two starts), one line each
 * on stderr:
 *   TL <name> <start ns> <end ns> [<detail>]     (CLOCK_MONOTONIC)
 * It changes nothing the program does.
 * Build: cc -shared -fPIC -O2 startup_timeline.c -o startup_timeline.so -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static long long Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void Line(const char* name, long long start, const char* detail) {
    fprintf(stderr, "TL %s %lld %lld %s\n", name, start, Now(), detail ? detail : "");
}

static void* Real(const char* name) { return dlsym(RTLD_NEXT, name); }

__attribute__((constructor)) static void Loaded(void) { Line("loaded", Now(), NULL); }

int SDL_Init(unsigned flags) {
    static int (*real)(unsigned);
    if (!real) real = (int (*)(unsigned))Real("SDL_Init");
    long long start = Now();
    int result = real ? real(flags) : -1;
    Line("SDL_Init", start, NULL);
    return result;
}

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    static void* (*real)(const char*, int, int, int, int, unsigned);
    if (!real) real = (void* (*)(const char*, int, int, int, int, unsigned))Real("SDL_CreateWindow");
    long long start = Now();
    void* result = real ? real(title, x, y, w, h, flags) : NULL;
    Line("SDL_CreateWindow", start, NULL);
    return result;
}

void SDL_ShowWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))Real("SDL_ShowWindow");
    long long start = Now();
    if (real) real(window);
    Line("SDL_ShowWindow", start, NULL);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))Real("SDL_UpdateWindowSurfaceRects");
    long long start = Now();
    Line("present_begun", start, NULL); /* the frame may be seen, and the program ended, before it returns */
    int result = real ? real(window, rects, count) : -1;
    Line("SDL_UpdateWindowSurfaceRects", start, NULL);
    return result;
}

void SDL_SetWindowSize(void* window, int w, int h) {
    static void (*real)(void*, int, int);
    if (!real) real = (void (*)(void*, int, int))Real("SDL_SetWindowSize");
    long long start = Now();
    if (real) real(window, w, h);
    Line("SDL_SetWindowSize", start, NULL);
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))Real("SDL_UpdateWindowSurface");
    long long start = Now();
    Line("present_begun", start, NULL); /* the frame may be seen, and the program ended, before it returns */
    int result = real ? real(window) : -1;
    Line("SDL_UpdateWindowSurface", start, NULL);
    return result;
}

void* iconv_open(const char* to, const char* from) {
    static void* (*real)(const char*, const char*);
    if (!real) real = (void* (*)(const char*, const char*))Real("iconv_open");
    long long start = Now();
    void* result = real ? real(to, from) : (void*)-1;
    Line("iconv_open", start, from);
    return result;
}
