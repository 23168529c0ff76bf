// IGLResListener: an object owning OpenGL resources (display lists) of a context. It builds
// them in OnGLCreate, called once a new context is current, and frees them in OnGLDestroy,
// called while that context still is.
#pragma once

class IGLResListener
{
public:
    virtual void OnGLCreate() = 0;
    virtual void OnGLDestroy() = 0;
    virtual ~IGLResListener() = default;
};
