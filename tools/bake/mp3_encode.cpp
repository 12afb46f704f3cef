/*
 * Renders the soundtrack and compresses it in memory to a 192 kbit/s joint-stereo MP3 with LAME.
 * Samples arrive interleaved, are split into two channels chunk by chunk, and the encoded bytes
 * are appended to the caller's vector. Failures come back as false with a message in error.
 */
#include <lame/lame.h>

#include "soundtrack.h"

namespace velorin {

namespace bake {

bool bakeSoundtrackMp3(std::vector<uint8_t>& mp3, std::string& error, SynthTiming* timing) {
    std::vector<float> stereo;
    renderSoundtrack(stereo, timing);
    return encodeMp3(stereo, mp3, error);
}

// A failed setup leaves mp3 untouched, while a failure during encoding leaves the bytes written so
// far, so use mp3 only when this returns true.
bool encodeMp3(const std::vector<float>& stereo, std::vector<uint8_t>& mp3, std::string& error) {
    lame_global_flags* lame = lame_init();
    if (!lame) {
        error = "cannot start the MP3 encoder";
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 5);
    // No tags: nothing in the file may depend on when or where it was made.
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    // Applies the settings above, so it must follow the setters and precede the first encode call.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "cannot configure the MP3 encoder";
        return false;
    }
    const int chunk = 1152 * 32;
    std::vector<float> left(chunk), right(chunk);
    // LAME's worst case for one call, 1.25 bytes per sample plus 7200: 53280 bytes for 36864
    // samples.
    std::vector<unsigned char> buffer(static_cast<size_t>(chunk) * 5 / 4 + 7200);
    size_t frames = stereo.size() / 2;
    mp3.clear();
    for (size_t at = 0; at < frames; at += chunk) {
        int n = static_cast<int>(frames - at < static_cast<size_t>(chunk) ? frames - at : chunk);
        for (int i = 0; i < n; ++i) {
            left[static_cast<size_t>(i)] = stereo[2 * (at + i)];
            right[static_cast<size_t>(i)] = stereo[2 * (at + i) + 1];
        }
        int bytes = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), n, buffer.data(),
                                                  static_cast<int>(buffer.size()));
        // Zero is not an error: the encoder may hold samples back until it can fill a frame.
        if (bytes < 0) {
            lame_close(lame);
            error = "MP3 encoding failed (code " + std::to_string(bytes) + ")";
            return false;
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    // Writes out the samples still held in the encoder; without it the end of the track would be
    // lost.
    int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (bytes > 0) mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    lame_close(lame);
    if (bytes < 0) {
        error = "MP3 encoding failed at the end";
        return false;
    }
    return true;
}

}  // namespace bake

}  // namespace velorin
