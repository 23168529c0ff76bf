// Span placement rules of labels along a scale.
#include "ui/SpanPlacement.h"

int HandleSpanAfter(int position, int size, int& start, int& end)
{
    start = position;
    end = position + size;
    return start;
}

int HandleSpanBefore(int position, int size, int& start, int& end)
{
    start = position - size;
    end = position;
    return start;
}

int HandleSpanCentered(int position, int size, int& start, int& end)
{
    const int half = size / 2;
    start = position - half;
    // Taking half from size keeps the full length for odd sizes: size 5 at position 10 gives 8 to
    // 13.
    end = position + size - half;
    return start;
}
