#include "fhimageoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhImageOptions> &installed()
{
    static FhCurrentValue<FhImageOptions> value;
    return value;
}
} // namespace

FhImageOptions FhImageOptions::current()
{
    return installed().get();
}

void FhImageOptions::setCurrent(const FhImageOptions &options)
{
    installed().set(options);
}
