// `velorin-inspect meshes`: builds meshes of the table on the CPU and prints one JSON object per
// mesh, in index order, so that a change to the geometry shows up as a diff.

#include <algorithm>
#include <cstdio>

#include "geometry/mesh_digest.h"
#include "geometry/mesh_table.h"
#include "inspect_command.h"

namespace velorin {

namespace {

// Case does not matter: "lamp" finds parkStreetLamp and tallStreetLamp.
bool nameContains(const char* name, const std::string& part) {
    if (!name) return false;
    std::string lowerName = name, lowerPart = part;
    for (std::string* s : {&lowerName, &lowerPart})
        std::transform(s->begin(), s->end(), s->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowerName.find(lowerPart) != std::string::npos;
}

bool selected(const InspectRequest& request, int32_t index) {
    if (request.names.empty() && request.indices.empty()) return true;
    if (std::find(request.indices.begin(), request.indices.end(), index) != request.indices.end()) return true;
    for (const std::string& part : request.names)
        if (nameContains(kMeshRecipes[index].name, part)) return true;
    return false;
}

}  // namespace

CLI::App* addMeshesCommand(CLI::App& app, InspectRequest& request) {
    CLI::App* sub = cli::addSubcommand(
        app, "meshes", "Build meshes of the mesh table on the CPU and print each one's digest (all by default)",
        "  velorin-inspect meshes\n  velorin-inspect meshes --name lamp --index 0");
    cli::addValue(*sub, "--name", "TEXT", "Only meshes whose name contains TEXT, in any case (repeatable)",
                  [&request](const std::string& text, std::string& why) {
                      for (int32_t i = 0; i < kMeshCount; ++i) {
                          if (nameContains(kMeshRecipes[i].name, text)) {
                              request.names.push_back(text);
                              return true;
                          }
                      }
                      why = "no mesh name contains '" + text + "'";
                      return false;
                  });
    cli::addValue(*sub, "--index", "N",
                  "Only the mesh of table row N, 0 to " + std::to_string(kMeshCount - 1) + " (repeatable)",
                  [&request](const std::string& text, std::string& why) {
                      long index = 0;
                      if (!cli::parseWholeNumber(text, 0, kMeshCount - 1, index, why)) return false;
                      request.indices.push_back(static_cast<int>(index));
                      return true;
                  });
    return sub;
}

int runMeshes(const InspectRequest& request) {
    MeshBuilder builder(kRecipeCapacity);
    char line[512];
    for (int32_t i = 0; i < kMeshCount; ++i) {
        if (!selected(request, i)) continue;
        formatMeshDigest(digestMesh(kMeshRecipes[i].row, builder), line, sizeof line);
        std::printf("%s\n", line);
    }
    // The inspector ends through exitProcess, which leaves the C library's buffers unwritten.
    std::fflush(stdout);
    return 0;
}

}  // namespace velorin
