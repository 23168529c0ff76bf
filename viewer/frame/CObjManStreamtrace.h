// CObjManStreamtrace: a streamline of the objects manager. It is stored as the node part and
// then its traced line as an object; lines are not traced yet, so a stored line is written as
// none and a stored one of any class is refused.
#pragma once

#include "viewer/frame/CObjManNode.h"

class CObjManStreamtrace : public CObjManNode
{
    DECLARE_SERIAL(CObjManStreamtrace)

public:
    static constexpr unsigned int kSchema = 0;

    /// Made by name: renamable and checkable.
    CObjManStreamtrace() : CObjManNode(kRenamable | kCheckable) {}

    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 30; }
};
