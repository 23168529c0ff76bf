// TExprProgram: releasing a compiled expression.
#include "foundation/TExprProgram.h"

void TExprProgram::Clear()
{
    nOps = 0;
    ops.reset();
    nConsts = 0;
    consts.reset();
    nNames = 0;
    nameOffsets.reset();
    names.reset();
    nParams = 0;
}
