/*
 * Keeps the one installed FhServiceOptions value for the whole program, created on first use and
 * returned by value.
 */
#include "fhserviceoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhServiceOptions> &installedServiceOptions()
{
    static FhCurrentValue<FhServiceOptions> value;
    return value;
}
} // namespace

FhServiceOptions FhServiceOptions::current()
{
    return installedServiceOptions().get();
}

void FhServiceOptions::setCurrent(const FhServiceOptions &options)
{
    installedServiceOptions().set(options);
}
