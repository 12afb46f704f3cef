/*
 * Builds meshes through a real GL context and checks both what was sent to the driver and what was
 * recorded afterwards. The fixture makes the context current and initialises a device for each
 * test. A test then starts the call log, builds a row, and reads the buffer sizes back from the
 * log before stopping it. The mesh record gives the handle under which the device keeps the
 * stride, layout and primitive.
 */
#include <gtest/gtest.h>

#include <string>

#include "geometry/mesh_table.h"
#include "platform/gl_lookup.h"
#include "render/diagnostics/gl_call_log.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/gl_proc.h"
#include "render/render_device.h"
#include "support/gl_fixture.h"
#include "support/handle_printing.h"

namespace velorin {

namespace {

// Doubles, because they are compared with logged call arguments, which are read as doubles here.
constexpr double kArrayBuffer = 0x8892;
constexpr double kElementArrayBuffer = 0x8893;

class MeshUpload : public GlTest {
protected:
    RenderDevice device{};

    void SetUp() override {
        ASSERT_TRUE(ensureGlContext());
        ASSERT_TRUE(loadGlEntryPoints(lookupGlProc));
        resetGlStateToInitial();
        ASSERT_TRUE(device.init(lookupGlProc));
    }
    // Stops the log here too, since a failed ASSERT leaves the test body before its own stop.
    void TearDown() override {
        stopGlCallLog();
        device.releaseTables();
    }

    // Byte sizes handed to glBufferData for the array and the element buffer, in call order.
    void bufferSizes(double* vertexBytes, double* indexBytes) {
        *vertexBytes = *indexBytes = -1;
        for (int i = 0; i < glCallLogSize(); ++i) {
            const GlCallRecord& call = glCallLogAt(i);
            if (std::string(glCallName(call)) != "glBufferData") continue;
            if (call.args[0] == kArrayBuffer) *vertexBytes = call.args[1];
            if (call.args[0] == kElementArrayBuffer) *indexBytes = call.args[1];
        }
    }
};

TEST_F(MeshUpload, FullScreenQuadUploadsFourVerticesOfTwentyBytes) {
    startGlCallLog();
    ASSERT_TRUE(buildMesh(device, MeshRow::FullScreenQuad));
    double vertexBytes, indexBytes;
    bufferSizes(&vertexBytes, &indexBytes);
    stopGlCallLog();

    const MeshRecord& record = meshRecord(MeshRow::FullScreenQuad);
    ASSERT_TRUE(record.mesh.valid());
    EXPECT_EQ(record.indexCount, 6);  // one quad as two triangles
    // 4 vertices of 20 bytes make 80; 6 indices of 4 bytes make 24.
    EXPECT_EQ(vertexBytes, 80);
    EXPECT_EQ(indexBytes, 24);
    const MeshBuffer& mesh = device.meshes[record.mesh];
    EXPECT_EQ(mesh.stride, 20);
    EXPECT_EQ(mesh.attributeCount, 2);
    EXPECT_EQ(mesh.primitive, glenum::kTriangles);
    EXPECT_EQ(mesh.layout, PositionTexCoordLayout.rows);
    EXPECT_TRUE(mesh.hasIndexBuffer);
    EXPECT_EQ(record.boundsMin.x, 0.0f);
    EXPECT_EQ(record.boundsMax.y, 1.0f);
}

TEST_F(MeshUpload, SurfaceMeshUploadsFortyEightByteVerticesAndItsBounds) {
    startGlCallLog();
    ASSERT_TRUE(buildMesh(device, MeshRow::BridgeDeck));
    double vertexBytes, indexBytes;
    bufferSizes(&vertexBytes, &indexBytes);
    stopGlCallLog();

    const MeshRecord& record = meshRecord(MeshRow::BridgeDeck);
    EXPECT_EQ(record.indexCount, 36);  // six quads, two triangles each
    EXPECT_EQ(vertexBytes, 24 * 48);
    EXPECT_EQ(indexBytes, 36 * 4);
    const MeshBuffer& mesh = device.meshes[record.mesh];
    EXPECT_EQ(mesh.stride, 48);
    EXPECT_EQ(mesh.attributeCount, 4);
    EXPECT_EQ(mesh.layout, SurfaceLayout.rows);
    EXPECT_EQ(record.boundsMax.x, 18.0f);
    EXPECT_EQ(record.boundsMax.z, 2.3f);
}

TEST_F(MeshUpload, RowPastTheTableDoesNothing) {
    const int meshesBefore = device.meshes.count;
    startGlCallLog();
    // Covers the first row past the end, one far beyond it and a negative one.
    for (int32_t past : {kMeshCount, 1000, -1}) EXPECT_FALSE(buildMesh(device, static_cast<MeshRow>(past))) << past;
    EXPECT_EQ(glCallTotal(), 0);
    stopGlCallLog();
    EXPECT_EQ(device.meshes.count, meshesBefore);
}

TEST_F(MeshUpload, TheLoadingSequenceWalksEveryRow) {
    // The first false ends the walk, so a row that failed to build would leave the count short of
    // kMeshCount.
    int built = 0;
    while (buildMesh(device, static_cast<MeshRow>(built))) ++built;
    EXPECT_EQ(built, kMeshCount);
    EXPECT_EQ(device.meshes.count, kMeshCount);
    // Handles must follow row order from 0, which relies on the device holding no meshes
    // beforehand.
    for (int i = 0; i < kMeshCount; ++i) EXPECT_EQ(meshRecord(static_cast<MeshRow>(i)).mesh, MeshHandle{i});
}

}  // namespace

}  // namespace velorin
