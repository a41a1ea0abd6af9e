#include "skinpreviewscheme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

QMutex folderMutex;
QHash<QString, QString> &folders()
{
    static QHash<QString, QString> map;
    return map;
}

void registerAtStart()
{
    SkinPreviewScheme::registerScheme();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

QByteArray SkinPreviewScheme::name()
{
    return QByteArrayLiteral("halvora-preview");
}

void SkinPreviewScheme::registerScheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineUrlScheme scheme(name());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not a local scheme: the page gets no file URL access.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed
                    | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

SkinPreviewScheme::SkinPreviewScheme(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void SkinPreviewScheme::install(QWebEngineProfile *profile)
{
    if (!profile || profile->urlSchemeHandler(name()))
        return;
    profile->installUrlSchemeHandler(name(), new SkinPreviewScheme(profile));
}

QString SkinPreviewScheme::addFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    QString key;
    do {
        key = QStringLiteral("p%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    } while (folders().contains(key));
    folders().insert(key, QFileInfo(folder).canonicalFilePath());
    return QString::fromLatin1(name()) + QStringLiteral("://") + key;
}

void SkinPreviewScheme::removeFolder(const QString &baseUrl)
{
    QMutexLocker lock(&folderMutex);
    folders().remove(QUrl(baseUrl).host());
}

QString SkinPreviewScheme::filePathOf(const QUrl &url)
{
    if (url.scheme() != QString::fromLatin1(name()))
        return QString();
    QString root;
    {
        QMutexLocker lock(&folderMutex);
        root = folders().value(url.host());
    }
    if (root.isEmpty())
        return QString();
    const QString relative = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    if (relative.contains(QLatin1String("/../")) || relative.startsWith(QLatin1String("../"))
        || relative == QLatin1String(".."))
        return QString();
    const QString canonical = QFileInfo(root + QLatin1Char('/') + relative).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')) || !QFileInfo(canonical).isFile())
        return QString();
    return canonical;
}

void SkinPreviewScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QString path = filePathOf(job->requestUrl());
    if (path.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    auto *buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    buffer->open(QIODevice::ReadOnly);
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    job->reply(mime, buffer);
}
