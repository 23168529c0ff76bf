// Printing on the wxWidgets back end: one page drawn by the layer's painter on the printer
// page's Cairo context, printed or shown in the toolkit's preview frame.
#include "platform/wx/CWxHost.h"

#include "platform/wx/CWxPageSetup.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/WxText.h"

#include "platform/paint/CDC.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/print.h>

#include <cairo.h>

namespace
{
class CLayerPrintout : public wxPrintout
{
public:
    CLayerPrintout(const wxString& title, PrintPageFn draw)
        : wxPrintout(title), m_draw(std::move(draw))
    {
    }

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = *maxPage = *fromPage = *toPage = 1;
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (page != 1 || !dc)
            return false;
        auto* context = static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext());
        if (!context)
            if (wxGraphicsContext* graphics = dc->GetGraphicsContext())
                context = static_cast<cairo_t*>(graphics->GetNativeContext());
        if (!context)
            return false;
        int width = 0;
        int height = 0;
        GetPageSizePixels(&width, &height);
        int dpiX = 0;
        int dpiY = 0;
        GetPPIPrinter(&dpiX, &dpiY);
        // A preview draws the page smaller than the printer would: the page's pixels are
        // scaled onto the preview's.
        int dcWidth = 0;
        int dcHeight = 0;
        dc->GetSize(&dcWidth, &dcHeight);
        cairo_save(context);
        if (width > 0 && height > 0 && (dcWidth != width || dcHeight != height))
            cairo_scale(context, static_cast<double>(dcWidth) / width,
                        static_cast<double>(dcHeight) / height);
        CDC layerDC;
        if (layerDC.AttachContext(context, CRect(0, 0, width, height)))
        {
            m_draw(layerDC, TPrintPage{width, height, dpiX, dpiY});
            layerDC.DetachContext();
        }
        cairo_restore(context);
        return true;
    }

private:
    PrintPageFn m_draw;
};

wxWindow* OwnerWindow(CWndPeer* owner)
{
    auto* peer = dynamic_cast<CWxPeer*>(owner);
    wxWindow* window = peer ? peer->GetWindow() : nullptr;
    return window ? wxGetTopLevelParent(window) : nullptr;
}
} // namespace

bool CWxHost::PrintPage(const CString& title, const PrintPageFn& draw, bool preview,
                        CWndPeer* owner)
{
    wxWindow* parent = OwnerWindow(owner);
    // Every print starts from the page set-up chosen last (File > Print Setup, or the last
    // print's own dialog).
    CWxPageSetup& setup = CWxPageSetup::Program();
    wxPrintDialogData data(setup.GetPrintData());
    if (preview)
    {
        auto* printPreview = new wxPrintPreview(new CLayerPrintout(ToWx(title), draw),
                                                new CLayerPrintout(ToWx(title), draw), &data);
        if (!printPreview->IsOk())
        {
            delete printPreview;
            return false;
        }
        auto* frame = new wxPreviewFrame(printPreview, parent, ToWx(title));
        frame->Initialize();
        frame->Show();
        return true;
    }
    wxPrinter printer(&data);
    CLayerPrintout printout(ToWx(title), draw);
    const bool printed = printer.Print(parent, &printout, true);
    if (printed)
        setup.GetPrintData() = printer.GetPrintDialogData().GetPrintData();
    return printed;
}
