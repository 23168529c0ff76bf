// CIdfImportSettingsPage: the IDF import wizard's last page: the board name, the placed
// components that a library defines (each with a check mark, selectable by filters), the
// import options and the rounding precisions. Finish builds the group or PCB object.
#pragma once

#include "exchange/model/IdfBoardOutline.h"

#include "external/velmar/VelmarInterface.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/CString.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

#include <array>
#include <memory>
#include <vector>

class CIdfImportDlg;
class CImportObj;
struct TBoardDatText;

/// One listed board component with the library part that defines it.
struct IdfComponentRecord
{
    const TIdfComponent* component = nullptr;
    const TIdfLibraryPart* part = nullptr;
    CString refDes;
    CString partNumber;
    CString packageName;
    /// The largest absolute extent of the part's outline box, metres.
    double size = 0.0;
    bool checked = true;
};

class CIdfImportSettingsPage : public CPropertyPage, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CIdfImportSettingsPage)

public:
    static constexpr UINT kTemplate = 206;
    static constexpr int IDC_BOARD_NAME = 10245;
    static constexpr int IDC_COMPONENTS = 10246;
    static constexpr int IDC_SELECT = 10247;
    static constexpr int IDC_UNSELECT = 10248;
    static constexpr int IDC_FILTER = 10254;
    static constexpr int IDC_COMPONENTS_PRECISION = 10255;
    static constexpr int IDC_COMPONENTS_PRECISION_LABEL = 10256;
    static constexpr int IDC_CRITERION = 10258;
    static constexpr int IDC_HOLES = 10929;
    static constexpr int IDC_CONVERT_TO_PCB = 11117;
    static constexpr int IDC_CUTOUTS = 11118;
    static constexpr int IDC_PRECISE_OUTLINE = 11119;
    static constexpr int IDC_HOLES_PRECISION = 11323;
    static constexpr int IDC_HOLES_PRECISION_LABEL = 11324;
    static constexpr int IDC_VIAS = 11393;

    enum EFilter
    {
        kFilterAll,
        kFilterSize,
        kFilterRefDes,
        kFilterPartNumber
    };

    explicit CIdfImportSettingsPage(CIdfImportDlg& wizard);
    ~CIdfImportSettingsPage() override;

    const std::vector<std::unique_ptr<IdfComponentRecord>>& GetRecords() const { return m_records; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    /// Saves the fields and builds; stays when a field is invalid or the outline conversion
    /// was cancelled.
    BOOL OnWizardFinish() override;

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    // Fields (the options 0 or 1).
    CString m_boardName;
    int m_filter = kFilterAll;
    std::array<CString, 4> m_criteria;
    int m_convertToPcb = 0;
    int m_preciseOutline = 0;
    int m_drilledHoles = 0;
    int m_cutouts = 0;
    int m_vias = 0;
    double m_componentsPrecision = 0.0;
    double m_holesPrecision = 0.001;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFilterChange();
    void OnSelect();
    void OnUnselect();
    void OnConvertToPcb();
    DECLARE_MESSAGE_MAP()

private:
    void FillComponents();
    void ApplyFilter(bool value);
    void ChecksToRecords();
    void RecordsToChecks();
    void FormatFilterTexts();
    void EnablePcbOptions();
    /// The exact outline through the converter behind the "Please Wait.." dialog.
    EIdfOutlineResult ConvertBoardOutline(const TBoardDatText& dat, ObjRefHolder<CImportObj>& body);

    CIdfImportDlg& m_wizard;
    std::vector<std::unique_ptr<IdfComponentRecord>> m_records;
    std::vector<CString> m_filterTemplates;
    CComboBox m_filterCombo;
    CListCtrl m_list;
    CUnitLabel m_componentsLabel;
    CUnitLabel m_holesLabel;
    bool m_refill = true;
};
