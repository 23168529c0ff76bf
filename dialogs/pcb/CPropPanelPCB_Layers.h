// CPropPanelPCB_Layers: the "Properties" page of the PCB property dialog. It edits the board
// group of the PCB object: the board's shape, how its conductivity is had (from the layers and
// vias, from the layers alone, or typed), the dielectric, the board's power and its type, the
// emissivity, the board's transient values, and the stack of copper layers in a grid with its
// material list and number cells; layers are added, removed and imported from board artwork.
// The page edits the object itself; the dialog's Cancel puts the object's copy back.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"
#include "dialogs/properties/CPowerEditor.h"

#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CNewPcbBoardGrp;
class CNewPcbLayer;
class CNewPcbObj;
class CProps_SBL;
class IModelDocument;
struct TArtworkImport;

/// A row of the dielectric list.
struct TPcbDielectric
{
    unsigned int nameId;
    const char* name;
    double conductivity;
    double density;
    double heatCapacity;
};

class CPropPanelPCB_Layers : public CDlgPanelBase,
                             private CMyUG::IUGhelper,
                             private CInPlaceComboBox::ICompletionListener
{
    DECLARE_DYNAMIC(CPropPanelPCB_Layers)

public:
    static constexpr UINT kTemplate = 486;
    static constexpr int IDC_GRID = 11094;
    static constexpr int IDC_ADD_LAYER = 11095;
    static constexpr int IDC_REMOVE = 11096;
    static constexpr int IDC_REMOVE_ALL = 11097;
    static constexpr int IDC_DIELECTRIC = 11098;
    static constexpr int IDC_IMPORT = 11212;
    static constexpr int IDC_DIELECTRIC_K = 11400;
    static constexpr int IDC_DIELECTRIC_LABEL = 11401;
    static constexpr int IDC_RECTANGULAR = 11424;
    static constexpr int IDC_CYLINDRICAL = 11425;
    static constexpr int IDC_MODE_IMPORTED_VIAS = 11394;
    static constexpr int IDC_MODE_VIAS = 11321;
    static constexpr int IDC_MODE_LAYERS = 11124;
    static constexpr int IDC_MODE_MANUAL = 11123;
    static constexpr int IDC_K_IN_PLANE = 10450;
    static constexpr int IDC_K_THROUGH = 11125;
    static constexpr int IDC_K_IN_PLANE_LABEL = 11126;
    static constexpr int IDC_K_THROUGH_LABEL = 11127;
    static constexpr int IDC_MATERIAL = 11128;
    static constexpr int IDC_VIAS = 11353;
    static constexpr int IDC_POWER = 11216;
    static constexpr int IDC_POWER_TABLE = 10453;
    static constexpr int IDC_POWER_LABEL = 10451;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_EMISSIVITY_LABEL = 10378;
    static constexpr int IDC_INITIAL_TEMPERATURE = 10408;
    static constexpr int IDC_INITIAL_TEMPERATURE_LABEL = 10409;
    static constexpr int IDC_DENSITY = 10363;
    static constexpr int IDC_DENSITY_LABEL = 10364;
    static constexpr int IDC_HEAT_CAPACITY = 10398;
    static constexpr int IDC_HEAT_CAPACITY_LABEL = 10399;

    static constexpr int kColumnCount = 7;
    /// The edited column when no cell is edited.
    static constexpr int kNoColumn = 7;
    /// The dielectric list's "Custom" row, whose conductivity is typed.
    static constexpr int kCustomDielectric = 3;
    /// A click this close to the grid's left edge falls on a layer's icon.
    static constexpr int kIconHitWidth = 17;

    enum EColumn
    {
        kName,
        kMaterial,
        kConductivity,
        kThickness,
        kZ,
        kCoverage,
        kCurrent,
    };

    CPropPanelPCB_Layers(CNewPcbObj& object, CWnd* dialog, IModelDocument* document);
    ~CPropPanelPCB_Layers() override;

    /// Row 0 "FR4", 1 "FR4 (25% fiber)", 2 "FR4 (30% fiber)", 3 "Custom"; null outside.
    static const TPcbDielectric* GetDielectric(int row);
    /// The material name a layer shows: that of the first copper row of exactly its
    /// conductivity, else "Custom".
    static CString GetLayerMaterialName(const CNewPcbLayer& layer);
    /// The dielectric row shown for a conductivity: the first of the three named rows of
    /// exactly that conductivity, else the "Custom" row.
    static int FindDielectricRow(double conductivity);

    /// Outside conduction mode 0: the conductivities; always: the emissivity (over 0, under
    /// 1) and, in a transient run, the initial temperature, density and heat capacity (not
    /// negative). The first failure is shown with its field focused.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    /// The board values, the power, the mode, the emissivity and initial temperature, and the
    /// shape go into the board group.
    void ApplyData();
    /// The board group's mode and values as they were when the page was made.
    void RevertData();

    int GetShape() const { return m_nShape; }
    int GetMode() const { return m_nMode; }
    /// Conduction mode by its radio button's index (0 to 3), written to the board group.
    void SetMode(int mode);
    /// The dielectric row chosen in the list.
    int GetDielectricRow() const;
    /// Enables and disables the controls for the mode and the run's switches.
    void UpdateControlStates();
    /// Takes the dielectric shown, lets the board group average the layers and shows the
    /// board values that result. Nothing in mode 3.
    void RecomputeBoardValues();

    /// Rewrites the layer grid from the layers.
    void FillLayerTable();
    /// Ends a text edit of a layer cell (in the column's display unit). A text that is no
    /// number, a coverage outside 0..100 and a z that puts the layer past the board's top
    /// leave the layer as it was. True when the layer took the value.
    bool EditLayerCell(int row, int col, const CString& text);
    /// Gives a layer the values of a row of the layer materials ("Custom" is row 2).
    bool SetLayerMaterial(int row, int materialRow);
    /// Shows or hides an artwork layer's drawing.
    bool ToggleArtworkShown(int row);
    /// Opens the editor of the grid's current cell: the material list or a text box.
    bool StartCellEdit();

    void OnAddLayer();
    /// The current row; a row without a name is kept.
    void OnRemoveLayers();
    void OnRemoveAllLayers();
    /// Runs the artwork import and fills the layers from its result.
    void OnImportLayer();
    /// One new artwork layer per chosen layer that was measured: its copper coverage of the
    /// board (complemented for inverted traces) and its traces and areas placed on the board.
    /// Nothing without artwork or a material. Then the table and the board values.
    void ImportArtwork(const TArtworkImport& import);
    void OnShape();
    void OnDielectricChange();
    void OnVias();
    void OnMaterial();

    /// Set when the dialog closes: the end of an in-place edit is ignored from then on.
    void SetClosing() { m_bClosing = true; }
    CMyUG& GetGrid() { return m_grid; }
    CPowerEditor& GetPowerEditor() { return m_power; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnModeImportedVias() { SetMode(0); }
    void OnModeVias() { SetMode(1); }
    void OnModeLayers() { SetMode(2); }
    void OnModeManual() { SetMode(3); }
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefill(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    class CGrid : public CMyUG
    {
    public:
        CPropPanelPCB_Layers* m_pPanel = nullptr;
        BOOL StartEdit(UINT key = 0) override;
        BOOL StartTextEdit() { return CMyUG::StartEdit(0); }

    protected:
        BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override;
    };

    // CMyUG::IUGhelper
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT*) override {}
    void OnCellChange(const CGridCellChange&) override {}
    void OnTabBackward() override;
    void OnTabForward() override;
    // CInPlaceComboBox::ICompletionListener
    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override;

    void UpdateHeadings();
    /// Shows the board group's board values in their fields.
    void ShowBoardValues();
    HWND Hwnd() const { return GetSafeHwnd(); }

    CNewPcbObj& m_object;
    CWnd* m_pDialog;
    IModelDocument* m_pDocument;
    CNewPcbBoardGrp* m_pBoardGroup = nullptr;
    CGrid m_grid;
    CPowerEditor m_power;
    std::array<CUnitLabel, 7> m_labels;
    int m_widths[kColumnCount] = {};

    int m_nShape = 0;
    int m_nMode = 1;
    double m_kInPlane = 0.0;
    double m_kThrough = 0.0;
    double m_emissivity = 0.0;
    double m_initialTemperature = 0.0;
    double m_density = 0.0;
    double m_heatCapacity = 0.0;
    double m_dielectricK = 0.0;

    bool m_bHeatTransfer = true;
    bool m_bRadiation = false;
    bool m_bTransient = false;

    // What RevertData gives back.
    double m_savedBoardK[3] = {};
    double m_savedBoardValues[3] = {};
    double m_savedDielectric[3] = {};
    int m_nSavedMode = 1;

    int m_nEditedColumn = kNoColumn;
    int m_nComboRow = -1;
    bool m_bClosing = false;
};
