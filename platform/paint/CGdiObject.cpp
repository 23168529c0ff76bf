// CGdiObject: deletion and the table of shared stock objects.
#include "platform/paint/CGdiObject.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"

#include <array>
#include <memory>

namespace
{

/// The stock objects, made once; never changed afterwards, so any thread may select them.
class StockTable
{
public:
    // Builds the shared stock objects and guards them against deletion. Make tries brush, pen and
    // font in turn, and an index that all three refuse stays null. GetStock marks the objects only
    // after they are built, since a marked font would refuse its own creation.
    StockTable()
    {
        for (int index = 0; index < static_cast<int>(m_objects.size()); ++index)
        {
            m_objects[index] = Make(index);
        }
    }
    CGdiObject* Get(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_objects.size()))
            return nullptr;
        return m_objects[index].get();
    }

private:
    template <class T> static std::unique_ptr<CGdiObject> MakeOf(int index)
    {
        auto object = std::make_unique<T>();
        if (!object->CreateStockObject(index))
            return nullptr;
        return object;
    }
    static std::unique_ptr<CGdiObject> Make(int index)
    {
        if (auto brush = MakeOf<CBrush>(index))
            return brush;
        if (auto pen = MakeOf<CPen>(index))
            return pen;
        return MakeOf<CFont>(index);
    }

    std::array<std::unique_ptr<CGdiObject>, DEFAULT_GUI_FONT + 1> m_objects;
};

} // namespace

BOOL CGdiObject::DeleteObject()
{
    // A second deletion also fails, because the first clears m_created.
    if (m_stock || !m_created)
        return FALSE;
    m_created = false;
    return TRUE;
}

CGdiObject* CGdiObject::GetStock(int index)
{
    // The static is initialised once, even with several threads calling. Moving the table out
    // keeps the objects' addresses, as they live on the heap.
    static const StockTable table = []
    {
        StockTable made;
        for (int i = 0; i <= DEFAULT_GUI_FONT; ++i)
            if (CGdiObject* object = made.Get(i))
                object->MarkStock();
        return made;
    }();
    return table.Get(index);
}
