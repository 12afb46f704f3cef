#pragma once

// How the device reaches GL entry points: the platform's lookup by name is handed in when the
// device starts, so this layer never depends on a particular window system.
using GlProc = void (*)();
using GlProcLookup = GlProc (*)(const char* name);

// The lookup the entry points were last loaded with (null before that); diagnostics use it for
// the calls the device itself never makes.
GlProcLookup glProcLookup();
