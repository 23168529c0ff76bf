// Registration of the query for the board values under a thermal-via patch.
#include "model/IPcbBoardPropsQuery.h"

namespace
{
IPcbBoardPropsQuery* g_query = nullptr;
} // namespace

IPcbBoardPropsQuery* SetPcbBoardPropsQuery(IPcbBoardPropsQuery* query)
{
    IPcbBoardPropsQuery* const previous = g_query;
    g_query = query;
    return previous;
}

IPcbBoardPropsQuery* GetPcbBoardPropsQuery()
{
    return g_query;
}
