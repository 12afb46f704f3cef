/*
 * Gives a test a private folder on disk and, when wanted, makes it the current directory for one
 * scope. The constructor builds a path unique to the process and the instance, the other methods
 * join names onto it, and the destructor deletes whatever is inside. Declare the WorkingDirectory
 * after its ScratchFolder: it is then destroyed first, and Windows does not remove a folder that
 * is still a process's current directory.
 */
#pragma once

#include <string>

#include <windows.h>

namespace velorin {

// A fresh folder under the temporary directory, removed with its files (one level deep) at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // GetTempPathA ends its result with a backslash, so none is added. The first two folders
        // of process 1234 end in velorin-test-1234-0 and velorin-test-1234-1.
        path_ = std::string(base) + "velorin-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(counter()++);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { removeTree(path_); }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

    // Writes `bytes` as they are (no line-end translation).
    void write(const std::string& name, const std::string& bytes) const {
        HANDLE h =
            CreateFileA(file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    // Empties subfolders by recursion first, because RemoveDirectoryA only takes an empty folder.
    static void removeTree(const std::string& folder) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                const std::string full = folder + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeTree(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }
    std::string path_;
};

// Runs the body with the working directory set to `folder`, then puts the old one back.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& folder) {
        GetCurrentDirectoryA(MAX_PATH, previous_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~WorkingDirectory() { SetCurrentDirectoryA(previous_); }

private:
    char previous_[MAX_PATH];
};

}  // namespace velorin
