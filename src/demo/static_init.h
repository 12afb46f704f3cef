#pragma once

namespace velorin {

// Constructs the system's global objects in their fixed order (later ones read earlier ones) before
// the driver runs. Every executable that drives the demo calls this once, after the exit-handler
// table exists.
void runStaticInitializers();

using StaticInitializer = void (*)();
extern const StaticInitializer kStaticInitializers[];
extern const int kStaticInitializerCount;

}  // namespace velorin
