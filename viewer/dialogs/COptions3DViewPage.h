// COptions3DViewPage: the "3D View" page of the Options dialog: section and fog opacity,
// edges, fast repaint, axes triad, enclosure wireframe, minimum and maximum markers, the
// projection and the mouse wheel's direction.
#pragma once

#include "viewer/dialogs/COptionsPageBase.h"

class COptions3DViewPage : public COptionsPageBase
{
public:
    static constexpr UINT kTemplateId = 349;
    enum EControl : int
    {
        kSectionOpacity = 1332,
        kFogOpacity = 1417,
        kFastRepaint = 1333,
        kHighlightEdges = 1334,
        kAxesTriad = 1335,
        kEnclosureWireframe = 1336,
        kMinMax = 1337,
        kOrthogonal = 1338,
        kPerspective = 1339,
        kSmoothObjects = 1397,
        kReverseWheel = 1473,
    };

    COptions3DViewPage();

    // IOptionsDlgPage
    void Apply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnClicked(UINT id);
    void OnHScroll(UINT code, UINT pos, CWnd* control);

    DECLARE_MESSAGE_MAP()
};
