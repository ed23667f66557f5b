// SPDX-License-Identifier: MIT
// Closed standard descriptors opened on /dev/null (see standard_streams.h). open() answers the lowest free
// number, so opening /dev/null while descriptor n is the lowest closed one gives it that number.
#include "app/standard_streams.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

unsigned OpenClosedStandardStreams() {
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", O_RDWR);
        if (opened == fd) {
            closed |= 1u << fd;
        } else if (opened >= 0) {   // not the lowest free number after all: put it where it belongs
            if (dup2(opened, fd) == fd) closed |= 1u << fd;
            close(opened);
        }
    }
    return closed;
}
