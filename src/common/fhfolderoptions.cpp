#include "fhfolderoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhFolderOptions> &installed()
{
    static FhCurrentValue<FhFolderOptions> value;
    return value;
}
} // namespace

FhFolderOptions FhFolderOptions::current()
{
    return installed().get();
}

void FhFolderOptions::setCurrent(const FhFolderOptions &options)
{
    installed().set(options);
}
