// The export mark of the component-data library's classes: the library is built with hidden
// symbols, and only what carries this mark is visible to the programs that load it.
#pragma once

#define ZUVDATA_API __attribute__((visibility("default")))
