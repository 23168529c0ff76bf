// CPlot3DViewSection: film frames (the window's composition with the legend strip and the
// time stamp) and the mapping of section points onto a page's picture; the pages and pictures
// themselves are CSectionPictures'.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/views/section/SectionDrawSupport.h"

#include "viewer/views/scene3d/OutputComposition.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/CPlotFileHeader.h"
#include "viewer/settings/CMiscSettings.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/ValueScale.h"

#include "platform/CObject.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/SysColor.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr unsigned int kIdsCannotCreateFilm = 180;
constexpr unsigned int kIdsTimeStamp = 461;
/// The units table's time quantity.
constexpr int kOutputTimeQuantity = 23;

// Gives an empty name if the table, the quantity or its selected unit is missing, so callers need
// no checks.
CString UnitName(const CUnitsTable* units, int quantity)
{
    const TQuantityDef* q = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

} // namespace

/// What a film of the view changes, kept to be put back when it ends.
class CPlot3DViewSectionState : public CObject
{
    DECLARE_DYNAMIC(CPlot3DViewSectionState)

public:
    // Borrowed from the caller of BeginFrames, not owned: it must outlive the film and is not
    // deleted with the state.
    CDC* m_frameDC = nullptr;
    // Depending on m_mode, either this or the section position is filled in and put back.
    int m_savedTimeStep = 0;
    double m_savedSectionPosition = 0.0;
    int m_mode = 0;
    /// Whether the document kept undo steps before the film.
    bool m_savedHistory = true;
};

IMPLEMENT_DYNAMIC(CPlot3DViewSectionState, CObject)

void CPlot3DViewSection::WorldToOutput(const CRect& q, double point[2], CPoint& pixel) const
{
    const SectionOrientation& o = GetCurrentOrientation();
    // The swap is done in the caller's array, so a point passed in must not be reused afterwards
    // as section coordinates.
    if (o.IsSwapped())
        std::swap(point[0], point[1]);
    const double hRange = m_visible[2] - m_visible[0];
    const double vRange = m_visible[3] - m_visible[1];
    // The distance from the low end of the visible range, scaled to the rectangle. An empty range
    // gives 0 instead of a division by zero.
    const double g = hRange != 0.0 ? (q.right - q.left) * (point[0] - m_visible[0]) / hRange : 0.0;
    const double b = vRange != 0.0 ? (point[1] - m_visible[1]) / vRange * (q.bottom - q.top) : 0.0;
    // With q from 100 to 500, a visible range of 0 to 20 and a point at 5, g is 100: the pixel is
    // 200, or 400 on a flipped axis.
    pixel.x = static_cast<int>(o.hSign < 0 ? q.right - g : q.left + g);
    // Page y runs downwards, so an axis that is not flipped is measured from the bottom.
    pixel.y = static_cast<int>(o.vSign < 0 ? q.top + b : q.bottom - b);
}

// ---------------------------------------------------------------------------------------------
// Films

BOOL CPlot3DViewSection::ExportAvi(int mode, CWnd* window)
{
    if (!m_undoDocument || (mode != kTimeSteps && mode != kSectionPositions))
        return FALSE;
    // A scalar's frame is wider by the legend strip. RenderFrame draws the strip just right of the
    // client width, so the two must agree.
    CSize size(m_client.Width(), m_client.Height());
    if (m_scalar)
        size.cx += CSVarDescriptor::kLegendWidth;
    AviExportSettings defaults;
    return ExportAviAnimation(
        mode, size, window, *this,
        AviFilmSourceOf(*m_undoDocument, m_aviSettings ? *m_aviSettings : defaults),
        AviChooserKeepingRates(m_aviSettings, m_chooseFilm));
}

void CPlot3DViewSection::SetFrozen(bool frozen)
{
    // Repeating the present state does nothing, which avoids a needless redraw.
    if (frozen == (m_frozen != 0))
        return;
    if (frozen)
    {
        // The picture kept while frozen shows no cursor cross.
        const int cross = m_crossShown;
        // The cross is switched off just for this redraw and its old state put back afterwards.
        // m_frozen is set after the redraw, so the last picture is still drawn by an unfrozen
        // view.
        m_crossShown = 0;
        if (m_redrawNow)
            m_redrawNow();
        m_crossShown = cross;
        m_frozen = 1;
        return;
    }
    // Cleared before the redraw, in the reverse order of freezing.
    m_frozen = 0;
    if (m_redrawNow)
        m_redrawNow();
}

