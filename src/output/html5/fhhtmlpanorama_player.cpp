// The player runtime copied into every HTML5 output: a header with the
// program's name and version, the version stamp filled in, whole-line
// comments removed; an unchanged file is left alone.
#include "fhhtmlpanorama.h"

#include "fhbuildinfo.h"
#include "fhhtmltexts.h"
#include "fhoutputoptions.h"
#include "fhsavefile.h"
#include "fhwritefailure.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QFile>

// Outside any namespace: the resource's init function is declared in place.
static void initPlayerResource()
{
#ifdef HALVORA_PLAYER_RESOURCE
    // Initialising a function-local static runs the lambda on the first call alone, so later calls
    // cost only a check.
    static const bool once = [] {
        Q_INIT_RESOURCE(halvora_player);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

QString FhHtmlPanorama::playerSourcePath()
{
    initPlayerResource();
    // A source named in the settings wins without a test that it exists; a wrong path first shows
    // when writePlayerFiles tries to open it.
    const QString source = FhOutputOptions::current().playerSource;
    return source.isEmpty() ? QLatin1String(FhHtmlTexts::playerResource) : source;
}

// A null text gives the header alone. The empty last entry of the header list makes the joined
// header end in a newline, so the first kept runtime line starts on a line of its own.
QByteArray FhHtmlPanorama::playerScriptBytes(const QString &runtimeText)
{
    const QString version = QLatin1String(FhBuildInfo::version) + QLatin1Char('/') + QLatin1String(FhBuildInfo::buildRevision);
    const QString title = QString::fromLatin1(FhHtmlTexts::playerTitle)
                              .arg(QLatin1String(FhBuildInfo::applicationName) + QLatin1Char(' ') + version);
    const QString rule(70, QLatin1Char('/'));
    // The title is padded to 64 characters, and 3 + 64 + 3 makes 70, the length of the rules above
    // and below. A longer title is not cut; its line then sticks out.
    const QStringList header{rule, QStringLiteral("// %1 //").arg(title.leftJustified(64, QLatin1Char(' '))), rule,
                             QString()};
    QStringList body;
    if (!runtimeText.isNull()) {
        const QStringList lines = runtimeText.split(QLatin1Char('\n'));
        for (QString line : lines) {
            line.replace(QLatin1String(FhHtmlTexts::versionPlaceholder), version);
            // Only a line with the slashes in its first column is dropped. Indented comments and
            // comments after code stay.
            if (!line.startsWith(QLatin1String("//")))
                body.append(line);
        }
    }
    return header.join(QLatin1Char('\n')).toLatin1() + body.join(QLatin1Char('\n')).toLatin1();
}

void FhHtmlPanorama::writePlayerFiles(FhProgressSPtr)
{
    const QString source = playerSourcePath();
    QFile in(source);
    QByteArray bytes;
    // Text mode turns CRLF into LF while reading, so the split at line feeds leaves no carriage
    // return at the line ends.
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bytes = playerScriptBytes(QString::fromUtf8(in.readAll()));
    } else {
        addError(FhHtmlTexts::exportText(FhHtmlTexts::cannotRead).arg(source));
    }
    const bool htmlPage = m_output && m_output->html() && m_output->html()->enabled();
    const QString name = QLatin1String(FhHtmlTexts::playerFileName);
    const QString target = htmlPage ? htmlFilePath(name) : outputFilePath(name);

    bool same = false;
    QFile existing(target);
    // A target that is missing or cannot be opened leaves the flag false and is written like a
    // changed one.
    if (existing.exists() && existing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        same = existing.readAll() == bytes;
        existing.close();
    }
    // Registered before the early return, so an unchanged script is still listed among the
    // output's files.
    m_fileRegistry.addFile(target);
    if (same)
        return;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!fhWriteWholeFile(target, bytes))
        addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(target), target));
}
