// The domain box of the loaded model.
#include "viewer/document/CPlotDomainBox.h"

#include "viewer/fields/CGrid.h"

// Copies the root grid's two corners and works out their midpoint, so low x 2 and high x 6 give
// centre x 4; nothing follows the grid until Update runs again.
void CPlotDomainBox::Update(const CGrid* root)
{
    if (!root)
    {
        m_box = {};
        return;
    }
    const TPoint3D& low = root->GetBoxMin();
    const TPoint3D& high = root->GetBoxMax();
    m_box[0] = low;
    m_box[1] = high;
    m_box[2] = {0.5 * (low.x + high.x), 0.5 * (low.y + high.y), 0.5 * (low.z + high.z)};
}

void CPlotDomainBox::GetExtent(int axis, double& low, double& high) const
{
    if (axis < 0 || axis > 2)
        return;
    low = m_box[0][axis];
    high = m_box[1][axis];
}
