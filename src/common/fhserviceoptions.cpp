#include "fhserviceoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhServiceOptions> &installed()
{
    static FhCurrentValue<FhServiceOptions> value;
    return value;
}
} // namespace

FhServiceOptions FhServiceOptions::current()
{
    return installed().get();
}

void FhServiceOptions::setCurrent(const FhServiceOptions &options)
{
    installed().set(options);
}
