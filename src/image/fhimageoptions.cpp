/*
 * Holds one process-wide options value that setCurrent replaces and current reads.
 */
#include "fhimageoptions.h"

#include "fhcurrentvalue.h"
#include "fhsettingkeys.h"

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

bool FhImageOptions::readsMetadata(const FhSettingKey<bool> &key) const
{
    // The set lists exceptions, so a key name absent from it counts as read.
    return !metadataNotRead.contains(key.name);
}
