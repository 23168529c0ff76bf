// CModelViewSettings: the user's choices for the 3-D view and the objects manager (colours,
// the scalar variable shown, the helpers drawn, the section and fog opacity, the projection).
// Kept in the profile and in view-state snapshots and configuration files.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>

class CModelViewSettings : public CObject
{
    DECLARE_SERIAL(CModelViewSettings)

public:
    static constexpr unsigned int kSchema = 7;

    CModelViewSettings() = default;
    ~CModelViewSettings() override = default;
    CModelViewSettings(const CModelViewSettings&) = default;
    CModelViewSettings& operator=(const CModelViewSettings&) = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CModelViewSettings& other) { *this = other; }
    /// The settings that old configuration files keep inline, not as an object; every field
    /// that form lacks keeps the value it had.
    void ReadLegacy(CArchive& ar);

    std::uint32_t m_backgroundColor = 0xFFFFFF;
    std::uint32_t m_componentsColor = 0x9CC09C;
    std::uint32_t m_arrowheadsColor = 0x20C4C4;
    std::uint32_t m_framesColor = 0x000000;
    std::uint32_t m_sectionsColor = 0x404040;
    std::uint32_t m_selectionColor = 0x00FF00;
    std::uint32_t m_vectorsColor = 0x000000;
    std::uint32_t m_objManBackgroundColor = 0xFFFFFF;
    std::uint32_t m_objManTextColor = 0x000000;
    CString m_scalarVariable;
    int m_bShowAxesTriad = 1;
    int m_bShowMinMax = 1;
    int m_bFastRepaint = 0;
    int m_bEnclosureWireframe = 1;
    int m_bHighlightEdges = 1;
    /// Always 1: the option is no longer offered, whatever a record holds.
    int m_bSmoothObjects = 1;
    int m_sectionOpacity = 128;
    int m_fogOpacity = 8;
    int m_projection = 1;
    int m_bReverseMouseWheel = 0;
    /// Surface parts drawn from their meshes (Ctrl+Shift+E); not stored, on after every load.
    int m_bMeshDisplay = 1;
};
