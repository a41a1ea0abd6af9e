/*
 * Keeps the installed options in one function-local static, made on first use; current() returns
 * them by value.
 */
#include "fhoutputoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhOutputOptions> &installed()
{
    static FhCurrentValue<FhOutputOptions> value;
    return value;
}
} // namespace

FhOutputOptions FhOutputOptions::current()
{
    return installed().get();
}

void FhOutputOptions::setCurrent(const FhOutputOptions &options)
{
    installed().set(options);
}
