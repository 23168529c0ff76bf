// CSSListingPage: the "Listing File" page of the solver settings sheet: whether the solver
// writes a text listing, its name, the cell and face variables, the units, and the whole
// volume or chosen grid planes along X, Y and Z, picked by number within the grid's cells.
#pragma once

#include "dialogs/editing/CSSPageBase.h"

#include "foundation/Array.h"
#include "platform/CString.h"

class CSSListingPage : public CSSPageBase
{
    DECLARE_DYNAMIC(CSSListingPage)

public:
    CSSListingPage(CSolverSettings* settings, CSorvikDoc* document);

    BOOL StoreSettings() override;

    void OnBrowse();
    void OnSaveListing();
    void OnListingType();
    void OnAxis();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();

    const Array<int>& GetPlanes(int axis) const { return m_planes[axis]; }
    int GetPlaneCount(int axis) const { return m_counts[axis]; }
    int GetAxis() const { return m_nAxis; }

    int m_bSaveListing = 0;
    CString m_strListingFile;
    int m_vars[10] = {};
    int m_nUnits = 0;
    int m_nListingType = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();
    void EnablePlaneControls();
    bool IsPlanesListing() const;

    Array<int> m_planes[3];
    int m_counts[3] = {0, 0, 0};
    int m_nAxis = 0;
    int m_selected[3] = {0, 0, 0};
    CString m_axisFormats[3];
};
