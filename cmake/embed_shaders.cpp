// Build-time tool: writes a C++ table of the GLSL sources of one folder.
// usage: velorin_embed_shaders SHADER_DIR OUT.cpp [--web] [--files DIR]
//   --web        the browser's text: "#version 300 es" and precision statements in place of the
//                desktop's #version line (the sources are written in what both languages accept)
//   --files DIR  also writes each expanded source to DIR/<name>.vert or .frag, for a validator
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

// The first lines of every source in the browser's language. OpenGL ES gives fragment floats and the
// sampler types beyond 2D and cube no default precision; everything runs at full precision, as on
// the desktop.
const char kWebPrologue[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler3D;\n"
    "precision highp samplerCube;\n"
    "precision highp sampler2DArray;\n"
    "precision highp sampler2DShadow;\n"
    "precision highp sampler2DArrayShadow;\n"
    "precision highp isampler2D;\n"
    "precision highp usampler2D;\n";

// Inserts the shared #defines after the #version line that every source starts with; for the web
// the #version line becomes kWebPrologue first.
static bool defineSharedConstants(const fs::path& file, bool web, std::string& text) {
    const std::size_t version = text.rfind("#version", 0);
    std::size_t lineEnd = text.find('\n');
    if (version != 0 || lineEnd == std::string::npos) {
        std::cerr << "embed_shaders: " << file << " does not start with a #version line\n";
        return false;
    }
    if (web) {
        text.replace(0, lineEnd + 1, kWebPrologue);
        lineEnd = std::char_traits<char>::length(kWebPrologue) - 1;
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

// Vertex sources end in _vs, fragment sources in _fs: the validator's stage comes from the name.
static std::string stageFileName(const fs::path& source) {
    const std::string stem = source.stem().string();
    const bool vertex = stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_vs") == 0;
    return stem + (vertex ? ".vert" : ".frag");
}

int main(int argc, char** argv) {
    bool web = false;
    fs::path filesDir;
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; ++i) {
        const std::string option = argv[i];
        if (option == "--web") {
            web = true;
        } else if (option == "--files" && i + 1 < argc) {
            filesDir = argv[++i];
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::cerr << "usage: velorin_embed_shaders SHADER_DIR OUT.cpp [--web] [--files DIR]\n";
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
        if (!expand(root, files[i], 0, text) || !defineSharedConstants(files[i], web, text)) return 1;
        if (!filesDir.empty()) {
            fs::create_directories(filesDir);
            std::ofstream stage(filesDir / stageFileName(files[i]));
            stage << text;
            if (!stage) return 1;
        }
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
