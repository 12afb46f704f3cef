/*
 * Checks readWholeFile on real files, a directory and a named pipe. The tests go through readAll,
 * which turns the returned block and its size into a string and reports in found whether there was
 * a block at all. That flag tells an empty file from a missing one, since both give an empty
 * string.
 */
#include "platform/runtime/file_read.h"

#include "platform/runtime.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace velorin {

namespace {

std::string readAll(const std::string& path, std::size_t maxBytes, bool* found) {
    // Starting from a value that is not 0 shows that a failed read sets the size itself.
    std::size_t size = 12345;
    void* data = readWholeFile(path.c_str(), maxBytes, &size);
    *found = data != nullptr;
    if (!data) {
        EXPECT_EQ(size, 0u) << path;
        return {};
    }
    // The explicit size keeps NUL bytes, at which a plain C string would end. The block belongs to
    // the caller, so it is freed once copied.
    std::string bytes(static_cast<const char*>(data), size);
    memFree(data);
    return bytes;
}

}  // namespace

TEST(ReadWholeFile, ReturnsEveryByteUntranslated) {
    ScratchFolder folder;
    // Line ends, a NUL and the old end-of-file byte 0x1A, which a text-mode read would alter or stop at.
    std::string content = "a\r\nb\nc\x1A";
    // Appended as a single character, because a NUL inside the literal would end the string there.
    content += '\0';
    content += "\xFF tail";
    folder.write("bytes.bin", content);
    bool found = false;
    EXPECT_EQ(readAll(folder.file("bytes.bin"), 1 << 20, &found), content);
    EXPECT_TRUE(found);

    folder.write("empty.bin", "");
    EXPECT_EQ(readAll(folder.file("empty.bin"), 1 << 20, &found), "");
    EXPECT_TRUE(found) << "an empty file is there, with no bytes";
}

TEST(ReadWholeFile, RelativePathsFollowTheWorkingDirectory) {
    ScratchFolder folder;
    CreateDirectoryA(folder.file("assets").c_str(), nullptr);
    folder.write("assets\\music.mp3", "ID3");
    // Declared after the folder and so destroyed before it; Windows does not remove a directory
    // that is a process's current one.
    WorkingDirectory inside(folder.path());
    bool found = false;
    EXPECT_EQ(readAll("assets/music.mp3", 100, &found), "ID3");
    EXPECT_TRUE(found);
}

TEST(ReadWholeFile, MissingLargeAndNonRegularFilesCountAsMissing) {
    ScratchFolder folder;
    folder.write("ten.bin", "0123456789");
    CreateDirectoryA(folder.file("folder.jpg").c_str(), nullptr);

    // A pipe nobody writes to: reading it would block for good.
    const char kPipe[] = "\\\\.\\pipe\\velorin-read-whole-file-test";
    // The server end stays open until after the loop, so the name exists while the read is tried.
    HANDLE pipe = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

    struct Case {
        std::string path;
        std::size_t maxBytes;
        const char* what;
    };
    const Case cases[] = {
        {folder.file("nothing.bin"), 100, "missing"},
        {folder.file("ten.bin"), 9, "one byte over the limit"},
        {folder.file("folder.jpg"), 100, "a directory"},
        {kPipe, 100, "a named pipe"},
    };
    for (const Case& c : cases) {
        // Starts as true, so that a pass needs readAll to have reported the failure.
        bool found = true;
        readAll(c.path, c.maxBytes, &found);
        EXPECT_FALSE(found) << c.what;
    }
    bool found = false;
    EXPECT_EQ(readAll(folder.file("ten.bin"), 10, &found), "0123456789") << "exactly at the limit";
    CloseHandle(pipe);
}

}  // namespace velorin
