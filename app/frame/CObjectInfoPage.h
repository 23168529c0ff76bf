// CObjectInfoPage: the object information page of the objects manager. It shows a short
// report on the document's current object, or on the tree's chosen row when there is none,
// written by the report machinery (CReportWriterRtf with CProjReportElementsInfo) as rich
// text, which its window shows as HTML, and turns clicks on unit names into a change of the
// program's display unit. It refreshes on the idle pass and on update hints, and rewrites its
// window only when the text changed.
#pragma once

#include "app/frame/IObjectInfoPagePeer.h"

#include "foundation/IUpdateListener.h"
#include "foundation/UpdateHints.h"

#include "platform/CString.h"

#include <cstdint>

class CNodeObj;
class CReportWriterRtf;
class CSorvikDoc;
class IFrameApp;

class CObjectInfoPage : public IUpdateListener, public IIdleListener
{
public:
    /// The hints that force a refresh: units, project loaded, appearance and tree changes,
    /// current data, and the rest of the model's edit hints.
    static constexpr std::uint64_t kRefreshHints = kHintUnits | kHintProjectLoaded | kHintSettings |
                                                   kHintTreeChanged | kHintAppearance |
                                                   kHintCurrentData | kHintGridChanged;
    /// The id of the text window inside the page.
    static constexpr int kTextWindowId = 11519;

    /// Registers with the application's update and idle listeners.
    explicit CObjectInfoPage(IFrameApp& app);
    CObjectInfoPage(const CObjectInfoPage&) = delete;
    CObjectInfoPage& operator=(const CObjectInfoPage&) = delete;
    ~CObjectInfoPage();

    /// The frame's tree, asked for its row when there is no current object (may be null).
    void SetRowSource(const IObjectInfoRowSource* source) { m_pRowSource = source; }
    /// Binds the window side, shows an empty page and forces the first refresh.
    void OnInitialUpdate(IObjectInfoPagePeer* peer);
    /// The window side is going: nothing is shown any more.
    void DetachPeer() { m_pPeer = nullptr; }

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnIdle() override;

    /// Shows or hides the detail sections (Ctrl+Shift+H).
    void ToggleDetails();
    /// A click on a link of the page: a unit link offers the units of its quantity, and the
    /// chosen one becomes the quantity's unit everywhere. True when a unit was changed.
    bool OnLinkClicked(const CString& link);

    /// Builds the text again when what is shown changed or a refresh was forced.
    void Refresh();

    /// The rich text shown (what the clipboard gets as RTF).
    const CString& GetText() const { return m_text; }
    /// The shown text without formatting: a line per paragraph, tabs between its parts.
    CString GetPlainText() const;
    bool HasDetails() const { return m_bDetails; }

private:
    void WriteNodeReport(CReportWriterRtf& writer, CSorvikDoc& document, CNodeObj& node,
                         bool& changed);
    void WriteRowReport(CReportWriterRtf& writer, CSorvikDoc& document, const TObjectInfoRow& row);

    IFrameApp& m_app;
    const IObjectInfoRowSource* m_pRowSource = nullptr;
    IObjectInfoPagePeer* m_pPeer = nullptr;
    /// The node or row shown by the last refresh; compared by address, never followed.
    const void* m_pLastShown = nullptr;
    bool m_bForce = false;
    double m_fTotalPower = 0.0;
    double m_fVolume = 0.0;
    int m_nPoweredCount = 0;
    int m_nKindNameId = -1;
    bool m_bShowingNode = false;
    bool m_bShowingRow = false;
    bool m_bDetails = false;
    CString m_text;
};
