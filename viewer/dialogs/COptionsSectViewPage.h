// COptionsSectViewPage: the "Section View" page of the Options dialog: the number of vectors
// along each axis, their size and arrowhead size, equal-size vectors and the grid lines shown.
#pragma once

#include "viewer/dialogs/COptionsPageBase.h"

class COptionsSectViewPage : public COptionsPageBase
{
public:
    static constexpr UINT kTemplateId = 350;
    enum EControl : int
    {
        kVectorsAlongX = 1327,
        kVectorsAlongY = 1328,
        kVectorsAlongZ = 1329,
        kVectorSize = 1330,
        kArrowheadSize = 1322,
        kEqualSize = 1034,
        kGridHidden = 1342,
        kGridEqual = 1343,
        kGridSolver = 1344,
    };
    /// The range of the vector-count sliders.
    static constexpr int kMinVectors = 2;
    static constexpr int kMaxVectors = 200;
    /// The positions of the size sliders.
    static constexpr int kSizePositions = 100000;

    COptionsSectViewPage();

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
