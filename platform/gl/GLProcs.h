// GLProcs: the few OpenGL entry points beyond 1.1 that the drawing code uses (the window
// position, the framebuffer-object calls and the 3-D texture upload). They are fetched through the current API's own
// GetProcAddress after each real MakeCurrent, so they work under EGL as under GLX; callers test
// the pointers, never a version string.
#pragma once

#include <cstdint>

/// The entry points, with GL's scalar types spelled out so that this header needs no GL header.
struct TGLProcs
{
    using UInt = unsigned int;
    using Enum = unsigned int;
    using SizeI = int;

    void (*WindowPos2i)(int x, int y) = nullptr;
    void (*GenFramebuffers)(SizeI n, UInt* ids) = nullptr;
    void (*DeleteFramebuffers)(SizeI n, const UInt* ids) = nullptr;
    void (*BindFramebuffer)(Enum target, UInt id) = nullptr;
    Enum (*CheckFramebufferStatus)(Enum target) = nullptr;
    void (*FramebufferRenderbuffer)(Enum target, Enum attachment, Enum rbTarget,
                                    UInt renderbuffer) = nullptr;
    void (*GenRenderbuffers)(SizeI n, UInt* ids) = nullptr;
    void (*DeleteRenderbuffers)(SizeI n, const UInt* ids) = nullptr;
    void (*BindRenderbuffer)(Enum target, UInt id) = nullptr;
    void (*RenderbufferStorage)(Enum target, Enum format, SizeI width, SizeI height) = nullptr;
    void (*TexImage3D)(Enum target, int level, int internalFormat, SizeI width, SizeI height,
                       SizeI depth, int border, Enum format, Enum type,
                       const void* pixels) = nullptr;

    /// Whether every framebuffer-object call is there.
    bool HasFramebuffers() const
    {
        return GenFramebuffers && DeleteFramebuffers && BindFramebuffer &&
               CheckFramebufferStatus && FramebufferRenderbuffer && GenRenderbuffers &&
               DeleteRenderbuffers && BindRenderbuffer && RenderbufferStorage;
    }
};

/// The table of the context made current last on this thread (all null before the first load).
const TGLProcs& GLProcs();

/// Refills the table from the context current now: through eglGetProcAddress when an EGL
/// context is current, else through glXGetProcAddressARB; with no current context the table is
/// cleared. Returns the table.
const TGLProcs& GLLoadProcs();

/// How many times the table was loaded on this thread (to see that a repeated MakeCurrent of
/// the same context does not reload it).
std::uint64_t GLProcsLoadCount();

/// An identity of the context current on this thread (EGL or GLX), 0 when none. Display lists
/// remember it, so that names made in one context are never freed in another.
std::uintptr_t GLCurrentContextId();
