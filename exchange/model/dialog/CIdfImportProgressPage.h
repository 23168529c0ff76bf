// CIdfImportProgressPage: the IDF import wizard's second page: loads the library files and then
// the board file through the IDF model loader, with a progress bar and a status line per report,
// and keeps what was loaded for the settings page and the builders.
#pragma once

#include "external/velmar/VelmarInterface.h"

#include "ui/IProgressListener.h"

#include "platform/CString.h"
#include "platform/window/CProgressCtrl.h"
#include "platform/window/CPropertyPage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// A loaded board and the library parts by key ("part number;package"), the first library that
/// defines a key winning.
struct IdfLoadedData
{
    TIdfBoard board;
    std::vector<std::unique_ptr<TIdfLibrary>> libraries;
    std::map<std::string, const TIdfLibraryPart*> parts;
};

/// The key a component and a library part match by.
std::string IdfLibraryKey(const std::string& partNumber, const std::string& packageName);

class CIdfImportProgressPage : public CPropertyPage, public IYieldControlListener
{
    DECLARE_DYNAMIC(CIdfImportProgressPage)

public:
    static constexpr UINT kTemplate = 208;
    static constexpr int IDC_PROGRESS = 10257;
    static constexpr int IDC_STATUS = 10259;
    /// Posted to the page when it shows without loaded data.
    static constexpr int IDC_LOAD = 10253;

    explicit CIdfImportProgressPage(VelmarCreateLoaderFn createLoader);
    ~CIdfImportProgressPage() override;

    /// The loaded board; null when nothing is loaded.
    const TIdfBoard* GetLoadedBoard() const { return m_data ? &m_data->board : nullptr; }
    /// The library part of a board component; null when no library defines it.
    const TIdfLibraryPart* FindLibraryPart(const TIdfComponent& component) const;
    bool IsLoaded() const { return m_data != nullptr; }
    bool AllDefined() const { return m_allDefined != 0; }
    /// Every status line so far.
    CString GetStatus() const { return m_status; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    /// Frees the loaded data, so that the files are loaded again next time.
    LRESULT OnWizardBack() override;
    /// Repaints the page; the loading goes on.
    BOOL YieldControl() override;

protected:
    void OnLoad();
    void AddStatus(const CString& line);
    void FreeData();
    LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    VelmarCreateLoaderFn m_createLoader;
    CProgressCtrl m_bar;
    CString m_status;
    std::unique_ptr<IdfLoadedData> m_data;
    int m_allDefined = 1;
};
