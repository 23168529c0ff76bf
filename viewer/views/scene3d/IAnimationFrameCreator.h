// IAnimationFrameCreator: what a view gives the AVI export: numbered frames of one of its
// animations drawn into the export's frame bitmap, between a beginning and an end that save
// and restore whatever the frames change.
#pragma once

#include "platform/paint/GdiTypes.h"

class CDC;
class CObject;

class IAnimationFrameCreator
{
public:
    /// The animations: streamline particles, time steps, section positions.
    enum EMode
    {
        kParticles = 0,
        kTimeSteps = 1,
        kSectionPositions = 2,
    };

    virtual ~IAnimationFrameCreator() = default;
    /// Prepares frames of `mode` drawn into `frameDC` (the frame bitmap's context) at
    /// `frameRate` frames a second; `totalFrames` counts the closing frames too. The frame
    /// context the creator keeps goes to `context`. False (after the creator's own message,
    /// with nothing left to end) when no frame can be drawn.
    virtual bool BeginFrames(int mode, CDC& frameDC, double frameRate, int totalFrames,
                             CSize frameSize, CObject*& context) = 0;
    /// Draws frame `index` (from 0); false when the frame is not prepared.
    virtual bool RenderFrame(int index, CObject* context) = 0;
    /// Puts back what the frames changed and deletes the context.
    virtual bool EndFrames(CObject* context) = 0;
};
