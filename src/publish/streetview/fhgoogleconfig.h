#pragma once
// FhGoogleConfig: where the Google clients send their requests and with which
// client credentials, as the application installs them from its settings
// (group "google_oauth") so that a build or a test can point them elsewhere;
// FhGoogleOptions holds the installed values. Also the two rules every client
// follows: a bearer token goes only to a configured Google base (scheme, host
// and port equal), and texts that are logged or shown lose URL queries.

#include "fhsettingkeys.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include "fhgoogleoptions.h"

class QNetworkReply;

class FhServiceReply;

namespace FhGoogleConfig {

// The installed values of the group "google_oauth" (keys below), with their defaults.
QUrl accountBase();      // "accountbase", https://accounts.google.com
QUrl apiBase();          // "apibase", https://www.googleapis.com
QUrl streetViewBase();   // "streetviewbase", https://streetviewpublish.googleapis.com
QUrl uploadBase();       // "uploadbase", the Street View base
QUrl placesBase();       // "placesbase", https://maps.googleapis.com
QString clientId();      // "clientid", empty
QString clientSecret();  // "clientsecret", empty
QString scope();         // "scope", the Street View Publish scope
QByteArray scrambleKey(); // "scramblekey", 45 bytes (a shorter value is padded with the default)
QString placesDetailsKey(); // "placesdetailskey", empty
QString placesSearchKey();  // "placessearchkey", empty

// The base with the path appended ("/o/oauth2/token").
QUrl endpoint(const QUrl &base, const QString &path);

// True when url has the scheme, host and port of one of the configured bases.
bool isTrustedUrl(const QUrl &url);

// The URL without query and fragment, as text, for logs and messages.
QString redactedUrl(const QUrl &url);
// The reply's error text with its URL (and any query in it) replaced by the
// redacted form.
QString redactedError(const FhServiceReply *reply);
// The text of a failed request's box (the service's own sentence first,
// else what happened to the connection) and what folds out beneath it: more
// (the answer, the request), then the network layer's words and the status.
// service: the sentence's subject ("Street View").
QString failureText(const FhServiceReply *reply);
QString failureDetails(const FhServiceReply *reply, const QString &more);
// A form or query text with the values of the items named left empty.
QString blankedForm(const QString &form, const QStringList &names);

} // namespace FhGoogleConfig
