#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

namespace velorin {

// Sound files made on the build machine for these tests (scripts/test-windows.sh puts them in one
// folder and names it in VELORIN_TEST_MEDIA): sine440.mp3, two seconds of a 440 Hz sine, 44100 Hz
// stereo at 128 kbit/s, with the tag and the information frame an encoder writes; velorin4.mp3,
// the soundtrack as the Linux build bakes it.
inline std::string testMediaFolder() {
    const char* folder = std::getenv("VELORIN_TEST_MEDIA");
    return folder ? folder : "";
}

inline std::vector<uint8_t> readTestFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    CloseHandle(h);
    return bytes;
}

#define REQUIRE_TEST_MEDIA() \
    if (testMediaFolder().empty()) GTEST_SKIP() << "VELORIN_TEST_MEDIA names no folder of test sounds"

}  // namespace velorin
