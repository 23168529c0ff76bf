// CGridUiPersistentData: what project files of the versions that kept the grid apart from the
// model tree stored of the grid editing: the selected line and the parameters with which lines
// are inserted into a cell. Reading such a file hands it to the grid-editing target.
#pragma once

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

class CGridInsSettings;

class CGridUiPersistentData : public CObjBase
{
    DECLARE_SERIAL(CGridUiPersistentData)

public:
    static constexpr unsigned int kSchema = 1;

    CGridUiPersistentData();
    ~CGridUiPersistentData() override;

    /// The selected axis as a signed byte, the line index (int32) and the insertion settings
    /// (or the null object). A schema newer than 1 is the archive's bad schema.
    void Serialize(CArchive& ar) override;

    int m_nSelectedAxis = -1;
    int m_nSelectedIndex = -1;
    /// Null when the file held none.
    ObjRefHolder<CGridInsSettings> m_pInsSettings;
};
