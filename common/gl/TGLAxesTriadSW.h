// TGLAxesTriadSW: the axes triad in the corner of the 3-D view: three lit arrows in the axis
// colours and their letters, built once into display lists and replayed every frame.
#pragma once

#include "common/gl/IGLResListener.h"
#include "common/gl/TGLDisplayLists.h"
#include "platform/paint/GdiTypes.h"

struct TGLFontSpec;

class TGLAxesTriadSW : public IGLResListener
{
public:
    TGLAxesTriadSW() = default;
    ~TGLAxesTriadSW() override;
    TGLAxesTriadSW(const TGLAxesTriadSW&) = delete;
    TGLAxesTriadSW& operator=(const TGLAxesTriadSW&) = delete;

    /// Builds the lists in the current context (once per context; the colours and letters
    /// are compiled in, so a change shows after the lists are rebuilt).
    void OnGLCreate() override;
    void OnGLDestroy() override;
    /// Draws in the corner viewport the view prepared; leaves the GL state as it was.
    void Draw() const;

    COLORREF axisColor[3] = {RGB(128, 25, 25), RGB(25, 128, 25), RGB(25, 25, 128)};
    /// Set by the view for its own marks; the triad does not read them.
    COLORREF extraColor[2] = {RGB(255, 128, 0), RGB(0, 0, 0)};
    char letters[3] = {'X', 'Y', 'Z'};
    /// The letters' outline font (not owned); none: the letter lists are empty.
    const TGLFontSpec* font = nullptr;
    /// Per letter the offset from its glyph's origin to its centre.
    float letterCentre[3][2] = {};

    const TGLDisplayLists& GetLists() const { return m_lists; }

private:
    TGLDisplayLists m_lists;
};
