// CSolvElem3DDraw: the drawing record of one solver element: its shape, cell block, axis and
// orientation, props kind and look, as the element fills them. Records keep no reference to
// the element, so the elements may be rebuilt after a fill.
#pragma once

#include "grid/elements/CSolvElem.h"

class CSolvElem3DDraw : public TSolvElemDrawRecord
{
public:
    CSolvElem3DDraw() = default;
    CSolvElem3DDraw(const CSolvElem3DDraw&) = default;
    CSolvElem3DDraw& operator=(const CSolvElem3DDraw&) = default;
    virtual ~CSolvElem3DDraw() = default;
};
