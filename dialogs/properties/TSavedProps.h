// TSavedProps: a copy of a property set taken when its dialog is made, put back when the
// dialog is cancelled after Apply has already pushed changes into the set.
#pragma once

#include "foundation/ObjRefHolder.h"

class CModelProps;

class TSavedProps
{
public:
    explicit TSavedProps(CModelProps& props);
    ~TSavedProps();
    TSavedProps(const TSavedProps&) = delete;
    TSavedProps& operator=(const TSavedProps&) = delete;

    /// Gives the set back every value it had when the copy was taken.
    void Restore();

private:
    CModelProps& m_props;
    ObjRefHolder<CModelProps> m_copy;
};
