/*
 * Keeps one options value for the whole process, which current() returns and setCurrent() replaces
 * as a whole.
 */
#include "fhcontrolleroptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhControllerOptions> &installed()
{
    static FhCurrentValue<FhControllerOptions> value;
    return value;
}
} // namespace

FhControllerOptions FhControllerOptions::current()
{
    return installed().get();
}

void FhControllerOptions::setCurrent(const FhControllerOptions &options)
{
    installed().set(options);
}
