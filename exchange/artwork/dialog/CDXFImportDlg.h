// CDXFImportDlg: the modal dialog "Import Layer from Gerber or DXF file". The user opens a DXF
// drawing or a Gerber file, sees its layers in a colour-coded list and a preview of the current
// one, sets the drawing unit (DXF only), the copper thickness and material, inverted traces and
// the orientation, selects layers and leaves with Import and Exit; the caller then reads the
// results, which stay valid until the dialog object is destroyed.
#pragma once

#include "exchange/artwork/CDXFCreationClass.h"
#include "exchange/artwork/dialog/CDXFImportView.h"
#include "exchange/artwork/dialog/CMyListBox.h"

#include "foundation/Array.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"

class CUnitsTable;

class CDXFImportDlg : public CDialog
{
public:
    static constexpr UINT IDD = 479;
    static constexpr int IDC_LAYERS_GROUP = 11204;
    static constexpr int IDC_LAYERS = 11205;
    static constexpr int IDC_OPTIONS_GROUP = 11206;
    static constexpr int IDC_THICKNESS_LABEL = 11207;
    static constexpr int IDC_MATERIAL_LABEL = 11208;
    static constexpr int IDC_INVERTED = 11209;
    static constexpr int IDC_THICKNESS = 11210;
    static constexpr int IDC_PREVIEW = 11211;
    static constexpr int IDC_MATERIAL = 11213;
    /// The status line under the preview.
    static constexpr int IDC_STATUS = 11214;
    /// The "Units:" label beside the units list.
    static constexpr int IDC_UNITS_LABEL = 32998;

    // String ids.
    static constexpr UINT kMaterialIds[3] = {1369, 1370, 1731};
    static constexpr UINT kFilterId = 1491;
    static constexpr UINT kTitleId = 1492;
    static constexpr UINT kThicknessMessageId = 476;
    static constexpr UINT kSelectLayerMessageId = 1494;
    static constexpr UINT kNothingReadId = 1648;

    /// The length quantity of the units table.
    static constexpr int kLengthQuantity = 9;
    /// Copper of 34 micrometres, metres.
    static constexpr double kDefaultThickness = 3.4e-5;

    /// `units` gives the length units (the list's names and the thickness field's display
    /// unit); it may be null. `artworkPath` is the remembered path of the last artwork opened,
    /// read when the dialog starts and written when it ends; it may be null.
    CDXFImportDlg(const CUnitsTable* units, CString* artworkPath, CWnd* parent = nullptr);
    ~CDXFImportDlg() override;

    // ---- Results, read after DoModal returned IDOK ----------------------------------------
    int GetSelectedCount() const { return selected.GetCount(); }
    /// The artwork layer of the i-th selected item; null out of range.
    const TDXFLayer* GetSelectedLayer(int i) const;
    const CDXFCreationClass& GetArtwork() const { return artwork; }
    /// 0 "Copper (Pure)", 1 "Copper (Aluminized)", 2 "Custom", or -1.
    int GetMaterialIndex() const { return materialIndex; }
    /// The chosen length unit for a DXF drawing; 0 (millimetres) for a Gerber file.
    int GetUnitIndex() const { return isDxf ? unitIndex : 0; }
    double GetThickness() const { return thickness; }
    bool IsInverted() const { return inverted != 0; }
    /// Quarter turns counter-clockwise of the artwork on the board.
    int GetOrientation() const { return orientation; }

    // ---- Steps the commands take ----------------------------------------------------------
    /// Reads the file (a DXF drawing by its extension, any other file as Gerber) and refills
    /// the layer list; a file that gives no layer leaves the list empty and names itself in
    /// the status line.
    void OpenFile(const CString& path);
    static bool IsDxfPath(const CString& path);
    CString GetStatusText() const;
    CMyListBox& GetLayerList() { return m_layerList; }
    CDXFImportView& GetView() { return m_view; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOpen();
    void OnImportAndExit();
    void OnHelp();
    void OnLayerSelChange();
    void OnUnitsSelEndOk();

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillUnits();
    void UpdateThicknessLabel();
    void SetStatus(const CString& text);
    /// The list's current item: the first selected one.
    int CaretItem() const;
    void EnableImport(bool enable);

    Array<int> selected;
    CDXFCreationClass artwork;
    CDXFImportView m_view;
    CMyListBox m_layerList;
    CComboBox m_materialCombo;
    CComboBox m_unitsCombo;
    const CUnitsTable* m_units = nullptr;
    CString* m_artworkPath = nullptr;

    int inverted = 0;
    double thickness = kDefaultThickness;
    int orientation = 1;
    int materialIndex = -1;
    int unitIndex = 0;
    bool isDxf = false;
    CString lastPath;
    CString notSelectedText = "Not Selected";
    CString statusFormat = "Entities: %d, Bounds: {%g, %g} - {%g, %g} ";
    CString thicknessLabelFormat;
    CString titleFormat;
};
