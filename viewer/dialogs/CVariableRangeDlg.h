// CVariableRangeDlg: the "Variable Range" dialog of the palette window's variable. It edits the
// domain range (where the palette range may move; it must hold the whole data range of the plot
// file) and the palette range, in the variable's display units, and can put both back to the
// file's data range. Cancel writes back the values the dialog opened with.
#pragma once

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

class CPlot3DDoc;
class CSVarDescriptor;
class CUnitsTable;

/// Whether the text is one number and nothing else: blanks and tabs around it are allowed; a
/// zero counts only when it is written starting with '0'.
bool IsNumberText(const char* text);

class CVariableRangeDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplateId = 162;
    enum EControl : int
    {
        kCaption = 1286,
        kPreview = 1034,
        kDomainMax = 1277,
        kDomainMaxReset = 1278,
        kDomainMin = 1279,
        kDomainMinReset = 1280,
        kPaletteMax = 1281,
        kPaletteMaxReset = 1282,
        kPaletteMin = 1283,
        kPaletteMinReset = 1284,
        kReset = 1285,
        kApply = 1423,
    };

    /// Edits `variable` of `doc` in the units of `units`.
    CVariableRangeDlg(CPlot3DDoc& doc, CSVarDescriptor& variable, CUnitsTable& units,
                      CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // IUnitLabelListener
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    /// The values (SI) the fields hold after the last exchange.
    double m_domainMin = 0;
    double m_domainMax = 0;
    double m_paletteMin = 0;
    double m_paletteMax = 0;
    BOOL m_preview = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    /// The viewer's own template, apart from the modeller's of the same number.
    const CDialogTemplate* GetDialogTemplate() override;

private:
    void OnApply();
    void OnReset();
    void OnDomainMinReset();
    void OnDomainMaxReset();
    void OnPaletteMinReset();
    void OnPaletteMaxReset();
    /// Puts the file's data range into the chosen fields (domain min, domain max, palette
    /// min, palette max), the palette fields copied from the domain fields; then reads the
    /// fields and, with preview, applies them.
    void ResetFields(bool domainMin, bool domainMax, bool paletteMin, bool paletteMax);
    /// Copies the text of one edit into another when it is a number; else the prompt and
    /// the focus on the source.
    bool CopyNumberText(int from, int to);
    /// Writes the ranges into the document and tells the palette window.
    void ApplyRanges();
    /// A rule broken: its message, the focus on its edit, and the exchange fails.
    void Refuse(CDataExchange* pDX, UINT message, int control, double shown = 0);
    double ToDisplay(double value) const;

    CPlot3DDoc& m_doc;
    CSVarDescriptor& m_variable;
    CUnitsTable& m_units;
    CUnitLabel m_caption;
    double m_fileMin = 0;
    double m_fileMax = 0;
    double m_openDomainMin = 0;
    double m_openDomainMax = 0;
    double m_openPaletteMin = 0;
    double m_openPaletteMax = 0;

    DECLARE_MESSAGE_MAP()
};
