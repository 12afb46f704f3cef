/*
 * Joins a root and a file name in a fixed buffer, adding a slash only where a non-empty root lacks
 * one.
 */
#include "demo/asset_path.h"

#include <cstring>

namespace velorin {

AssetPath::AssetPath(const char* root, const char* name) {
    text[0] = '\0';
    const std::size_t rootLength = std::strlen(root);
    const std::size_t nameLength = std::strlen(name);
    const bool slash = rootLength > 0 && root[rootLength - 1] != '/';
    const std::size_t length = rootLength + (slash ? 1 : 0) + nameLength;
    // Equality is refused too, as the terminator needs a byte: 1023 characters fit, 1024 leave the
    // text empty.
    if (length >= sizeof text) return;
    std::memcpy(text, root, rootLength);
    if (slash) text[rootLength] = '/';
    std::memcpy(text + rootLength + (slash ? 1 : 0), name, nameLength + 1);
}

}  // namespace velorin
