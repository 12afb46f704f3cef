/*
 * Creates meshes, textures, programs and framebuffers through the fixture's device and checks both
 * the device's own records and what GL reports for the same objects. A handle is an index into one
 * of the device's tables, and the record found there holds the GL name that the read-back helpers
 * need, so many checks go from handle to record to GL. Framebuffers come last in that chain: they
 * are built from textures that already have storage and take their size from them. The device also
 * caches what it believes is bound, so several tests compare that belief with GL's real bindings.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gl_lookup.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/diagnostics/readback.h"
#include "render/offscreen_target.h"
#include "render_fixture.h"

namespace velorin {

namespace {

using DeviceResourcesTest = RenderDeviceTest;

TEST_F(DeviceResourcesTest, HandlesCountFromZeroInEachTable) {
    EXPECT_EQ(device.createMesh(), MeshHandle{0});
    EXPECT_EQ(device.createTexture(), TextureHandle{0});
    EXPECT_EQ(device.createProgram(), ProgramHandle{0});
    const TextureHandle texture{0};
    // The texture gets its storage here, with null data, before it is attached: createFramebuffer
    // receives only handles and a count, so the textures are its one source for a size.
    device.setTextureImage(texture, 2, 2, kTextureRgba8, nullptr, &kDefaultSampler);
    EXPECT_EQ(device.createFramebuffer(&texture, 1), FramebufferHandle{0});
    // The second round shows that the tables do not share a counter: after four creations of
    // different kinds the next mesh is 1, not 4.
    EXPECT_EQ(device.createMesh(), MeshHandle{1});
    EXPECT_EQ(device.createTexture(), TextureHandle{1});
    EXPECT_EQ(device.createProgram(), ProgramHandle{1});
    EXPECT_EQ(device.createFramebuffer(&texture, 1), FramebufferHandle{1});
    EXPECT_NE(device.meshes.items[0].vertexBuffer, device.meshes.items[0].indexBuffer);
    EXPECT_EQ(device.meshes.items[0].primitive, glenum::kTriangles);
    // createProgram only reserves a handle and a record. GL program name 0 means that nothing has
    // been built behind the handle yet.
    EXPECT_EQ(device.programs.items[0].program, 0u);
    EXPECT_EQ(device.programs.items[0].uniforms.slotCount, 252);
}

TEST_F(DeviceResourcesTest, InitStartsTheCachesAtGlsInitialState) {
    // A width of -1 is no valid viewport, so the first draw finds its own viewport different from
    // the cached one and has to send it.
    for (int v : device.viewport) EXPECT_EQ(v, -1);
    EXPECT_EQ(device.rasterState, (RasterState{0, glenum::kAlways, false, false}));
    EXPECT_TRUE(device.blendState.isDefault());
    EXPECT_EQ(device.polygonMode, glenum::kFill);
    // Handles count from 0, so -1 can stand for nothing bound. If the caches started at 0 instead,
    // the first bind of the first object would look redundant and be skipped.
    EXPECT_EQ(device.boundFramebuffer, FramebufferHandle{-1});
    EXPECT_EQ(device.currentProgram, ProgramHandle{-1});
    EXPECT_EQ(device.boundMesh, MeshHandle{-1});
    for (TextureHandle t : device.unitTextures) EXPECT_EQ(t, TextureHandle{-1});
    for (bool enabled : device.attributeEnabled) EXPECT_FALSE(enabled);
}

TEST_F(DeviceResourcesTest, MipmapsFollowTheMinFilterWhenDataIsGiven) {
    device.anisotropyCeiling = 16.0f;  // as on a driver that filters anisotropically without trouble
    struct Case {
        unsigned minFilter;
        bool mipmapped;
    } cases[] = {
        {glenum::kNearestMipmapNearest, false},
        {glenum::kLinearMipmapNearest, true},
        {glenum::kNearestMipmapLinear, true},
        {glenum::kLinearMipmapLinear, true},
        {glenum::kLinear, false},
    };
    // 4 x 4 texels of 4 bytes each, 64 bytes in all. Non-null data matters here, because without
    // it no mipmaps are made whatever the filter.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    for (const Case& c : cases) {
        // The first three fields are the minification filter, the magnification filter and the
        // anisotropy. Of the three wrap modes the last one differs from the others because it is
        // the one that must arrive as wrap T: a device that passed the middle one would read back
        // as kRepeat below.
        SamplerParams sampler = {c.minFilter,     glenum::kLinear, 4.0f,
                                 glenum::kRepeat, glenum::kRepeat, glenum::kMirroredRepeat};
        const TextureHandle texture = device.createTexture();
        device.setTextureImage(texture, 4, 4, kTextureRgba8, pixels.data(), &sampler);
        unsigned name = device.textures[texture].name;
        EXPECT_EQ(textureLevelWidth(name, 0), 4);
        // Level 1 of a texture 4 wide is 2 wide. A width of 0 means that the level was never
        // defined, which is how a texture without mipmaps is recognised.
        EXPECT_EQ(textureLevelWidth(name, 1), c.mipmapped ? 2 : 0) << std::hex << c.minFilter;
        EXPECT_EQ(textureParameterFloat(name, 0x2801 /* min filter */), static_cast<float>(c.minFilter));
        // The sampler asks for 4 and the ceiling is 16, so the request goes through unchanged.
        EXPECT_EQ(textureParameterFloat(name, gltest::kTextureMaxAnisotropy), 4.0f);
        EXPECT_EQ(textureParameterFloat(name, 0x2802 /* wrap S */), static_cast<float>(glenum::kRepeat));
        EXPECT_EQ(textureParameterFloat(name, 0x2803 /* wrap T */), static_cast<float>(glenum::kMirroredRepeat));
    }
}

