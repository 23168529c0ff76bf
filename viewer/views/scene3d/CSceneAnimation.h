// CSceneAnimation: the 3-D view's moving pictures: the streamlines' particles on their timer,
// the frozen window, and the frames of the view's films (time steps or a section sweep).
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/WinTypes.h"

class CDC;
class CObject;
class CPlot3DViewScene;

class CSceneAnimation
{
public:
    explicit CSceneAnimation(CPlot3DViewScene& view) : m_view(view) {}
    CSceneAnimation(const CSceneAnimation&) = delete;
    CSceneAnimation& operator=(const CSceneAnimation&) = delete;

    void PostStartAnimation();
    void ToggleStreamlineAnimation();
    void StartParticleTimer();
    void StopParticleTimer();
    void OnTimer(UINT_PTR id);
    void SetFrozen(bool frozen);
    BOOL ExportAvi(int mode);
    bool BeginFrames(int mode, CDC& frameDC, double frameRate, int totalFrames, CSize frameSize,
                     CObject*& context);
    bool RenderFrame(int index, CObject* context);
    bool EndFrames(CObject* context);
    void DrawFrozenImage();

private:
    CPlot3DViewScene& m_view;
};
