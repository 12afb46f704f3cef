#pragma once

// One row of a vertex layout. A layout is a constant array of these; row i feeds generic vertex
// attribute i (the GLSL sources declare matching locations).
struct VertexAttributeDesc {
    const char* name;    // for readers of the tables only; the device ignores it
    int componentCount;  // 1 to 4
    int type;            // an AttributeType id (render/formats.h)
};
