#pragma once
// HalvoraHelpRedirect: answers GET "/doc_redir/<topic>/<anchor>" on the
// built-in web server with a temporary redirect to the documentation site,
// so help links carry one stable local address per topic while the site's
// layout may follow the program version. Runs on the server's connection
// threads and touches nothing shared but constants.

#include "fhhttpserverhandler.h"

#include <QByteArray>

class HalvoraHelpRedirect : public FhHttpServerHandler
{
    Q_OBJECT
public:
    explicit HalvoraHelpRedirect(const QString &site, const QString &version, QObject *parent = nullptr);

    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params) override;

    // "beta" for a beta version text, else the major version.
    static QString channel(const QString &version);
    // The redirect target of a request path; empty when the path is not ours.
    static QString target(const QString &site, const QString &version, const QString &path);
    // The full answer, byte for byte.
    static QByteArray response(const QString &target);

    // The documentation site's scheme and host when no other is set.
    static QString defaultSite();

private:
    const QString m_site;
    const QString m_version;
};
