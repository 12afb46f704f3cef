// Build-time tool: writes a C++ table of the GLSL sources of one folder.
// usage: velorin_embed_shaders SHADER_DIR OUT.cpp
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/lights.h"

namespace fs = std::filesystem;

// Limits the GLSL shares with the C++ side, taken from the C++ constants so that the two cannot
// drift apart. Every source gets them as #defines right after its #version line.
struct SharedConstant {
    const char* name;
    long value;
};
const SharedConstant kSharedConstants[] = {
    {"MAX_LIGHTS", velorin::kMaxLights},
};

// Inserts the shared #defines after the #version line that every source starts with.
static bool defineSharedConstants(const fs::path& file, std::string& text) {
    const std::size_t version = text.rfind("#version", 0);
    const std::size_t lineEnd = text.find('\n');
    if (version != 0 || lineEnd == std::string::npos) {
        std::cerr << "embed_shaders: " << file << " does not start with a #version line\n";
        return false;
    }
    std::string defines;
    for (const SharedConstant& c : kSharedConstants)
        defines += "#define " + std::string(c.name) + " " + std::to_string(c.value) + "\n";
    text.insert(lineEnd + 1, defines);
    return true;
}

static bool expand(const fs::path& root, const fs::path& file, int depth, std::string& out) {
    if (depth > 8) {
        std::cerr << "embed_shaders: includes nested too deeply at " << file << "\n";
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        std::cerr << "embed_shaders: cannot read " << file << "\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::size_t p = line.find_first_not_of(" \t");
        if (p != std::string::npos && line.compare(p, 8, "#include") == 0) {
            std::size_t a = line.find('"', p);
            std::size_t b = a == std::string::npos ? a : line.find('"', a + 1);
            if (b == std::string::npos) {
                std::cerr << "embed_shaders: malformed include in " << file << "\n";
                return false;
            }
            if (!expand(root, root / line.substr(a + 1, b - a - 1), depth + 1, out)) return false;
            continue;
        }
        out += line;
        out += '\n';
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velorin_embed_shaders SHADER_DIR OUT.cpp\n";
        return 2;
    }
    fs::path root = argv[1];
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".glsl") files.push_back(e.path());
    std::sort(files.begin(), files.end());

    std::ostringstream body, table;
    body << "// Generated at build time from src/shaders/*.glsl; do not edit.\n"
         << "#include \"shaders/embedded_shaders.h\"\n\nnamespace velorin {\n\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string text;
        if (!expand(root, files[i], 0, text) || !defineSharedConstants(files[i], text)) return 1;
        body << "static const char kSource" << i << "[] = R\"glsl_embed(" << text << ")glsl_embed\";\n";
        table << "    {\"" << files[i].filename().string() << "\", kSource" << i << "},\n";
    }
    body << "\nconst EmbeddedShader kEmbeddedShaders[] = {\n"
         << table.str() << "    {nullptr, nullptr},\n};\n"
         << "const int kEmbeddedShaderCount = " << files.size() << ";\n\n}  // namespace velorin\n";

    std::string next = body.str();
    std::ifstream old(argv[2]);
    std::string prev((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (prev == next) return 0;
    fs::create_directories(fs::path(argv[2]).parent_path());
    std::ofstream out(argv[2]);
    out << next;
    return out ? 0 : 1;
}
