// The built-in document settings as the headless default of the application's settings.
#include "model/IDefaultDocSettings.h"

template <> const IDefaultDocSettings& TRegistry<const IDefaultDocSettings>::Headless()
{
    static const CBuiltInDocSettings builtIn;
    return builtIn;
}
