/* SPDX-License-Identifier: MIT */
/* The start-up floor of the page: the least an emscripten program of kivrel's kind does to show its
 * first frame in a browser. One 640 x 436 frame of one colour with a 16 x 16 square in the middle, made
 * in the program's memory and put on a canvas in one call, then nothing more. Built with the same
 * emscripten as the page (page.cmake) and served beside it; whatever the page takes beyond this page's
 * time is the page's own. */
#include <emscripten.h>
#include <stdint.h>
#include <stdlib.h>

enum { WIDTH = 640, HEIGHT = 436 };

EM_JS(void, floor_present, (const uint32_t* rgba, int width, int height),
      { floorPage.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height); });

int main(void) {
    uint32_t* frame = malloc(sizeof(uint32_t) * WIDTH * HEIGHT);
    if (!frame) return 1;
    for (int i = 0; i < WIDTH * HEIGHT; ++i) frame[i] = 0xFFC0C0C0u;
    for (int y = HEIGHT / 2 - 8; y < HEIGHT / 2 + 8; ++y)
        for (int x = WIDTH / 2 - 8; x < WIDTH / 2 + 8; ++x) frame[y * WIDTH + x] = 0xFF000000u;
    floor_present(frame, WIDTH, HEIGHT);
    free(frame);
    return 0;
}
