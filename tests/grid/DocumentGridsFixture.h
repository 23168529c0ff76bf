// A new document whose grids part works on it, with the services the program registers at
// start-up for the grid layer, as a test fixture; the grid pipeline's test steps beside it.
#pragma once

#include "tests/grid/DocumentGrids.h"
#include "tests/grid/GridTreeTestSupport.h"

#include <gtest/gtest.h>

class CDocumentGridsFixture : public testing::Test, protected CDocumentGrids
{
};
