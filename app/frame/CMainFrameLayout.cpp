// CMainFrameLayout: the "Layout" values of the profile, all texts but the splitter position.
#include "app/frame/CMainFrameLayout.h"

#include "foundation/ProfileHelpers.h"

#include "platform/CProfileStore.h"

#include <span>

namespace
{
// Holds the main frame's window placements, panel types, layout ids and flags, and moves them
// between memory and one profile section. LoadIfCompatible checks the profile's version first,
// then either resets to the defaults or calls Load. Load and Save must agree on entry names and on
// the order of numbers within an entry, since the values carry no labels. The screen size is saved
// too, so that Load can drop placements made for another size.
constexpr std::array<int, CMainFrameLayout::kPanels> kDefaultPanelTypes = {0, 4, 2, 6};

// A prefix "Main" with "-Flags" gives the entry "Main-Flags".
CString Entry(const char* prefix, const char* suffix)
{
    return CString(prefix) + suffix;
}

/// Reads the integers of a "%d %d"-style value (the missing value taken as `missing`) into
/// the fields; a number that does not parse leaves its field and those after it as they were.
void ReadInts(const CProfileStore& store, const char* section, const CString& entry,
              const char* missing, std::span<int> fields)
{
    ReadProfileInts(store.GetProfileString(section, entry, missing), fields);
}

// The separator precedes each number but the first, so {0, 4, 2, 6} becomes "0 4 2 6" and an empty
// span gives empty text.
CString JoinInts(std::span<const int> values)
{
    CString text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += FormatString(i == 0 ? "%d" : " %d", values[i]);
    return text;
}
} // namespace

CMainFrameLayout::CMainFrameLayout()
{
    SetDefaults();
}

void CMainFrameLayout::SetDefaults()
{
    m_framePlacement = WINDOWPLACEMENT();
    m_bObjectsManagerShown = 1;
    m_objectsManagerPlacement = WINDOWPLACEMENT();
    // -1 stands for no stored position; Load uses the same value when the entry is absent.
    m_nObjectsManagerSplitterPos = -1;
    m_bMonitorShown = 0;
    m_monitorPlacement = WINDOWPLACEMENT();
    m_importWindowPlacement = WINDOWPLACEMENT();
    m_optimiserPlacement = WINDOWPLACEMENT();
    m_panelTypes = kDefaultPanelTypes;
    m_nLayoutId = 0;
    m_defaultPanelTypes = kDefaultPanelTypes;
    m_nDefaultLayoutId = 0;
    m_bControlBar = 1;
}

void CMainFrameLayout::Load(const CProfileStore& store, const char* section, const char* prefix,
                            CSize screen)
{
    // The array starts with the current values, so a number that does not parse keeps its field.
    // An absent entry is different: it reads as "0 0" and clears both flags.
    int flags[2] = {m_bObjectsManagerShown, m_bMonitorShown};
    ReadInts(store, section, Entry(prefix, "-Flags"), "0 0", flags);
    m_bObjectsManagerShown = flags[0];
    m_bMonitorShown = flags[1];

    GetProfileWindowPlacement(store, section, Entry(prefix, "-Frame"), m_framePlacement);
    GetProfileWindowPlacement(store, section, Entry(prefix, "-ObjMgr"),
                              m_objectsManagerPlacement);
    m_nObjectsManagerSplitterPos =
        static_cast<int>(store.GetProfileInt(section, Entry(prefix, "-ObjMgrSplitterPos"), -1));
    GetProfileWindowPlacement(store, section, Entry(prefix, "-Monitor"), m_monitorPlacement);
    GetProfileWindowPlacement(store, section, Entry(prefix, "-STLImportWindow"),
                              m_importWindowPlacement);
    GetProfileWindowPlacement(store, section, Entry(prefix, "-Tunewell"), m_optimiserPlacement);

    // Up to four types each; the panels whose type is not there keep theirs.
    ReadInts(store, section, Entry(prefix, "-PanelTypes"), "", m_panelTypes);
    ReadInts(store, section, Entry(prefix, "-DefaultPanelTypes"), "", m_defaultPanelTypes);

    int ids[2] = {m_nLayoutId, m_nDefaultLayoutId};
    ReadInts(store, section, Entry(prefix, "-PanelLayoutIds"), "0 0", ids);
    m_nLayoutId = ids[0];
    m_nDefaultLayoutId = ids[1];

    // The convergence monitor is never reopened at start-up.
    m_bMonitorShown = 0;

    int stored[2] = {-1, -1};
    ReadInts(store, section, Entry(prefix, "-ScreenSize"), "-1 -1", stored);
    // An absent size reads as -1 -1, which matches no real screen, so the placements are reset
    // then too. If 1920 by 1080 was stored and the screen is now 2560 by 1440, the five placements
    // are dropped and the objects manager is shown, while the panel types, layout ids and splitter
    // position stay as loaded.
    if (stored[0] != screen.cx || stored[1] != screen.cy)
    {
        // Positions on a screen of another size may lie off this one.
        m_framePlacement = WINDOWPLACEMENT();
        m_objectsManagerPlacement = WINDOWPLACEMENT();
        m_monitorPlacement = WINDOWPLACEMENT();
        m_importWindowPlacement = WINDOWPLACEMENT();
        m_optimiserPlacement = WINDOWPLACEMENT();
        m_bObjectsManagerShown = 1;
        m_bMonitorShown = 0;
    }

    // Read after the screen check, so a changed screen does not affect it. The one-element array
    // is there because ReadInts fills a span.
    int controlBar[1] = {m_bControlBar};
    ReadInts(store, section, Entry(prefix, "-ControlBar"), "1", controlBar);
    m_bControlBar = controlBar[0];
}

