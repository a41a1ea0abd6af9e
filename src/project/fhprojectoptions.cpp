/*
 * Keeps one options value for the whole process in a function-local static, created on first use
 * and shared by getter and setter.
 */
#include "fhprojectoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhProjectOptions> &installed()
{
    static FhCurrentValue<FhProjectOptions> value;
    return value;
}
} // namespace

FhProjectOptions FhProjectOptions::current()
{
    return installed().get();
}

void FhProjectOptions::setCurrent(const FhProjectOptions &options)
{
    installed().set(options);
}