bool CPlot3DViewSection::BeginFrames(int mode, CDC& frameDC, double /*frameRate*/,
                                     int /*totalFrames*/, CSize /*frameSize*/, CObject*& context)
{
    // The caller gets a null context whenever the film cannot start.
    context = nullptr;
    if (!m_undoDocument || (mode != kTimeSteps && mode != kSectionPositions) ||
        m_client.Width() <= 0 || m_client.Height() <= 0)
    {
        AfxMessageBox(kIdsCannotCreateFilm, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Freezing comes after the checks, so a refused film leaves the view and the history as they
    // were.
    SetFrozen(true);
    auto state = std::make_unique<CPlot3DViewSectionState>();
    state->m_mode = mode;
    state->m_frameDC = &frameDC;
    // The film's steps and positions are put back at its end: nothing to undo.
    state->m_savedHistory = m_undoDocument->GetHistoryPart().EnableHistory(false);
    if (mode == kTimeSteps)
        state->m_savedTimeStep = m_undoDocument->GetCurrentTimeStep();
    else if (CPlotSection* section = m_undoDocument->GetCurrentSection())
        state->m_savedSectionPosition = section->GetPosition();
    // Ownership passes to the caller through the context; EndFrames takes it back and deletes the
    // state.
    context = state.release();
    return true;
}

bool CPlot3DViewSection::RenderFrame(int index, CObject* context)
{
    // A null context or one of another type gives null here, and the frame fails.
    auto* state = dynamic_cast<CPlot3DViewSectionState*>(context);
    if (!state || !state->m_frameDC || !m_undoDocument)
        return false;
    CPlot3DDoc& doc = *m_undoDocument;
    if (state->m_mode == kTimeSteps)
    {
        if (!doc.GetTimeStepPart().LoadTimeStep(index))
            return false;
        OnUpdate(CPlot3DDoc::hintTimeStep);
    }
    else if (CPlotSection* section = doc.GetCurrentSection())
    {
        // The plane keeps its normal; the frame's index decides just its position.
        doc.GetSectionPart().SetSectionPlane(
            section->GetNormal(), doc.GetSectionPart().GetSectionFramePosition(index), section);
        OnUpdate(CPlot3DDoc::hintCurrentSectionMoved);
    }
    // The image must be rebuilt from the new step or position before it is drawn into the frame.
    Refresh(true, true);
    CDC& dc = *state->m_frameDC;
    DrawComposition(dc);
    AviExportSettings defaults;
    const AviExportSettings& avi = m_aviSettings ? *m_aviSettings : defaults;
    const int cw = m_client.Width();
    const int ch = m_client.Height();
    if (m_scalar)
    {
        // The strip is filled even if the scale is switched off, because the frame includes its
        // width in either case.
        dc.FillSolidRect(CRect(cw, 0, cw + CSVarDescriptor::kLegendWidth, ch),
                         GetSysColor(COLOR_BTNFACE));
        if (avi.bDisplayScale)
        {
            TLegendContext legend;
            legend.units = m_units ? m_units : &doc.GetUnitsTable();
            legend.currentPalette = reinterpret_cast<const RGBQUAD*>(m_palette);
            legend.greyPalette = legend.currentPalette;
            legend.labelFont = m_plainFont;
            legend.verticalFont = m_verticalFont;
            // The legend takes the height of the plot's frame, not of the whole client area, so it
            // stands level with the plot.
            m_scalar->DrawFixedLegend(
                dc, CRect(cw, m_frame.top, cw + CSVarDescriptor::kLegendWidth, m_frame.bottom),
                legend, true, false);
        }
    }
    // Films through section positions carry no time stamp, and a missing time step leaves it out
    // without failing the frame.
    if (state->m_mode == kTimeSteps && avi.bTimeStamp == 1)
        if (const CTimeStep* step = doc.GetData().GetTimeStep(doc.GetCurrentTimeStep()))
        {
            const CUnitsTable& units = m_units ? *m_units : doc.GetUnitsTable();
            CString text;
            text.Format(LoadResString(kIdsTimeStamp).GetString(),
                        units.ToDisplay(kOutputTimeQuantity, step->m_time, false),
                        UnitName(&units, kOutputTimeQuantity).GetString());
            CFont font;
            // Declared after the font, so it is destroyed first: the device context gets its old
            // font back before this one is deleted.
            TSavedDC saved(dc);
            font.CreateFont(20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
            dc.SelectObject(&font);
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(255, 255, 255));
            // The offset follows the window's size: a client area of 800 by 600 puts the text 60
            // pixels from the left and 30 from the top.
            dc.TextOut(m_client.left + cw / 20 + 20, m_client.top + ch / 20, text);
        }
    return true;
}

bool CPlot3DViewSection::EndFrames(CObject* context)
{
    // Takes ownership back from BeginFrames, so the state is deleted on return.
    std::unique_ptr<CPlot3DViewSectionState> state(dynamic_cast<CPlot3DViewSectionState*>(context));
    // The step or position is put back while the history is still off, so restoring it makes no
    // undo step; the history's old setting returns last.
    if (state && m_undoDocument)
    {
        CPlot3DDoc& doc = *m_undoDocument;
        if (state->m_mode == kTimeSteps)
        {
            (void)doc.GetTimeStepPart().LoadTimeStep(state->m_savedTimeStep);
            OnUpdate(CPlot3DDoc::hintTimeStep);
            Refresh(true, true);
            if (m_refreshVariableBars)
                m_refreshVariableBars();
        }
        else if (CPlotSection* section = doc.GetCurrentSection())
        {
            doc.GetSectionPart().SetSectionPlane(section->GetNormal(),
                                                 state->m_savedSectionPosition, section);
            OnUpdate(CPlot3DDoc::hintCurrentSectionMoved);
        }
        (void)doc.GetHistoryPart().EnableHistory(state->m_savedHistory);
    }
    // Unfreezing comes after the restoring, so its redraw shows the state from before the film. It
    // also happens without a valid context, or the view would stay frozen.
    SetFrozen(false);
    return true;
}
