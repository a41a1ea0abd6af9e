#pragma once
// The web requests of the video and web-page helpers are built here: one
// place that sets the user agent and that tests use to send every request to
// a stand-in server instead of the outside services.

#include <QNetworkRequest>
#include <QUrl>
#include <functional>

namespace FhWebRequests {
// Maps a request URL to the one actually asked; identity unless set.
using Rewriter = std::function<QUrl(const QUrl &)>;
void setRewriter(Rewriter rewriter);
QNetworkRequest request(const QUrl &url);
} // namespace FhWebRequests
