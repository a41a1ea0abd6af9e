#include "fhhttpserverhandler.h"

#include "fhbuildinfo.h"
#include "fhserverpages.h"

#include <QUrl>

FhHttpServerHandler::FhHttpServerHandler(QObject *parent)
    : QObject(parent)
{
}

FhHttpServerHandler::~FhHttpServerHandler() = default;

void FhHttpServerHandler::release()
{
    bool unheld = false;
    {
        QMutexLocker lock(&m_chainLock);
        m_released = true;
        unheld = m_chains == 0;
    }
    if (unheld)
        delete this;
}

void FhHttpServerHandler::joinChain()
{
    QMutexLocker lock(&m_chainLock);
    ++m_chains;
}

void FhHttpServerHandler::leaveChain()
{
    bool last = false;
    {
        QMutexLocker lock(&m_chainLock);
        last = --m_chains == 0 && m_released;
    }
    if (last)
        delete this;
}

bool FhHttpServerHandler::handlePost(QTcpSocket *, const QString &, const QMap<QString, QString> &)
{
    return false;
}

bool FhHttpServerHandler::handleGet(QTcpSocket *, const QString &, const QMap<QString, QString> &)
{
    return false;
}

QByteArray FhHttpServerHandler::postFormAnswer(const QString &url, const QMap<QString, QString> &fields)
{
    // Names and values come from the callers' peers: they are escaped as
    // attribute text so that a quote cannot end the attribute.
    QByteArray page;
    page += "HTTP/1.1 200 Ok\r\n";
    page += "Connection: close\r\n";
    page += "Content-Type: text/html; charset=\"utf-8\"\r\n";
    page += "\r\n";
    page += "<html><body><pre>\n";
    page += "<form action='" + FhServerPages::escapeHtml(QString::fromLatin1(QUrl(url).toEncoded())).toUtf8()
            + "' method='POST' id='redir' name='redir'>";
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        page += "<input type='hidden' name='" + FhServerPages::escapeHtml(it.key()).toUtf8() + "' value='"
                + FhServerPages::escapeHtml(it.value()).toUtf8() + "'>";
    const QString version = QStringLiteral("%1 %2/%3").arg(QLatin1String(FhBuildInfo::applicationName),
                                                           QLatin1String(FhBuildInfo::version),
                                                           QLatin1String(FhBuildInfo::buildRevision));
    page += "<input type='hidden' name='fh_halvora_version' value='" + FhServerPages::escapeHtml(version).toUtf8() + "'>";
    page += "</form>";
    page += "</pre></body></html>\n";
    page += "<script type='text/javascript'>document.redir.submit();</script>\n";
    return page;
}

QByteArray FhHttpServerHandler::statusHeader(int code, const QString &contentType)
{
    QByteArray head;
    if (code == 200)
        head += "HTTP/1.1 200 OK\r\n";
    else if (code == 403)
        head += "HTTP/1.1 403 Not Allowed\r\n";
    else
        head += "HTTP/1.1 " + QByteArray::number(code) + " Unknown\r\n";
    head += "Connection: close\r\n";
    head += "Content-Type: " + contentType.toUtf8() + "; charset=\"utf-8\"\r\n";
    head += "\r\n";
    return head;
}
