/*
 * Keeps the installed Google options in one function-local static holder, built at first use,
 * through which current and setCurrent both go.
 */
#include "fhgoogleoptions.h"

#include "fhgoogleconfig.h"
#include "fhcurrentvalue.h"
#include "fhservicefailure.h"
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

FhCurrentValue<FhGoogleOptions> &installed()
{
    static FhCurrentValue<FhGoogleOptions> value;
    return value;
}

} // namespace

FhGoogleOptions FhGoogleOptions::current()
{
    return installed().get();
}

void FhGoogleOptions::setCurrent(const FhGoogleOptions &options)
{
    installed().set(options);
}
