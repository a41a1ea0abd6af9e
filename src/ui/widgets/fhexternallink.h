#pragma once
// The one road by which widgets open a link from stored or shown text in the
// system browser or file manager. Only web pages (http, https) and local
// files are handed to the desktop; any other scheme (javascript:, smb:,
// custom handlers of other programs ...) is refused, since such links come
// from project and skin files that may have been written by someone else.

#include <QUrl>
#include <functional>

// True for http, https and local-file URLs.
bool isOpenableExternalLink(const QUrl &url);
// Opens the link with the desktop services; false, with nothing opened, when
// the link is refused or the desktop could not open it. A text without a
// scheme that is an absolute path counts as a local file.
bool openExternalLink(const QString &link);
bool openExternalLink(const QUrl &url);

// Opens a page in the system browser. When the browser does not start (the
// desktop may refuse to start one, for instance for root) the user is told
// so through the asker, with the address to copy; false then.
bool openInBrowser(const QUrl &url);
// The text openInBrowser shows for an address that could not be opened.
QString browserFailedText(const QUrl &url);
// The road openInBrowser starts the browser by (openExternalLink unless
// set); tests put a stand-in desktop here. An empty function restores it.
void setBrowserStarter(std::function<bool(const QUrl &)> starter);
