// CProgressBarAdaptor: a progress listener that moves a progress bar. Its owner splits the
// work into stages: each stage has an offset and a share of the bar (scale), and the
// fraction a component reports is placed within that share.
#pragma once

#include "ui/IProgressListener.h"

class CProgressCtrl;

class CProgressBarAdaptor : public IProgressListener
{
public:
    /// Neither is owned; the bar's range (0 to 100) is set by the owner.
    explicit CProgressBarAdaptor(CProgressCtrl* bar, IYieldControlListener* yield = nullptr);
    virtual ~CProgressBarAdaptor() = default;

    HRESULT QueryInterface(const GUID& iid, void** object) override;
    unsigned long AddRef() override;
    /// Counts down but never deletes: the adaptor belongs to its creator. Returns 0.
    unsigned long Release() override;
    /// Sets the bar to the nearest whole percent of fraction × scale + offset, then lets the
    /// yield listener run.
    HRESULT OnProgress(float fraction) override;
    BOOL ShouldContinue() override;

    /// The position OnProgress gives for a fraction.
    int PositionOf(float fraction) const;
    int GetRefCount() const { return m_nRefs; }

    float m_fOffset = 0.0f;
    float m_fScale = 1.0f;

private:
    CProgressCtrl* m_pBar;
    IYieldControlListener* m_pYield;
    int m_nRefs = 0;
};
