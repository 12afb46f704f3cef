#include "asset_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "demo/demo.h"
#include "demo/image_file.h"
#include "demo/texture_set.h"
#include "path_check.h"

namespace velorin {

namespace {

constexpr uint64_t kMaxPictureFileBytes = uint64_t{1} << 28;  // what the demo reads of a picture file

// What kind of JPEG its frame header declares, when it is one the decoder does not take
// (sequential and progressive Huffman-coded 8-bit pictures are the ones it does); empty otherwise.
std::string unsupportedJpegKind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(65536);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::size_t size = static_cast<std::size_t>(in.gcount());
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return "";
    for (std::size_t pos = 2; pos + 9 < size && bytes[pos] == 0xFF;) {
        const unsigned marker = bytes[pos + 1];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF) return "a lossless JPEG";
            if (marker >= 0xC9) return "an arithmetic-coded JPEG";
            if (marker >= 0xC5) return "a hierarchical JPEG";
            if (bytes[pos + 4] != 8) return "a " + std::to_string(bytes[pos + 4]) + "-bit JPEG";
            return "";
        }
        pos += 2 + ((std::size_t{bytes[pos + 2]} << 8) | bytes[pos + 3]);
    }
    return "";
}

}  // namespace

std::vector<std::string> demoPictureFiles() {
    std::vector<std::string> files;
    // The tables name their files relative to the asset root already.
    const auto add = [&files](const std::string& relative) {
        if (std::find(files.begin(), files.end(), relative) == files.end()) files.push_back(relative);
    };
    for (int32_t set = 0; set < kTextureSetCount; ++set)
        for (const TextureFileEntry& entry : textureSetFiles(set)) add(entry.name);
    for (const char* overlay : kOverlayFiles) add(overlay);
    return files;
}

std::vector<std::string> pictureFaults(const std::string& folder, int* total) {
    const std::vector<std::string> files = demoPictureFiles();
    if (total) *total = static_cast<int>(files.size());
    std::vector<std::string> faults;
    std::vector<std::string> badFolders;  // a folder at fault is named once, not once per picture in it
    for (const std::string& relative : files) {
        const std::string parent = folder + "/" + relative.substr(0, relative.rfind('/'));
        if (relative.find('/') != std::string::npos) {
            if (std::find(badFolders.begin(), badFolders.end(), parent) != badFolders.end()) continue;
            const std::string problem = cli::pathProblem(parent, cli::PathUse::Folder);
            if (!problem.empty()) {
                badFolders.push_back(parent);
                faults.push_back(problem);
                continue;
            }
        }
        const std::string path = folder + "/" + relative;
        std::string problem = cli::pathProblem(path, cli::PathUse::ReadFile, kMaxPictureFileBytes);
        if (problem.empty()) {
            if (const char* fault = pictureHeaderFault(path.c_str())) {
                const std::string kind = unsupportedJpegKind(path);
                problem = "'" + path + "' would not load: it " + fault + (kind.empty() ? "" : " (" + kind + ")");
            }
        }
        if (!problem.empty()) faults.push_back(problem);
    }
    return faults;
}

}  // namespace velorin
