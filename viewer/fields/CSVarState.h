// CSVarState: the saved display state of one scalar variable (its name and palette range),
// kept in view-state snapshots and viewer configuration files.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class CArchive;
class CSVarDescriptor;

class CSVarState : public CObject
{
    DECLARE_SERIAL(CSVarState)

public:
    /// The state of `variable` (its name and palette range); without one an empty name and
    /// the range -1 .. 1.
    explicit CSVarState(const CSVarDescriptor* variable = nullptr);

    /// The name, then low and high (8-byte doubles).
    void Serialize(CArchive& ar) override;

    CString m_name;
    double m_low = -1.0;
    double m_high = 1.0;
};
