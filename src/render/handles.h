#pragma once

#include <cstdint>

namespace velorin {

// Handles of the device's resources. A handle is the index of its record in the device's table of
// that kind, counted from 0 in creation order; -1 means none (for a framebuffer: the window). Each
// kind is its own type around the same 32-bit index, so a texture cannot be passed where a program
// or a framebuffer is asked for, and swapped arguments do not compile.
template <typename Record>
struct Handle {
    int32_t index = -1;

    constexpr Handle() = default;
    // Explicit, and a constructor at all, so that neither a bare integer nor brace elision inside
    // a record's initialiser (RenderTarget{-1, ...}) can stand for a handle.
    constexpr explicit Handle(int32_t i) : index(i) {}

    constexpr bool valid() const { return index >= 0; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

struct DeviceTexture;
struct DeviceProgram;
struct MeshBuffer;
struct DeviceFramebuffer;

using TextureHandle = Handle<DeviceTexture>;
using ProgramHandle = Handle<DeviceProgram>;
using MeshHandle = Handle<MeshBuffer>;
using FramebufferHandle = Handle<DeviceFramebuffer>;

// Records and uniforms store handles where the index alone used to be.
static_assert(sizeof(TextureHandle) == sizeof(int32_t) && alignof(TextureHandle) == alignof(int32_t));

}  // namespace velorin
