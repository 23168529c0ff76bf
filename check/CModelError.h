// CModelError and its families: one finding of the model check. The checks and the grid code
// make them with new and hand them to the error list (CModelErrorSettings::AddError), which
// owns them from then on.
#pragma once

#include "platform/CString.h"

/// Kind bits of the findings.
enum EModelErrorKind : int
{
    MODEL_ERROR_CONFLICT = 0x1,
    MODEL_ERROR_WARNING = 0x2,
    MODEL_ERROR_PROPS_WARNING = 0x10,
    MODEL_ERROR_CLOSE_SPACING = 0x400,
};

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
