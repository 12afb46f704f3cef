#include "capture_output.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velorin {

namespace fs = std::filesystem;

namespace {

std::string temporaryNameFor(const std::string& path) {
    const fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".tmp" + std::to_string(getpid()))).string();
}

bool moveIntoPlace(const std::string& temporary, const std::string& path, std::string& error) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Permissions alone do not tell (read-only mounts, root): try to create a file.
bool canCreateFileIn(const std::string& dir) {
    const std::string probe = (fs::path(dir) / (".velorin-capture-probe" + std::to_string(getpid()))).string();
    std::FILE* f = std::fopen(probe.c_str(), "wbx");
    if (!f) return false;
    std::fclose(f);
    std::remove(probe.c_str());
    return true;
}

bool prepareOutputDirectory(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "output directory '" + dir + "' does not exist and cannot be created";
        return false;
    }
    if (!canCreateFileIn(dir)) {
        error = "output directory '" + dir + "' is not writable: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool reportLocationWritable(const std::string& path, std::string& error) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (fs::is_directory(path, ec) || !fs::is_directory(dir, ec) || !canCreateFileIn(dir.string())) {
        error = "report file '" + path + "' cannot be written";
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = temporaryNameFor(path);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return moveIntoPlace(temporary, path, error);
}

bool writeFramePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp, std::string& error) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = rgbaBottomUp + static_cast<std::size_t>(height - 1 - row) * width * 4;
        uint8_t* out = rgb.data() + static_cast<std::size_t>(row) * width * 3;
        for (int x = 0; x < width; ++x) {
            out[x * 3 + 0] = in[x * 4 + 0];
            out[x * 3 + 1] = in[x * 4 + 1];
            out[x * 3 + 2] = in[x * 4 + 2];
        }
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 3, rgb.data(), width * 3)) {
        error = "cannot encode " + path;
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(png.data()), png.size());
    return writeFileAtomically(path, text, error);
}

}  // namespace velorin
