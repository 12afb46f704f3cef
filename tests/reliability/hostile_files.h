#pragma once

#include <string>
#include <vector>

namespace velorin {

// Damaged and hostile stand-ins for a picture file, each written at a given path.
struct HostileFile {
    const char* name;
    void (*write)(const std::string& path);
    // A JPEG cut inside its entropy-coded data still decodes (the decoder pads the missing blocks);
    // every other kind must be ignored like a missing file.
    bool mayDecode;
};
const std::vector<HostileFile>& hostileFiles();

// A header that declares 20000 x 20000 pixels in front of a few bytes of data: decoding it would
// produce 1.6 GB of pixels from a file of under a kilobyte.
std::vector<unsigned char> jpegBombBytes();

// A good RGB picture of w x h (PNG content, whatever the name), pixel bytes from a fixed pattern.
void writeGoodPicture(const std::string& path, int w, int h, int seed);
unsigned char goodPictureByte(int x, int fileRow, int channel, int w, int seed);

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A JPEG whose scan codes its luma with AC table 0 while its table segment defines AC tables 1 and 2
// only: the decoder reads a table it never built.
std::vector<unsigned char> jpegWithUndefinedAcTable();

}  // namespace velorin
