// CCurrentObjectView: the right pane of the objects manager: the description of the
// document's current object (CurrentObjectDocument), rebuilt when the node changes or an
// update touches what its kind shows, and shown as HTML by a window of the toolkit. A click on
// a unit name offers that quantity's units; the choice switches the unit for the whole
// program. Copies carry the RTF and the plain text without the link markers.
#pragma once

#include "viewer/document/IPlotUpdateReceiver.h"

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"

#include <cstdint>
#include <vector>

class CObjManNode;
class CPlot3DDoc;
class CUnitsTable;

/// The window that shows the pane's HTML and its unit menu.
class ICurrentObjectPeer
{
public:
    virtual ~ICurrentObjectPeer() = default;
    virtual void SetPageText(const CString& html) = 0;
    /// The chosen entry (0 up), or -1 when dismissed.
    virtual int TrackUnitMenu(const std::vector<CString>& names, int checked) = 0;
    /// The scroll position, kept across a rebuild the pane makes itself.
    virtual CPoint GetScrollPosition() const = 0;
    virtual void SetScrollPosition(CPoint position) = 0;
};

class CCurrentObjectView : public IPlotUpdateReceiver
{
public:
    /// The hint of a changed display unit.
    static constexpr std::uint32_t kUnitsHint = 0x1000;
    /// The hint bits of re-applied view settings.
    static constexpr std::uint32_t kSettingsHint = 0x100;

    /// `units` is the table whose units the links switch (the document's).
    CCurrentObjectView(CPlot3DDoc& doc, CUnitsTable& units);
    ~CCurrentObjectView() override;

    void Attach(ICurrentObjectPeer* peer);
    void Detach();

    /// Shows the node (null: nothing); rebuilt only when another node or after a change.
    void ShowNode(const CObjManNode* node);
    /// Marks the text for a rebuild when the hint meets the shown kind's mask, then shows the
    /// document's current object.
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;
    /// The hint bits that change what a node of this kind shows (0: none).
    static std::uint32_t GetUpdateMask(const CObjManNode* node);

    /// A link of the page: "unit:<name>" offers the units of the quantity whose current unit
    /// carries that name; false for any other link.
    bool OnLinkClicked(const CString& href);

    const CString& GetText() const { return m_rtf; }
    const CString& GetHtml() const { return m_html; }
    /// What a copy puts on the clipboard: RTF and plain text, without link markers.
    CString GetCopyRtf() const;
    CString GetCopyText() const;
    int GetRebuildCount() const { return m_rebuilds; }

    void SetTextColor(COLORREF colour) { m_textColour = colour; }

private:
    void Rebuild();

    CPlot3DDoc& m_doc;
    CUnitsTable& m_units;
    ICurrentObjectPeer* m_peer = nullptr;
    const CObjManNode* m_node = nullptr;
    /// The shown node's name when it was shown: a rename tells no hint of the node's kind.
    CString m_nodeName;
    bool m_dirty = true;
    bool m_restoreScroll = false;
    CPoint m_scroll;
    CString m_rtf;
    CString m_html;
    COLORREF m_textColour = 0;
    int m_rebuilds = 0;
    bool m_listening = false;
    /// Whether every time step of the loaded file has been visited for a results table.
    bool m_stepsVisited = false;
};
