// CWxRangePeer: spin buttons, sliders and progress bars on the wxWidgets back end: range and
// position, and the user's spins and slides reported to the layer.
#pragma once

#include "platform/wx/CWxPeer.h"

#include "platform/window/CSliderCtrl.h"

class CWxRangePeer : public CWxPeer, public ISliderMarks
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
    void SetThumbLength(int pixels) override;
    int GetThumbLength() const override;
    void ClearTics() override;
    void SetTic(int pos) override;
    std::vector<int> GetTics() const override { return m_tics; }

protected:
    void BindKindEvents() override;

private:
    std::vector<int> m_tics;
    int m_thumbLength = 0;

    void BindSpinEvents();
    void BindSliderEvents();
};
