#pragma once
// FhcloudConfig: the deployment's values the cloud client needs: the base
// addresses of the maker's sign-in service, the cloud REST API and the cloud
// dashboard, the OAuth client credentials and the key of the legacy token
// scrambling. None of them is built in: they are settings given to the
// program (group "fhcloud"), which the application installs here; an empty
// value leaves that service unusable.
// Also the one place of the texts, keys and routes the client writes.

#include <QByteArray>
#include <QString>

struct FhcloudConfig
{
    QString makerSiteUrl;  // without a trailing slash
    QString apiBaseUrl;    // without a trailing slash
    QString dashboardUrl;  // without a trailing slash
    QString clientId;
    QString clientSecret;
    QByteArray scrambleKey; // 45 ASCII characters; reads legacy settings only

    // The values the application installed (all empty until it does).
    static FhcloudConfig current();
    static void setCurrent(const FhcloudConfig &config);
    // A base address as kept: trimmed, trailing slashes dropped.
    static QString baseAddress(const QString &text);
};

namespace FhcloudTexts {
// Credential store entries of the two refresh tokens.
inline constexpr char makerTokenEntry[] = "fhcloud/refresh_token";
inline constexpr char cloudTokenEntry[] = "fhcloud/refresh_token_fhcloud";

inline constexpr char redirectPath[] = "/fhoa";
inline constexpr char donePath[] = "/fhoa/done";
inline constexpr char setTokenPath[] = "/fhcloud/settoken_";
inline constexpr char buySubPath[] = "/fhcloud/buysub";
inline constexpr char updateSubPath[] = "/fhcloud/updatesub";
inline constexpr char dashboardHandOverPath[] = "/auth/halvoraapp";

inline constexpr char logPrefixRefresh[] = "Fhcloud error refresh:";
inline constexpr char logPrefixRequest[] = "FH error:";
inline constexpr char logPrefixTokens[] = "Fhcloud error tokens:";
inline constexpr char logPrefixRevoke[] = "FHcloud error revoke:";
inline constexpr char logPrefixUpload[] = "Fhcloud error upload:";
inline constexpr char logPrefixPreview[] = "Download Image error:";

inline constexpr char requestHeading[] = "\n\nRequest:\n";
inline constexpr char openErrorPrefix[] = "error opening  file ";
} // namespace FhcloudTexts