TEST_F(DeviceResourcesTest, StorageTexturesGetAnisotropyTwoAndNoMipmaps) {
    // Raised so that the 2 expected below is the value chosen for textures without data and not
    // the result of a low ceiling.
    device.anisotropyCeiling = 16.0f;
    const TextureHandle texture = createTextureStorage(device, 8, 4, kTextureRgba16F);
    const DeviceTexture& record = device.textures[texture];
    EXPECT_EQ(record.width, 8);
    EXPECT_EQ(record.height, 4);
    EXPECT_EQ(record.target, 0x0DE1u);
    EXPECT_EQ(record.format, 0x1908u);  // GL_RGBA
    EXPECT_EQ(textureParameterFloat(record.name, gltest::kTextureMaxAnisotropy), 2.0f);
    EXPECT_EQ(textureLevelWidth(record.name, 0), 8);
    EXPECT_EQ(textureLevelWidth(record.name, 1), 0);
    EXPECT_EQ(textureParameterFloat(record.name, 0x2802), static_cast<float>(glenum::kClampToEdge));

    // Even a sampler asking for mipmaps gets none without data, but keeps its filters.
    SamplerParams mipmapped = {
        glenum::kLinearMipmapLinear, glenum::kNearest, 8.0f, glenum::kRepeat, glenum::kRepeat, glenum::kRepeat};
    // The sampler asks for an anisotropy of 8, which the ceiling of 16 would allow, yet 2 is
    // expected: having no data overrides that field, while the filters are still taken from the
    // sampler.
    const TextureHandle other = device.createTexture();
    device.setTextureImage(other, 4, 4, kTextureRgba8, nullptr, &mipmapped);
    EXPECT_EQ(textureParameterFloat(device.textures[other].name, gltest::kTextureMaxAnisotropy), 2.0f);
    EXPECT_EQ(textureLevelWidth(device.textures[other].name, 1), 0);
    EXPECT_EQ(textureParameterFloat(device.textures[other].name, 0x2800 /* mag filter */),
              static_cast<float>(glenum::kNearest));
}

TEST_F(DeviceResourcesTest, SoftwareRasteriserFiltersWithoutAnisotropy) {
    // The suite runs on llvmpipe, whose anisotropic sampling can hang: init clamps every texture.
    ASSERT_NE(std::strstr(rendererString(), "llvmpipe"), nullptr) << rendererString();
    // A second device is initialised only to see which ceiling init picks on this renderer. The
    // value is then copied to the fixture's device, so the textures below are made under it
    // whatever ceiling that device had before.
    RenderDevice fresh;
    ASSERT_TRUE(fresh.init(lookupGlProc));
    EXPECT_EQ(fresh.anisotropyCeiling, 1.0f);
    device.anisotropyCeiling = fresh.anisotropyCeiling;
    fresh.releaseTables();
    const TextureHandle storage = createTextureStorage(device, 8, 4, kTextureRgba16F);
    // The ceiling applies on both paths: the 2 used for textures without data becomes 1 here, and
    // the sampler's 8 becomes 1 below.
    EXPECT_EQ(textureParameterFloat(device.textures[storage].name, gltest::kTextureMaxAnisotropy), 1.0f);
    SamplerParams sampler = {
        glenum::kLinearMipmapLinear, glenum::kLinear, 8.0f, glenum::kRepeat, glenum::kRepeat, glenum::kRepeat};
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    const TextureHandle photo = device.createTexture();
    device.setTextureImage(photo, 4, 4, kTextureRgba8, pixels.data(), &sampler);
    EXPECT_EQ(textureParameterFloat(device.textures[photo].name, gltest::kTextureMaxAnisotropy), 1.0f);
}

