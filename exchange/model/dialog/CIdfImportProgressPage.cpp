// The IDF import wizard's loading page.
#include "exchange/model/dialog/CIdfImportProgressPage.h"

#include "exchange/model/dialog/CIdfImportFilesPage.h"

#include "ui/CProgressBarAdaptor.h"

#include "platform/CStringTable.h"
#include "platform/window/CPropertySheet.h"

namespace
{
// Loads the libraries and the board into one IdfLoadedData and hands out pointers into it. Showing
// the page without data posts a command that starts OnLoad; a successful load enables Next, and
// presses it when no component lacks a library part. Data is gathered in a local object and moved
// to m_data at the end, so a failed load leaves the page empty. Going back from this page frees
// the data, while coming back to it from the next page keeps it.
constexpr UINT kNoLoaderId = 495;
constexpr UINT kLoadedId = 653;
constexpr UINT kUndefinedId = 654;
constexpr UINT kBoardFailedId = 655;
constexpr UINT kLibraryFailedId = 656;

/// The loader's reports placed on the page's bar.
class CLoaderProgress final : public IIdfProgress
{
public:
    explicit CLoaderProgress(CProgressBarAdaptor& bar) : m_bar(bar) {}
    void OnProgress(double fraction) override { m_bar.OnProgress(static_cast<float>(fraction)); }

private:
    CProgressBarAdaptor& m_bar;
};
} // namespace

std::string IdfLibraryKey(const std::string& partNumber, const std::string& packageName)
{
    // The separator keeps pairs apart that would otherwise join to the same text: "AB" with "C"
    // gives "AB;C", "A" with "BC" gives "A;BC". The match is case-sensitive.
    return partNumber + ";" + packageName;
}

IMPLEMENT_DYNAMIC(CIdfImportProgressPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CIdfImportProgressPage, CPropertyPage)
    ON_COMMAND(CIdfImportProgressPage::IDC_LOAD, OnLoad)
    ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

CIdfImportProgressPage::CIdfImportProgressPage(VelmarCreateLoaderFn createLoader)
    : CPropertyPage(kTemplate), m_createLoader(createLoader)
{
}

CIdfImportProgressPage::~CIdfImportProgressPage() = default;

const TIdfLibraryPart* CIdfImportProgressPage::FindLibraryPart(const TIdfComponent& component) const
{
    if (!m_data)
        return nullptr;
    // The part returned belongs to m_data, so the pointer is good until FreeData runs.
    const auto it = m_data->parts.find(IdfLibraryKey(component.partNumber, component.packageName));
    return it == m_data->parts.end() ? nullptr : it->second;
}

BOOL CIdfImportProgressPage::OnInitDialog()
{
    (void)m_bar.SubclassDlgItem(IDC_PROGRESS, this);
    m_bar.SetRange(0, 100);
    FreeData();
    return CPropertyPage::OnInitDialog();
}

BOOL CIdfImportProgressPage::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    if (m_data)
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    else
    {
        // Loading starts once the page is on the screen.
        GetSheet()->SetWizardButtons(PSWIZB_BACK);
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOAD, 0));
    }
    return active;
}

LRESULT CIdfImportProgressPage::OnWizardBack()
{
    FreeData();
    return 0;
}

BOOL CIdfImportProgressPage::YieldControl()
{
    // OnLoad occupies the page's message handling, so pending painting has to be done here
    // directly.
    UpdateWindow();
    return TRUE;
}

void CIdfImportProgressPage::AddStatus(const CString& line)
{
    // The text grows line by line and the whole of it is set again, so earlier reports stay
    // visible until OnLoad empties it.
    m_status += line;
    m_status += "\r\n";
    SetDlgItemText(IDC_STATUS, m_status);
}

void CIdfImportProgressPage::FreeData()
{
    m_data.reset();
    m_allDefined = 1;
}

void CIdfImportProgressPage::OnLoad()
{
    m_status.Empty();
    SetDlgItemText(IDC_STATUS, m_status);
    m_bar.SetPos(0);
    UpdateWindow();
    // Pointers handed out earlier end here; the settings page fills its records anew when it is
    // entered again after its Back button.
    FreeData();
    auto* files =
        reinterpret_cast<CIdfImportFilesPage*>(QuerySiblings(CIdfImportFilesPage::kTemplate, 0));
    std::unique_ptr<IIdfModelLoader> loader(m_createLoader ? m_createLoader() : nullptr);
    if (!files || !loader)
    {
        AddStatus(LoadResStringOr(kNoLoaderId, "Unable to initialize IDF import module."));
        return;
    }

    CProgressBarAdaptor adaptor(&m_bar, this);
    CLoaderProgress progress(adaptor);
    auto data = std::make_unique<IdfLoadedData>();
    m_allDefined = 1;
    const std::vector<CString>& libraries = files->GetLibraryPaths();
    // The libraries share the first half of the bar, the board the second.
    const float libraryShare =
        libraries.empty() ? 0.0f : 0.5f / static_cast<float>(libraries.size());
    adaptor.m_fOffset = 0.0f;
    adaptor.m_fScale = 0.0f;
    // Names the step in progress, so that the handler below can tell a library failure from a
    // board failure.
    UINT failedId = kLibraryFailedId;
    try
    {
        for (const CString& path : libraries)
        {
            // Moves past the previous file's share; the scale starts at 0, so the first library
            // begins at 0.
            adaptor.m_fOffset += adaptor.m_fScale;
            adaptor.m_fScale = libraryShare;
            auto library =
                std::make_unique<TIdfLibrary>(loader->LoadLibrary(path.str(), &progress));
            // The map points into the library's own parts. The library sits behind a unique_ptr,
            // so moving it into the vector leaves these addresses valid, and emplace keeps the
            // entry already there when a key repeats.
            for (const TIdfLibraryPart& part : library->parts)
                data->parts.emplace(IdfLibraryKey(part.partNumber, part.packageName), &part);
            data->libraries.push_back(std::move(library));
        }
        failedId = kBoardFailedId;
        adaptor.m_fOffset += adaptor.m_fScale;
        adaptor.m_fScale = 0.5f;
        data->board = loader->LoadBoard(files->GetBoardPath().str(), &progress);
    }
    catch (const std::exception& error)
    {
        // The loader's own faults name the file and the line.
        AddStatus(LoadResStringOr(failedId, failedId == kBoardFailedId
                                                ? "Unable to load IDF board file."
                                                : "Unable to load IDF components library file."));
        AddStatus(error.what());
        // The local data is dropped and m_data stays null, so Next remains disabled and showing
        // the page again starts another load.
        return;
    }
    for (const TIdfComponent& component : data->board.components)
    {
        if (data->parts.count(IdfLibraryKey(component.partNumber, component.packageName)))
            continue;
        AddStatus(FormatString(
            LoadResStringOr(kUndefinedId, "Undefined component: %s - ignored.").GetString(),
            component.refDes.c_str()));
        // An undefined component does not fail the load, but it stops the automatic step forward
        // so that the user can read the report.
        m_allDefined = 0;
    }
    m_data = std::move(data);
    m_bar.SetPos(100);
    AddStatus(LoadResStringOr(kLoadedId, "Files were successfully loaded."));
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (m_allDefined)
        GetSheet()->PressButton(PSBTN_NEXT);
}

LRESULT CIdfImportProgressPage::OnQuerySiblings(WPARAM wParam, LPARAM)
{
    return wParam == kTemplate ? reinterpret_cast<LRESULT>(this) : 0;
}
