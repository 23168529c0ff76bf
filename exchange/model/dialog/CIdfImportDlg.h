// CIdfImportDlg: the IDF import wizard. Its three pages ask for the board file and the
// component library files, load them through the IDF model loader, and let the user choose the
// components and the import options; Finish builds a group (or a PCB object) of the board and
// the chosen components, which the caller takes and adds to the model.
#pragma once

#include "external/velmar/VelmarInterface.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"
#include "platform/window/CPropertySheet.h"

#include <memory>
#include <vector>

class CGroupObj;
class CIdfImportFilesPage;
class CIdfImportProgressPage;
class CIdfImportSettingsPage;
class CTarrowConverter;
class CUnitsTable;
class IModelDocument;

/// What the wizard works with, lent by the application.
struct TIdfImportServices
{
    /// The board path and then the library paths of the last import (the profile keeps them).
    std::vector<CString>* lastFiles = nullptr;
    /// Makes the loader; null when the loader library was not found at start.
    VelmarCreateLoaderFn createLoader = nullptr;
    /// Converts the exact board outline; null or without its library, no outline is made.
    const CTarrowConverter* converter = nullptr;
    /// The program's private temporary folder, for "board.dat" and "stltemp.stl".
    CString tempFolder;
    CUnitsTable* units = nullptr;
    /// The project the import goes into (the package defaults).
    IModelDocument* document = nullptr;
};

class CIdfImportDlg : public CPropertySheet
{
    DECLARE_DYNAMIC(CIdfImportDlg)

public:
    static constexpr unsigned int kCaptionId = 368;

    CIdfImportDlg(CWnd* pParent, const TIdfImportServices& services);
    ~CIdfImportDlg() override;

    /// The built group (a PCB object when the import converts to one) with a reference of the
    /// caller's; empty when nothing was built.
    ObjRefHolder<CGroupObj> GetResult() const;
    /// Called by the builders at the end of Finish.
    void SetResult(CGroupObj* group);
    const TIdfImportServices& GetServices() const { return m_services; }

    CIdfImportFilesPage& GetFilesPage() { return *m_filesPage; }
    CIdfImportProgressPage& GetProgressPage() { return *m_progressPage; }
    CIdfImportSettingsPage& GetSettingsPage() { return *m_settingsPage; }

private:
    TIdfImportServices m_services;
    std::unique_ptr<CIdfImportFilesPage> m_filesPage;
    std::unique_ptr<CIdfImportProgressPage> m_progressPage;
    std::unique_ptr<CIdfImportSettingsPage> m_settingsPage;
    ObjRefHolder<CGroupObj> m_result;
};
