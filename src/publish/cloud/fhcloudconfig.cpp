#include "fhcloudconfig.h"

#include "fhcurrentvalue.h"

namespace {
FhCurrentValue<FhcloudConfig> &installed()
{
    static FhCurrentValue<FhcloudConfig> value;
    return value;
}
} // namespace

QString FhcloudConfig::baseAddress(const QString &text)
{
    QString base = text.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

FhcloudConfig FhcloudConfig::current()
{
    return installed().get();
}

void FhcloudConfig::setCurrent(const FhcloudConfig &config)
{
    installed().set(config);
}
