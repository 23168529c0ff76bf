// TGLObject: what the 3-D results view draws its scene through: the scene objects and the
// gadgets. Each compiles its display lists in Build, frees them in FreeLists (the view calls
// both when a rendering context gets or loses its resources) and draws in Draw.
#pragma once

class TGLObject
{
public:
    /// How a frame is drawn: the picking pass, a fast repaint, or in full.
    enum
    {
        kQualityPick = 0,
        kQualityFast = 1,
        kQualityFull = 2
    };

    TGLObject() = default;
    TGLObject(const TGLObject&) = delete;
    TGLObject& operator=(const TGLObject&) = delete;
    virtual ~TGLObject() = default;

    virtual void Draw(int /*quality*/) {}
    /// (Re)compiles the object's display lists in the current context.
    virtual void Build() {}
    virtual void FreeLists() {}
    /// Whether the view's pick list maps this GL name to the object.
    virtual bool OwnsPickName(int /*name*/) const { return false; }
};
