#include "fhcloudlegacytokens.h"

#include "fhcloudtokenstore.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcredentialstore.h"
#include "fhcurrentvalue.h"
#include <QJsonObject>

namespace {
FhCurrentValue<FhcloudLegacyTokens> &installedLegacy()
{
    static FhCurrentValue<FhcloudLegacyTokens> value;
    return value;
}
} // namespace

FhcloudLegacyTokens FhcloudLegacyTokens::current()
{
    return installedLegacy().get();
}

void FhcloudLegacyTokens::setCurrent(const FhcloudLegacyTokens &tokens)
{
    installedLegacy().set(tokens);
}
