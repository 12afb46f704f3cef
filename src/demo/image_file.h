#pragma once

#include <cstddef>
#include <cstdint>

namespace velorin {

struct FloatImage;

// The whole content of a file, read in one call. `data` is null when the file cannot be opened or
// read; release it with freeFileBytes.
struct FileBytes {
    uint8_t* data = nullptr;
    std::size_t size = 0;
};
FileBytes readFileBytes(const char* path);
void freeFileBytes(FileBytes& bytes);

// Decodes a JPEG or PNG held in memory into 8-bit RGBA, rows in file order (top row first).
// Returns null when the bytes are not a picture; release the pixels with freeDecodedPixels.
uint8_t* decodeImageRgba8(const uint8_t* bytes, std::size_t size, int32_t* width, int32_t* height);
void freeDecodedPixels(uint8_t* pixels);

// The width and height a picture's header declares, read without decoding the pixels. False when
// the bytes are not a picture the decoder knows.
bool readImageSize(const uint8_t* bytes, std::size_t size, int32_t* width, int32_t* height);

// The sRGB transfer function (IEC 61966-2-1), from encoded value to linear.
float srgbToLinear(float v);

// Reads one picture file into `channelCount` (1 or 3) consecutive channels of `image`, starting at
// `firstChannel`. The picture is turned upside down (image row 0 is its bottom row) and wraps
// around the image when the sizes differ. Red, green and blue go to the channels in order; with
// `srgb` they are converted to linear. A picture larger than the image overwrites it from the start.
// A missing or undecodable file leaves the image untouched, and so does a picture of more than
// 8192 x 8192 pixels (decoding it could take gigabytes).
void loadImageChannels(const char* path, int32_t channelCount, bool srgb, FloatImage& image, int32_t firstChannel);

// A picture file decoded to 8-bit RGBA, top row first; release the pixels with freeDecodedPixels.
struct DecodedPicture {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
// The 256 channel values a file byte converts to (byte / 255, through srgbToLinear when srgb).
const float* byteToChannelTable(bool srgb);
// Reads and decodes a file under the same checks as loadImageChannels; false leaves no pixels.
bool decodePictureFile(const char* path, DecodedPicture& out);
// Why decodePictureFile would refuse the file, judged from its header by the same decoder and the
// same limits without decoding the pixels; null when the header gives no reason (a tool's check).
const char* pictureHeaderFault(const char* path);
// The conversion step of loadImageChannels for a picture already decoded (the image must hold the
// channels; loadImageChannels checks that).
void writeImageChannels(const DecodedPicture& picture, int32_t channelCount, bool srgb, FloatImage& image,
                        int32_t firstChannel);

}  // namespace velorin
