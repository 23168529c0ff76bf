// A component-data library for the compatibility test's tests: it declares itself compatible
// with systems up to version 10.0.
extern "C" unsigned int GetCompatibilityVersion()
{
    return 0xA0000;
}
