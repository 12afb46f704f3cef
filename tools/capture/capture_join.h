#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture_options.h"

namespace velorin {

// Chunks rendered apart (--frame-range) put together without re-encoding: each chunk says where
// its frames sit in the whole sequence (metadata written by the encoder), the join checks that
// they follow one another at one rate and are complete, concatenates their streams and adds the
// soundtrack once for the whole span, so the sound has no seams at the chunk edges.

struct ChunkInfo {
    int64_t firstFrame = -1;
    int64_t frames = 0;   // planned, from the metadata
    int64_t packets = 0;  // actually in the file
    std::string rate;     // "30" or "30000/1001"
};

// Reads a chunk's metadata and counts its video packets with ffprobe. False with a reason.
bool readChunkInfo(const std::string& ffprobe, const std::string& path, ChunkInfo& info, std::string& error);

// readChunkInfo for every path, several at once; on failure the reason is the first failing path's.
bool readChunkInfos(const std::string& ffprobe, const std::vector<std::string>& paths, std::vector<ChunkInfo>& infos,
                    std::string& error);

// The chunks in order make one gap-free sequence at one rate, each complete. False with a reason
// naming the chunk.
bool checkChunkOrder(const std::vector<std::string>& paths, const std::vector<ChunkInfo>& chunks, std::string& error);

// velorin-capture --join: returns the exit code (2 for chunks that do not fit together).
int joinChunks(const CaptureOptions& options, const std::string& soundtrack);

// The join of chunks already known to be whole and in order (options.joinChunks, `chunks` the same
// length), as --jobs has them from its own processes: no probing. Returns the exit code.
int joinKnownChunks(const CaptureOptions& options, const std::string& soundtrack, const std::vector<ChunkInfo>& chunks);

}  // namespace velorin
