// What the section view's drawing files share: a colour of the settings with its default,
// and the context's state saved for a scope.
#pragma once

#include "viewer/settings/CSectionViewSettings.h"

#include "platform/paint/CDC.h"

#include <cstdint>

inline COLORREF SettingColour(const CSectionViewSettings* settings,
                              std::uint32_t CSectionViewSettings::*member, COLORREF fallback)
{
    return settings ? static_cast<COLORREF>(settings->*member) : fallback;
}

/// Restores the context's saved state when the scope ends.
class TSavedDC
{
public:
    explicit TSavedDC(CDC& dc) : m_dc(dc), m_level(dc.SaveDC()) {}
    ~TSavedDC() { m_dc.RestoreDC(m_level); }
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    CDC& m_dc;
    int m_level;
};
