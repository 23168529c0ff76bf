// CWxRangePeer: spin buttons, sliders and progress bars on the wxWidgets back end: range and
// position, and the user's spins and slides reported to the layer.
#pragma once

#include "platform/wx/CWxPeer.h"

class CWxRangePeer : public CWxPeer
{
public:
    CWxRangePeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent,
                 wxWindow* window);

    void SetText(const CString& text) override;
    void SetRange(int low, int high) override;
    void SetPos(int pos) override;
    int GetPos() const override;
    void SetTickFrequency(int freq) override;
    void SetPageSize(int size) override;

protected:
    void BindKindEvents() override;

private:
    void BindSpinEvents();
    void BindSliderEvents();
};
