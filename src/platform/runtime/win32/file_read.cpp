#include "platform/runtime/file_read.h"

#include "platform/runtime.h"

#include <cstdint>

#include <windows.h>

namespace velorin {

void* readWholeFile(const char* path, std::size_t maxBytes, std::size_t* size) {
    *size = 0;
    // A directory does not open without backup semantics; a pipe or a device under the name opens
    // but is not a disk file, and counts as missing rather than blocking the read.
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const uint64_t length = (static_cast<uint64_t>(high) << 32) | low;
    if (GetFileType(file) != FILE_TYPE_DISK || (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) ||
        length > maxBytes) {
        CloseHandle(file);
        return nullptr;
    }
    auto* data = static_cast<uint8_t*>(memAlloc(static_cast<std::size_t>(length)));
    uint64_t done = 0;
    while (data && done < length) {
        // ReadFile takes 32-bit counts; the files we read stay far below that, but stay correct.
        const uint64_t left = length - done;
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!ReadFile(file, data + done, chunk, &got, nullptr) || got == 0) break;
        done += got;
    }
    CloseHandle(file);
    if (!data || done != length) {
        if (data) memFree(data);
        return nullptr;
    }
    *size = static_cast<std::size_t>(length);
    return data;
}

}  // namespace velorin
