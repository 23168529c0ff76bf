// CChipPropsTabs_DEL: the DELPHI panel: the "Package" page (size, power and the body's mass)
// and the "Resistors Network" page, a grid of resistors between the network's named nodes.
#pragma once

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs.h"
#include "dialogs/properties/CDependentPropEdit.h"

#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include "foundation/Array.h"

#include "model/props/CProps_RNT.h"

#include <vector>

class CChipEditPage_DEL_Package : public CChipFieldsPage
{
    DECLARE_DYNAMIC(CChipEditPage_DEL_Package)

public:
    static constexpr UINT kTemplate = 5048;
    static constexpr int IDC_WIDTH = 13292;
    static constexpr int IDC_LENGTH = 13293;
    static constexpr int IDC_THICKNESS = 13290;
    static constexpr int IDC_POWER = 13296;
    /// "Transient": the power becomes a table over time.
    static constexpr int IDC_POWER_TABLE = 13297;
    static constexpr int IDC_TEMPERATURE = 13294;
    static constexpr int IDC_DENSITY = 13287;
    static constexpr int IDC_HEAT_CAPACITY = 13288;

    CChipEditPage_DEL_Package();
    ~CChipEditPage_DEL_Package() override;
    bool SaveToLayout(CChipObjLayout& layout) override;
    void LoadFromLayout(const CChipObjLayout& layout) override;
    /// The sizes, then the power (a table's smallest value), then the body's values.
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Editable, the power follows heat transfer, its table a transient run, and the body's
    /// values a transient run.
    void SetReadOnly(bool readOnly) override;

    /// The power as the page holds it: a constant, or a table over time.
    const CDependentPropImpl& GetPower() const { return m_power.m_value; }

protected:
    BOOL OnInitDialog() override;

private:
    CDependentPropEdit m_power;
};

class CChipEditPage_DEL_Resistors : public CChipEditPage,
                                    private CInPlaceComboBox::ICompletionListener
{
    DECLARE_DYNAMIC(CChipEditPage_DEL_Resistors)

public:
    static constexpr UINT kTemplate = 5049;
    static constexpr int IDC_GRID = 10874;
    static constexpr int IDC_ADD = 13289;
    static constexpr int IDC_REMOVE = 13290;
    static constexpr int IDC_REMOVE_ALL = 13291;
    enum EColumn
    {
        kNodeI,
        kNodeJ,
        kResistance
    };

    CChipEditPage_DEL_Resistors();
    ~CChipEditPage_DEL_Resistors() override;

    /// The list without its empty last record.
    bool SaveToLayout(CChipObjLayout& layout) override;
    void LoadFromLayout(const CChipObjLayout& layout) override;
    /// Every record complete (both nodes and a resistance); only an empty last one is allowed.
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;

    const Array<TResistorRecord>& GetResistors() const { return m_resistors; }
    /// The node names, "-" (none) first.
    const std::vector<CString>& GetNodeNames() const { return m_nodeNames; }
    /// The nodes a node cell of the row offers: 1 to 6 but the row's other node.
    std::vector<int> NodeChoices(int row, int col) const;
    /// A node chosen for a node cell; false for a row, column or node out of range.
    bool SetNode(int row, int col, int node);
    /// The text typed into a resistance cell: a number is taken, anything else refused.
    bool SetResistanceText(int row, const CString& text);
    /// Appends an empty record when the last one is complete; the last row becomes current.
    void OnAdd();
    /// The selected (or current) rows.
    void OnRemove();
    /// After a confirmation.
    void OnRemoveAll();
    /// Opens the editor of the grid's current cell (a list for nodes, text for resistances).
    bool StartCellEdit(UINT key = 0);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnResetCell(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    class CGrid : public CMyUG
    {
    public:
        CChipEditPage_DEL_Resistors* m_pPage = nullptr;
        BOOL StartEdit(UINT key = 0) override;
        BOOL StartTextEdit(UINT key) { return CMyUG::StartEdit(key); }

    protected:
        BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override;
        void OnGridKeyDown(UINT* vcKey) override;
    };

    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override;
    void FillGrid();
    CString RowText(int row, int col) const;

    CGrid m_grid;
    Array<TResistorRecord> m_resistors;
    std::vector<CString> m_nodeNames;
    int m_nComboRow = -1;
    int m_nComboCol = -1;
    std::vector<int> m_comboNodes;
};

class CChipPropsTabs_DEL : public CChipPropsTabs
{
    DECLARE_DYNAMIC(CChipPropsTabs_DEL)

public:
    enum EPage
    {
        kPackage,
        kResistors
    };

    explicit CChipPropsTabs_DEL(IModelDocument* document);

    /// The page index shared by every DELPHI panel of the run.
    static int s_nRememberedPage;
};