TEST_F(DeviceResourcesTest, AttachmentPointsCountDepthAttachmentsToo) {
    // A texture's position in the list picks its colour attachment point, and a depth texture uses
    // up a position too. In the second case depth is at 0, so the colour texture at 1 goes to
    // colour attachment 1 and attachment 0 stays empty. Draw buffers are packed instead: draw
    // buffer 0 points at attachment 1, so the first output of a shader still reaches the only
    // colour texture.
    struct Case {
        std::vector<TextureFormat> formats;
        std::vector<unsigned> points;       // attachment point of each texture, in order
        std::vector<unsigned> drawBuffers;  // draw buffers 0..3
    } cases[] = {
        {{kTextureRgba8, kTextureR8, kTextureDepth},
         {gltest::kColorAttachment0, gltest::kColorAttachment0 + 1, gltest::kDepthAttachment},
         {gltest::kColorAttachment0, gltest::kColorAttachment0 + 1, 0, 0}},
        {{kTextureDepth, kTextureR11G11B10F},
         {gltest::kDepthAttachment, gltest::kColorAttachment0 + 1},
         {gltest::kColorAttachment0 + 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<TextureHandle> textures;
        for (TextureFormat format : c.formats) textures.push_back(createTextureStorage(device, 4, 2, format));
        const FramebufferHandle framebuffer =
            device.createFramebuffer(textures.data(), static_cast<int>(textures.size()));
        const DeviceFramebuffer& record = device.framebuffers[framebuffer];
        EXPECT_EQ(record.width, 4);
        EXPECT_EQ(record.height, 2);
        // The new framebuffer stays bound, and the device knows it.
        EXPECT_EQ(device.boundFramebuffer, framebuffer);
        // The handle in the cache and the name in GL are checked as a pair. If they disagreed, a
        // later draw to this framebuffer could skip a bind that it needs.
        EXPECT_EQ(static_cast<unsigned>(glIntegerState(gltest::kFramebufferBinding)), record.name);
        for (size_t i = 0; i < textures.size(); ++i)
            EXPECT_EQ(framebufferAttachmentName(record.name, c.points[i]), device.textures[textures[i]].name)
                << "attachment " << i;
        // Only the case that begins with depth gets here. Name 0 means that nothing is attached at
        // the point which the depth texture's position passed over.
        if (c.points[0] == gltest::kDepthAttachment) {
            EXPECT_EQ(framebufferAttachmentName(record.name, gltest::kColorAttachment0), 0u);
        }
        // All four draw buffers are read, because the ones left over must be 0 (GL_NONE) and not
        // repeat an attachment or name an empty one.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(framebufferDrawBuffer(record.name, i), c.drawBuffers[i]) << i;
    }
}

// Depth and stencil storage is created sized, so every driver gives the same precision: an unsized
// depth format leaves the bits to the driver (16 of them lose distant lamps and ring the fog).
TEST_F(DeviceResourcesTest, DepthAndStencilStorageIsSized) {
    constexpr unsigned kInternalFormat = 0x1003, kDepthSize = 0x884A, kStencilSize = 0x88F1;
    constexpr unsigned kDepth24 = 0x81A6, kDepth24Stencil8 = 0x88F0;
    struct Case {
        TextureFormat format;
        int internalFormat, depthBits, stencilBits;
    } const cases[] = {{kTextureDepth, kDepth24, 24, 0}, {kTextureDepthStencil, kDepth24Stencil8, 24, 8}};
    for (const Case& c : cases) {
        const unsigned name = device.textures[createTextureStorage(device, 4, 2, c.format)].name;
        // The format and the bit counts are both read back from GL: the format shows what was
        // asked for, the counts show the precision the driver really gave.
        EXPECT_EQ(textureLevelParameter(name, 0, kInternalFormat), c.internalFormat) << c.format;
        EXPECT_EQ(textureLevelParameter(name, 0, kDepthSize), c.depthBits) << c.format;
        EXPECT_EQ(textureLevelParameter(name, 0, kStencilSize), c.stencilBits) << c.format;
    }
}

TEST_F(DeviceResourcesTest, OffscreenTargetAdoptsExistingTexturesAndCreatesTheRest) {
    const TextureHandle shared = createTextureStorage(device, 8, 8, kTextureDepth);
    // The two arrays run in parallel, one entry for each attachment. A handle of -1 asks for a new
    // texture in the format at the same index; a real handle is adopted and its format entry is
    // not used.
    const TextureHandle existing[] = {TextureHandle{-1}, shared};
    const TextureFormat formats[] = {kTextureR11G11B10F, kTextureRgba8 /* ignored: adopted */};
    OffscreenTarget target;
    target.init(device, 8, 8, 2, existing, formats);
    EXPECT_EQ(target.width, 8);
    EXPECT_EQ(target.height, 8);
    ASSERT_EQ(target.textureList->count, 2);
    EXPECT_EQ(target.textures[1], shared);
    EXPECT_NE(target.textures[0], shared);
    EXPECT_EQ(device.textures[target.textures[0]].format, 0x1907u);  // GL_RGB of R11G11B10F
    RenderTarget whole = target.renderTarget();
    EXPECT_EQ(whole.framebuffer, target.framebuffer);
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.width, 8);
    EXPECT_EQ(whole.height, 8);
    const unsigned name = device.framebuffers[target.framebuffer].name;
    // The attachment rule is the same as for createFramebuffer: the new colour texture is at index
    // 0 and so at colour attachment 0, and the adopted depth texture goes to the depth point.
    EXPECT_EQ(framebufferAttachmentName(name, gltest::kColorAttachment0), device.textures[target.textures[0]].name);
    EXPECT_EQ(framebufferAttachmentName(name, gltest::kDepthAttachment), device.textures[shared].name);
}

TEST_F(DeviceResourcesTest, CreationRestoresTheBindingsItDisturbs) {
    // A mesh and a texture are bound first, so that there are bindings to disturb. The assertions
    // below make sure that GL really holds them before anything else is created.
    const MeshHandle bound = makeQuadMesh(true);
    device.bindMesh(bound);
    const TextureHandle boundTexture = createTextureStorage(device, 2, 2, kTextureRgba8);
    device.bindTexture(boundTexture, 0);
    const unsigned arrayBefore = static_cast<unsigned>(glIntegerState(gltest::kArrayBufferBinding));
    const unsigned elementsBefore = static_cast<unsigned>(glIntegerState(gltest::kElementArrayBufferBinding));
    ASSERT_EQ(arrayBefore, device.meshes[bound].vertexBuffer);
    ASSERT_EQ(elementsBefore, device.meshes[bound].indexBuffer);

    // The returned handle is dropped: only the effect on the buffer bindings matters. The indexed
    // variant is used so that both the vertex and the index buffer are filled.
    makeQuadMesh(true);
    const std::vector<uint8_t> pixels(2 * 2 * 4, 9);
    SamplerParams sampler = kDefaultSampler;
    // Together with the pixel data this filter makes the device generate mipmaps, so that step is
    // covered as well as the plain upload.
    sampler.minFilter = glenum::kLinearMipmapLinear;
    const TextureHandle texture = device.createTexture();
    device.setTextureImage(texture, 2, 2, kTextureRgba8, pixels.data(), &sampler);

    EXPECT_EQ(static_cast<unsigned>(glIntegerState(gltest::kArrayBufferBinding)), arrayBefore);
    EXPECT_EQ(static_cast<unsigned>(glIntegerState(gltest::kElementArrayBufferBinding)), elementsBefore);
    // The device's record of unit 0 still names boundTexture. If creation left its own texture
    // there, the next draw would skip the bind as redundant and sample the wrong image.
    EXPECT_EQ(textureOnUnit(0), device.textures[boundTexture].name);
}

}  // namespace

}  // namespace velorin
