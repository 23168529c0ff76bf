// The headless default of the board-values query, which knows no board.
#include "model/IPcbBoardPropsQuery.h"

namespace
{
class CNoBoardPropsQuery : public IPcbBoardPropsQuery
{
public:
    bool GetBoardProps(const CNodeObj&, TPcbBoardProps&) const override { return false; }
};
} // namespace

template <> IPcbBoardPropsQuery& TRegistry<IPcbBoardPropsQuery>::Headless()
{
    static CNoBoardPropsQuery query;
    return query;
}
