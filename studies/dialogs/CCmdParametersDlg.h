// CCmdParametersDlg: the editor of a project's user parameters. A list shows the library; the
// fields beside it show one parameter (name, quantity, dependency kind, link or formula) and a
// one-column grid its values in display units, which a uniform distribution can fill. Every
// change is made on the library's parameters at once. In select mode the dialog picks a
// parameter of a required quantity for its opener.
#pragma once

#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include "platform/CString.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CCmdParameter;
class CCmdParametersLib;
class CSorvikDoc;
class CUnitsTable;
struct NMHDR;

class CCmdParametersDlg : public CDialog,
                          public CInPlaceTextBox::ICompletionListener,
                          public CMyUG::IUGhelper
{
public:
    static constexpr UINT IDD = 304;
    static constexpr int IDC_LIST = 10830;
    static constexpr int IDC_NAME = 10831;
    static constexpr int IDC_TYPE = 10832;
    static constexpr int IDC_INDEPENDENT = 10833;
    static constexpr int IDC_LINKED = 10834;
    static constexpr int IDC_FUNCTION = 10835;
    static constexpr int IDC_LINK = 10836;
    static constexpr int IDC_FORMULA = 10837;
    static constexpr int IDC_STEPS = 10841;
    static constexpr int IDC_STEPS_SPIN = 10842;
    static constexpr int IDC_MIN = 10844;
    static constexpr int IDC_MAX = 10845;
    static constexpr int IDC_ADD_DISTRIBUTION = 10846;
    static constexpr int IDC_VALUES = 10848;
    static constexpr int IDC_ADD = 10849;
    static constexpr int IDC_UPDATE = 10850;
    static constexpr int IDC_REMOVE = 10851;
    static constexpr int IDC_REMOVE_ALL = 10852;
    static constexpr int IDC_VALUES_FRAME = 10853;
    static constexpr int IDC_STEPS_LABEL = 10854;
    static constexpr int IDC_MIN_LABEL = 10856;
    static constexpr int IDC_MAX_LABEL = 10857;
    static constexpr int IDC_REMOVE_VALUES = 10859;
    static constexpr int IDC_DISTRIBUTION_FRAME = 10861;
    static constexpr int IDC_STEP = 10922;
    static constexpr int IDC_STEP_LABEL = 10923;
    static constexpr int IDC_UP_TO_MAX = 10924;
    static constexpr int IDC_BY_STEPS = 10925;
    /// The value editor's control id (no control of the template has it).
    static constexpr UINT kEditorId = 10847;
    /// The most values one Add Distribution makes, in either mode (the spin's upper limit).
    static constexpr int kMaxDistributionValues = 1000;

    /// Distribution modes.
    enum : int
    {
        kUpToMax = 0,
        kNumberOfSteps = 1,
    };

    /// `current` is preselected (may be null); `requiredType` is a quantity index, -1 for
    /// none. Without select mode the OK button is hidden.
    CCmdParametersDlg(CCmdParameter* current, CSorvikDoc& document, int selectMode, CWnd* parent,
                      int requiredType);
    ~CCmdParametersDlg() override;

    /// After OK in select mode the chosen parameter; null after Close.
    CCmdParameter* GetCurrentParameter() const { return m_pCurrent; }
    CCmdParametersLib* GetLibrary() const { return m_pLibrary; }
    CMyUG& GetGrid() { return m_grid; }
    CListCtrl& GetList() { return m_list; }

    /// The values a uniform distribution gives: from `min` by `step` up to `max` (mode 0),
    /// or `steps` + 1 values (mode 1). Empty when the settings are refused; `message` then
    /// names the string to show (0 when the settings are fine).
    static std::vector<double> MakeDistribution(int mode, double min, double max, double step,
                                                double steps, unsigned int& message);

    /// Starts editing the current value cell (with a typed character, or 0 for its text).
    void StartCellEdit(UINT key);

    // Grid notifications.
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;
    // The value editor's end.
    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    void OnDependencyKind(UINT id);
    void OnDistributionMode();
    void OnTypeChange();
    void OnFieldChange();
    void OnListChanged(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnAddDistribution();
    void OnRemoveAllValues();
    void OnAdd();
    void OnUpdate();
    void OnRemove();
    void OnRemoveAll();
    DECLARE_MESSAGE_MAP()

private:
    /// Stores the fields into `parameter`; `adding` for a new one. False after a message.
    bool StoreFields(CCmdParameter& parameter, bool adding);
    /// Update on a list item (the selected one for -1); true when it was stored.
    bool UpdateItem(int item);
    /// Asks whether unapplied changes go into the item; true unless they were refused.
    bool ConfirmPending(int item);
    void ShowParameter(const CCmdParameter& parameter);
    /// Shows a new empty parameter, with OK disabled and the list refilled.
    void ShowEmpty();
    void SelectType(int type);
    void ApplyDependencyKind();
    void ApplyDistributionMode();
    void FillList();
    void FillLinkCombo();
    void FillGrid(const std::vector<double>& values);
    /// The numbers of the grid rows in order (display units), rows that are no number skipped.
    std::vector<double> ReadGrid() const;
    void AppendGridTexts(const std::vector<CString>& texts);
    void SetRowText(int row, const CString& text);
    int SelectedItem() const;
    CCmdParameter* ItemParameter(int item) const;
    /// The list item of a parameter; -1 when none.
    int ItemOf(const CCmdParameter* parameter) const;
    CString TypeName(int type) const;
    int SelectedType() const;
    void EnableIds(const int* ids, std::size_t count, bool enable);
    void EnableUpdate(bool enable);
    void EnableOk(bool enable);
    void Modified();
    void Information(unsigned int id);
    void Warning(unsigned int id);

    CSorvikDoc& m_document;
    CUnitsTable* m_pUnits;
    CCmdParametersLib* m_pLibrary;
    CMyUG m_grid;
    int m_nSelectMode;
    CCmdParameter* m_pCurrent;
    int m_nRequiredType;
    CString m_strValuesFormat;
    CString m_strNameTitle;
    CString m_strTypeTitle;
    CString m_strName;
    int m_nColumns = 1;
    CString m_strFormula;
    CString m_strSelectMessage;
    CComboBox m_typeCombo;
    CComboBox m_linkCombo;
    CListCtrl m_list;
    int m_nUpdating = 0;
    CString m_strCaption;
    double m_dSteps = 2.0;
    double m_dMin = 0.0;
    double m_dMax = 1.0;
    double m_dStep = 0.25;
    int m_nKind = 0;
    int m_nDistributionMode = kUpToMax;
    /// The row the open editor edits.
    int m_nEditRow = -1;
};
