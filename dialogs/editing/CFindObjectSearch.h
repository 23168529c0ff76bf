// CFindObjectSearch: the search of the Find Object dialog: the settings (kept for the run of
// the program), the component type entries, and the walk that matches nodes by name or path,
// by component type and by heat power and hands each match to the caller with its path.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <functional>
#include <span>

class CNodeObj;

/// What Find looks for; one process-wide set keeps the last entries between openings.
struct TFindObjectSettings
{
    /// 0 ignore the name, 1 exact name, 2 partial name, 3 partial name or path.
    int nameMode = 2;
    CString text;
    int caseSensitive = 0;
    /// 0 ignore the type, 1 match the type entry.
    int typeMode = 1;
    /// The packed type entry: (geometry code << 16) | property kind, or a special value.
    std::uint32_t type = 0;
    /// 0 ignore, 1 non-zero, 2 zero, 3 greater than the threshold, 4 less than it.
    int powerMode = 0;
    /// Watts, internal units.
    double threshold = 0.0;
    int selectFound = 0;
};

/// One entry of the type list: its text and its packed value.
struct TFindTypeEntry
{
    const char* text;
    std::uint32_t value;
};

class CFindObjectSearch
{
public:
    /// Grid zones: groups with an object grid of their own (not the model root).
    static constexpr std::uint32_t kGridZoneType = 0x1FFFF;
    /// Imported CAD bodies.
    static constexpr std::uint32_t kCadImportType = 0x2FFFF;

    /// The settings that live between the dialog's openings.
    static TFindObjectSettings& GetSavedSettings();
    /// The 28 entries of the type list, in the order they are added (the list sorts them).
    static std::span<const TFindTypeEntry> GetTypeEntries();

    /// `transient`: powers are compared by their extremes over time.
    CFindObjectSearch(const TFindObjectSettings& settings, bool transient);

    using TFound = std::function<void(CNodeObj& node, const CString& path)>;
    /// Walks the tree from `root` depth first and calls `found` for every match that is not
    /// hidden in paths (the walk still enters it). The path is the names from the root down,
    /// joined by "/". `modelRoot` is the model's root, which is never a grid zone.
    void Search(CNodeObj* root, const CNodeObj* modelRoot, const TFound& found) const;
    /// Whether the node passes the filters (its path given for the path mode).
    bool Matches(CNodeObj& node, const CString& path, const CNodeObj* modelRoot) const;

private:
    void Walk(CNodeObj& node, CString& path, const CNodeObj* modelRoot, const TFound& found) const;
    bool MatchesType(CNodeObj& node, const CNodeObj* modelRoot) const;
    bool MatchesPower(CNodeObj& node) const;
    /// The text compared: upper case unless case-sensitive.
    CString Folded(const CString& text) const;

    TFindObjectSettings m_settings;
    bool m_bTransient;
    CString m_text;
};
