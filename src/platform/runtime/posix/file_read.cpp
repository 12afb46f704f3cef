#include "platform/runtime/file_read.h"

#include "platform/runtime.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin {

void* readWholeFile(const char* path, std::size_t maxBytes, std::size_t* size) {
    *size = 0;
    // Non-blocking open: a named pipe under the file's name must not stall the caller. Only regular
    // files are read; a directory or device under that name counts as missing.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        return nullptr;
    }
    const auto length = static_cast<std::size_t>(info.st_size);
    auto* data = static_cast<uint8_t*>(memAlloc(length));
    std::size_t done = 0;
    while (data && done < length) {
        const ssize_t got = read(fd, data + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // an error, or the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    if (!data || done != length) {
        if (data) memFree(data);
        return nullptr;
    }
    *size = length;
    return data;
}

}  // namespace velorin
