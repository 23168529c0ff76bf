// CProgressBarAdaptor: progress reports of components shown on a progress bar.
#include "ui/CProgressBarAdaptor.h"

#include "platform/window/CProgressCtrl.h"

#include <cmath>

// Places a component's reported fraction within the current stage's share of the bar, moves the
// bar and then yields. OnProgress drops the yield listener's answer; only ShouldContinue passes it
// back to the component.
CProgressBarAdaptor::CProgressBarAdaptor(CProgressCtrl* bar, IYieldControlListener* yield)
    : m_pBar(bar), m_pYield(yield)
{
}

HRESULT CProgressBarAdaptor::QueryInterface(const GUID& iid, void** object)
{
    if (!object)
        return E_NOINTERFACE;
    if (iid == IID_IUnknown || iid == IID_IProgressListener)
    {
        *object = static_cast<IProgressListener*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

unsigned long CProgressBarAdaptor::AddRef()
{
    return static_cast<unsigned long>(++m_nRefs);
}

unsigned long CProgressBarAdaptor::Release()
{
    if (m_nRefs > 0)
        --m_nRefs;
    return 0;
}

int CProgressBarAdaptor::PositionOf(float fraction) const
{
    // Adding 0.5 makes the truncating cast round positive values: fraction 0.75 with scale 0.5 and
    // offset 0.25 gives 62.5, then 63.0, so position 63.
    const double percent = 100.0 * (static_cast<double>(fraction) * m_fScale + m_fOffset) + 0.5;
    // A fraction that is not a number would make the cast undefined.
    if (!std::isfinite(percent))
        return 0;
    return static_cast<int>(percent);
}

HRESULT CProgressBarAdaptor::OnProgress(float fraction)
{
    if (m_pBar)
        m_pBar->SetPos(PositionOf(fraction));
    if (m_pYield)
        m_pYield->YieldControl();
    return S_OK;
}

BOOL CProgressBarAdaptor::ShouldContinue()
{
    // Without a yield listener nothing can stop the work.
    return m_pYield ? m_pYield->YieldControl() : TRUE;
}
