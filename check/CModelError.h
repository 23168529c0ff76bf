// CModelError and its families: one finding of the model check. The checks and the grid code
// make them with new and hand them to the error list (CModelErrorSettings::AddError), which
// owns them from then on.
#pragma once

#include "platform/CString.h"

/// Kind bits of the findings: conflict or warning, and the category of the check that made
/// it (property warnings carry MODEL_ERROR_PROPS_WARNING as well).
enum EModelErrorKind : int
{
    MODEL_ERROR_CONFLICT = 0x1,
    MODEL_ERROR_WARNING = 0x2,
    MODEL_ERROR_COMPONENTS = 0x4,
    MODEL_ERROR_PROPS_WARNING = 0x10,
    MODEL_ERROR_FAN_VELOCITY = 0x80,
    MODEL_ERROR_CONDUCTIVITY = 0x100,
    MODEL_ERROR_MISC = 0x200,
    MODEL_ERROR_CLOSE_SPACING = 0x400,
    MODEL_ERROR_PROPS_CONFLICT = 0x800,
    MODEL_ERROR_MATES = 0x1000,
};

/// Stands in a finding's object path for the document's global settings.
inline constexpr const char* kGlobalSettingsMarker = "MRKR_GLOBALSETTINGS";
/// Stands in a finding's object path for the document's solver settings.
inline constexpr const char* kSolverSettingsMarker = "MRKR_SOLVERSETTINGS";

class CModelError
{
public:
    virtual ~CModelError() = default;
    virtual int GetKind() const = 0;

protected:
    CModelError() = default;
    CModelError(const CModelError&) = default;
    CModelError& operator=(const CModelError&) = default;
};

class CModelConflict : public CModelError
{
};

class CModelWarning : public CModelError
{
};

class CPropsWarning : public CModelWarning
{
};

/// Two components (or a component and the enclosure or a grid zone) that overlap or touch, or
/// two connected fluid regions that differ.
class CComponentConflict : public CModelConflict
{
public:
    /// The two overlap or touch.
    static constexpr int kOverlap = 0;
    /// Connected fluid regions with different properties.
    static constexpr int kRegionsDiffer = 2;

    int GetKind() const override { return MODEL_ERROR_CONFLICT | MODEL_ERROR_COMPONENTS; }
    /// The text of the Component Conflicts list.
    CString GetDescription() const;

    CString m_strFirstPath;
    CString m_strFirstKind;
    /// -1 for the enclosure and grid zones.
    int m_nFirstGeom = -1;
    CString m_strSecondPath;
    CString m_strSecondKind;
    int m_nSecondGeom = -1;
    int m_nSubKind = kOverlap;
};

/// A component or a settings object whose properties stop a run; the code names the fault.
class CCompPropsConflict : public CModelConflict
{
public:
    int GetKind() const override { return MODEL_ERROR_CONFLICT | MODEL_ERROR_PROPS_CONFLICT; }

    /// The object's path, or kGlobalSettingsMarker or kSolverSettingsMarker.
    CString m_strPath;
    CString m_strName;
    int m_nCode = 0;
    /// The message of the codes that bring their own.
    CString m_strText;
};

/// A mated face that does not lie on its anchor.
class CMatingWarning : public CModelWarning
{
public:
    int GetKind() const override { return MODEL_ERROR_WARNING | MODEL_ERROR_MATES; }

    /// Index in the document's mate list.
    int m_nMate = 0;
    /// Index of the member within that mate.
    int m_nMember = 0;
};

/// A fan whose velocity reaches the warning threshold.
class CPropsFanVWarning : public CPropsWarning
{
public:
    CPropsFanVWarning(const CString& path, double velocity) : m_strPath(path), m_velocity(velocity)
    {
    }
    int GetKind() const override
    {
        return MODEL_ERROR_WARNING | MODEL_ERROR_PROPS_WARNING | MODEL_ERROR_FAN_VELOCITY;
    }

    CString m_strPath;
    /// m/s.
    double m_velocity;
};

/// An object whose thermal conductivity reaches the warning threshold.
class CPropsTCWarning : public CPropsWarning
{
public:
    CPropsTCWarning(const CString& path, double conductivity)
        : m_strPath(path), m_conductivity(conductivity)
    {
    }
    int GetKind() const override
    {
        return MODEL_ERROR_WARNING | MODEL_ERROR_PROPS_WARNING | MODEL_ERROR_CONDUCTIVITY;
    }

    CString m_strPath;
    /// W/m K.
    double m_conductivity;
};

/// Any other doubtful setting, with its own message.
class CPropsMiscWarning : public CPropsWarning
{
public:
    int GetKind() const override
    {
        return MODEL_ERROR_WARNING | MODEL_ERROR_PROPS_WARNING | MODEL_ERROR_MISC;
    }

    CString m_strText;
    /// The object's path, empty, or a settings marker.
    CString m_strPath;
};

/// Two neighbouring grid lines of one zone and axis that lie closer than the closely-spaced
/// threshold allows.
class CCloseSpcWarning : public CModelWarning
{
public:
    int GetKind() const override { return MODEL_ERROR_WARNING | MODEL_ERROR_CLOSE_SPACING; }

    /// Path of the node that owns the grid.
    CString m_strPath;
    /// Name of that node.
    CString m_strName;
    /// 0 x, 1 y, 2 z.
    int m_nAxis = 0;
    double m_first = 0.0;
    double m_second = 0.0;
    /// 1: found by the grid code among the lines of a generated grid block; 0: found by the
    /// model check among a zone's own lines.
    int m_nGenerated = 1;
};
