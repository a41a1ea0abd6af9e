/*
 * Keeps one process-wide options value, made on first use, so callers need not mind the start-up
 * order.
 */
#include "remapoptions.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<RemapOptions> &installed()
{
    static FhCurrentValue<RemapOptions> value;
    return value;
}
} // namespace

RemapOptions RemapOptions::current()
{
    return installed().get();
}

void RemapOptions::setCurrent(const RemapOptions &options)
{
    installed().set(options);
}
