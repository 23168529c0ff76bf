// CMainFrameLayout: the application's record of where its windows were and how the main
// window's client area was divided, read from the profile at start-up and written back at exit.
// The windows read their start state from it when they open and store theirs when they close.
#pragma once

#include "foundation/ProfileHelpers.h"

#include "platform/Version.h"
#include "platform/window/WinTypes.h"

#include <array>
#include <cstdint>

class CProfileStore;

class CMainFrameLayout
{
public:
    static constexpr int kPanels = 4;
    /// The oldest profile version whose layout values are read.
    static constexpr std::uint32_t kFirstReadableLayout = MakePackedVersion(4, 0, 101);
    /// Section and value prefix the application keeps the layout under.
    static constexpr const char* kSection = "Layout";

    CMainFrameLayout();

    /// Every placement invalid, the objects manager shown, the monitor closed, the panels
    /// front, left, top and perspective in the 2 x 2 layout, the parameters bar shown.
    void SetDefaults();

    /// Reads every value named `prefix` + its suffix from the section, on top of what the
    /// record holds. `screen` is the screen's size now: a layout written on a screen of
    /// another size restores no window positions.
    void Load(const CProfileStore& store, const char* section, const char* prefix, CSize screen);
    /// Writes every value, with `screen` as the size of the screen it was written on; false
    /// when one could not be written.
    [[nodiscard]] bool Save(CProfileStore& store, const char* section, const char* prefix,
                            CSize screen) const;

    /// Start-up: the layout section is read only when the profile was written by a version
    /// from 4.00.0101 up to `ownVersion`; otherwise the defaults stand. Returns whether it was
    /// read.
    bool LoadIfCompatible(const CProfileStore& store, std::uint32_t ownVersion, CSize screen);

    /// A placement counts as stored when its length field is not 0.
    static bool IsValid(const WINDOWPLACEMENT& placement) { return placement.length != 0; }

    WINDOWPLACEMENT m_framePlacement;
    int m_bObjectsManagerShown = 1;
    WINDOWPLACEMENT m_objectsManagerPlacement;
    /// -1: the objects-manager frame chooses its own.
    int m_nObjectsManagerSplitterPos = -1;
    int m_bMonitorShown = 0;
    WINDOWPLACEMENT m_monitorPlacement;
    WINDOWPLACEMENT m_importWindowPlacement;
    WINDOWPLACEMENT m_optimiserPlacement;
    std::array<int, kPanels> m_panelTypes{};
    int m_nLayoutId = 0;
    std::array<int, kPanels> m_defaultPanelTypes{};
    int m_nDefaultLayoutId = 0;
    /// 1 when the parameters bar is shown.
    int m_bControlBar = 1;
};
