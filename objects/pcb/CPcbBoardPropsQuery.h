// CPcbBoardPropsQuery: the PCB boards' answer to what the model and the solver preparation ask
// of a board group. The program registers one at start-up.
#pragma once

#include "model/IPcbBoardPropsQuery.h"

class CPcbBoardPropsQuery : public IPcbBoardPropsQuery
{
public:
    bool GetBoardProps(const CNodeObj& boardGroup, TPcbBoardProps& props) const override;
    int GetResolutionMode(const CNodeObj& boardGroup) const override;
    void RefreshLayers(CNodeObj& boardGroup) const override;
    bool GetBoardData(const CNodeObj& boardGroup, TPcbBoardData& data) const override;
    double GetLayerCoverage(const CNodeObj& boardGroup, int layer,
                            const TBox2D& box) const override;
};
