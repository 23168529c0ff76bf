// CEquipmentGrid: the program's grid as the equipment pages use it: the end of an in-place
// text edit goes to the page, which stores the value and redraws the rows itself.
#pragma once

#include "ui/CMyUG.h"

#include "platform/window/WindowMessages.h"

class CEquipmentGrid : public CMyUG
{
    DECLARE_DYNAMIC(CEquipmentGrid)

public:
    class IEditSink
    {
    public:
        virtual ~IEditSink() = default;
        /// The text typed into the cell; not called for an edit cancelled with Esc.
        virtual void OnTextEditEnd(int col, int row, const CString& text) = 0;
    };

    void SetEditSink(IEditSink* sink) { m_pSink = sink; }
    /// The rows and the current cell for `rows` rows; the current cell stays where it was when
    /// it still exists.
    void SetRows(int rows);

protected:
    BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override;

private:
    IEditSink* m_pSink = nullptr;
};

/// The message a page posts to itself to show its rows again after the grid has finished an
/// edit (the grid writes the typed text into the cell after the page has seen it).
inline constexpr UINT kRefreshGridMessage = WM_APP + 0x5E1;
