/*
 * Builds requests that carry the application's name and version as user agent, after passing the
 * URL through the rewriter if one is set.
 */
#include "fhwebrequests.h"

#include "fhbuildinfo.h"

namespace {
FhWebRequests::Rewriter &rewriter()
{
    // Created on first use, so it is ready even for a static initialiser elsewhere.
    static FhWebRequests::Rewriter instance;
    return instance;
}
} // namespace

namespace FhWebRequests {

void setRewriter(Rewriter r)
{
    rewriter() = std::move(r);
}

QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest request(rewriter() ? rewriter()(url) : url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(QLatin1String(FhBuildInfo::applicationName),
                                                  QLatin1String(FhBuildInfo::version)));
    return request;
}

} // namespace FhWebRequests