bool CMainFrameLayout::Save(CProfileStore& store, const char* section, const char* prefix,
                            CSize screen) const
{
    const int flags[2] = {m_bObjectsManagerShown, m_bMonitorShown};
    bool ok = store.WriteProfileString(section, Entry(prefix, "-Flags"), JoinInts(flags));
    // The write stands left of && so that it runs even after an earlier failure. With ok first,
    // one failed entry would skip the later ones. The result is true when each write succeeded.
    ok = WriteProfileWindowPlacement(store, section, Entry(prefix, "-Frame"), m_framePlacement) &&
         ok;
    ok = WriteProfileWindowPlacement(store, section, Entry(prefix, "-ObjMgr"),
                                     m_objectsManagerPlacement) &&
         ok;
    ok = store.WriteProfileInt(section, Entry(prefix, "-ObjMgrSplitterPos"),
                               m_nObjectsManagerSplitterPos) &&
         ok;
    ok = WriteProfileWindowPlacement(store, section, Entry(prefix, "-Monitor"),
                                     m_monitorPlacement) &&
         ok;
    ok = WriteProfileWindowPlacement(store, section, Entry(prefix, "-STLImportWindow"),
                                     m_importWindowPlacement) &&
         ok;
    ok = WriteProfileWindowPlacement(store, section, Entry(prefix, "-Tunewell"),
                                     m_optimiserPlacement) &&
         ok;
    ok = store.WriteProfileString(section, Entry(prefix, "-PanelTypes"), JoinInts(m_panelTypes)) &&
         ok;
    ok = store.WriteProfileString(section, Entry(prefix, "-DefaultPanelTypes"),
                                  JoinInts(m_defaultPanelTypes)) &&
         ok;
    const int ids[2] = {m_nLayoutId, m_nDefaultLayoutId};
    ok = store.WriteProfileString(section, Entry(prefix, "-PanelLayoutIds"), JoinInts(ids)) && ok;
    // This is the size Load compares with, so it must describe the screen on which the placements
    // above were taken.
    const int size[2] = {static_cast<int>(screen.cx), static_cast<int>(screen.cy)};
    ok = store.WriteProfileString(section, Entry(prefix, "-ScreenSize"), JoinInts(size)) && ok;
    const int controlBar[1] = {m_bControlBar};
    ok = store.WriteProfileString(section, Entry(prefix, "-ControlBar"), JoinInts(controlBar)) &&
         ok;
    return ok;
}

// Both bounds are inclusive: a profile as old as kFirstReadableLayout or as new as ownVersion is
// read. One outside them, including one from a newer program, leaves the defaults in place and
// returns false.
bool CMainFrameLayout::LoadIfCompatible(const CProfileStore& store, std::uint32_t ownVersion,
                                        CSize screen)
{
    const std::uint32_t version = GetProfileVersion(store);
    if (version < kFirstReadableLayout || version > ownVersion)
    {
        SetDefaults();
        return false;
    }
    // Load does not reset first, so fields whose text fails to parse keep what the object held
    // before. The section name also serves as the entry prefix.
    Load(store, kSection, kSection, screen);
    return true;
}
