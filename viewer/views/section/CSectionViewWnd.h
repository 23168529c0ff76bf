// CSectionViewWnd: the window of a section view. It hands its client size to the view, asks it
// for the whole picture on every paint (composed off-screen, then copied in one piece) and
// passes the document's hints on; the view becomes the document's section-view history while
// the window lives.
#pragma once

#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include "platform/paint/CFont.h"
#include "platform/window/CWnd.h"

class CPlot3DDoc;
struct TPaletteEntry;

class CSectionViewWnd : public CWnd, public IPlotUpdateReceiver
{
public:
    /// The view shows the document's current section with the program's settings and, when
    /// given, its length units.
    CSectionViewWnd(CPlot3DDoc& doc, CSectionViewSettings* settings,
                    const CUnitsTable* units = nullptr);
    ~CSectionViewWnd() override;

    /// Makes the child window at `rect` of the parent; the document learns the view.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);
    /// The 256 palette colours the raster is shown in (null: left as they are).
    void SetPalette(const TPaletteEntry* palette);

    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;

    CPlot3DViewSection& GetView() { return m_view; }
    CPlot3DDoc& GetDocument() const { return m_doc; }

private:
    void OnPaint();
    void OnSize(UINT type, int width, int height);

    CPlot3DDoc& m_doc;
    CPlot3DViewSection m_view;
    /// The rulers' labels: across, and turned to run along the vertical ruler.
    CFont m_plainFont;
    CFont m_verticalFont;
    bool m_registered = false;

    DECLARE_MESSAGE_MAP()
};
