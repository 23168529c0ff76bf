// CExportStlFileDialog: the save dialog of the model exports, with the export options below
// the chooser: the length unit of the written file, and for STL the file format and whether
// every component goes into one file.
#pragma once

#include "platform/window/CFileDialog.h"

class CUnitsTable;

class CExportStlFileDialog : public CFileDialog
{
public:
    /// Control ids of the options.
    static constexpr int kFormatCombo = 11111;
    static constexpr int kDimensionsCombo = 11112;
    static constexpr int kSingleFileCheck = 11115;

    /// A save dialog asking before it replaces a file; `stepMode` leaves only the unit list.
    CExportStlFileDialog(const CUnitsTable& units, BOOL stepMode, const char* defExt,
                         const char* fileName, const char* filter, CWnd* parent);

    /// The chosen unit's index in the Length quantity; -1 until the dialog has shown.
    int m_nLengthUnitIndex = -1;
    /// 0 "STL Binary", 1 "STL Ascii".
    int m_nFormatIndex = 0;
    BOOL m_bSingleFile = FALSE;
    BOOL m_bStepMode = FALSE;

protected:
    void AddControls(std::vector<CFileDialogControl>& controls, CString& acceptLabel) override;
    void TakeControls(const std::vector<CFileDialogControl>& controls) override;

private:
    const CUnitsTable& m_units;
};
