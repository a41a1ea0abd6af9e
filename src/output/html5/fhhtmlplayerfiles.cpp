// The player runtime copied into every HTML5 output: a header with the
// program's name and version, the version stamp filled in, whole-line
// comments removed; an unchanged file is left alone.
#include "fhhtmlplayerfiles.h"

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
    // The flag's value is never read; the static exists for the side effect of its initialiser,
    // hence the Q_UNUSED below.
    static const bool once = [] {
        Q_INIT_RESOURCE(halvora_player);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

// Static and free of any writer, so the path can be asked for without an export running. An empty
// setting is the sign to use the embedded resource.
QString FhHtmlPlayerFiles::sourcePath()
{
    initPlayerResource();
    const QString source = FhOutputOptions::current().playerSource;
    return source.isEmpty() ? QLatin1String(FhHtmlTexts::playerResource) : source;
}

// Works line by line: "a", "// b", "c" become "a" and "c" joined by one newline, so a dropped line
// leaves no blank line behind. The stamp is filled in before the test for slashes, and the byte
// overload has to keep this same order.
QByteArray FhHtmlPlayerFiles::scriptBytes(const QString &runtimeText)
{
    const QString version = QLatin1String(FhBuildInfo::version) + QLatin1Char('/') + QLatin1String(FhBuildInfo::buildRevision);
    const QString title = QString::fromLatin1(FhHtmlTexts::playerTitle)
                              .arg(QLatin1String(FhBuildInfo::applicationName) + QLatin1Char(' ') + version);
    const QString rule(70, QLatin1Char('/'));
    const QStringList header{rule, QStringLiteral("// %1 //").arg(title.leftJustified(64, QLatin1Char(' '))), rule,
                             QString()};
    QStringList body;
    if (!runtimeText.isNull()) {
        const QStringList lines = runtimeText.split(QLatin1Char('\n'));
        for (QString line : lines) {
            line.replace(QLatin1String(FhHtmlTexts::versionPlaceholder), version);
            if (!line.startsWith(QLatin1String("//")))
                body.append(line);
        }
    }
    return header.join(QLatin1Char('\n')).toLatin1() + body.join(QLatin1Char('\n')).toLatin1();
}

// ASCII characters have the same single byte in UTF-8 and Latin-1, so lines can be copied without
// conversion. One byte of 0x80 or more sends the whole input through the text overload. A change
// to the filtering in one overload must be made in the other too, or the result would depend on
// whether the runtime is pure ASCII.
QByteArray FhHtmlPlayerFiles::scriptBytes(const QByteArray &runtimeBytes)
{
    // Text of ASCII alone is worked on as bytes, to the same bytes as the
    // text's own road gives: a line after line copy of a runtime of some
    // hundred kilobytes, which the tour's last step waits for.
    for (const char c : runtimeBytes)
        if (uchar(c) >= 0x80)
            return scriptBytes(QString::fromUtf8(runtimeBytes));
    const QByteArray version = QByteArray(FhBuildInfo::version) + '/' + QByteArray(FhBuildInfo::buildRevision);
    const QByteArrayView placeholder(FhHtmlTexts::versionPlaceholder);
    // The QString argument picks the text overload, and being null it yields just the header, so
    // both ways share one header.
    QByteArray bytes = scriptBytes(QString());
    // The extra 64 bytes leave room for version stamps longer than their placeholder. It is only a
    // reservation; append grows the array further when needed.
    bytes.reserve(bytes.size() + runtimeBytes.size() + 64);
    bool first = true;
    // The bound includes the size itself, so text ending in a newline gets a last empty line, as
    // split gives. For "a\n" the passes start at 0 and 2, and the second appends just the newline.
    // Empty input makes one pass that adds nothing.
    for (qsizetype at = 0; at <= runtimeBytes.size();) {
        qsizetype end = runtimeBytes.indexOf('\n', at);
        if (end < 0)
            end = runtimeBytes.size();
        const QByteArrayView line(runtimeBytes.constData() + at, end - at);
        // Declared outside the condition because the view below may point into its buffer until
        // the line is appended.
        QByteArray replaced;
        QByteArrayView kept = line;
        if (line.contains(placeholder)) {
            replaced = line.toByteArray().replace(placeholder, version);
            kept = replaced;
        }
        if (!kept.startsWith("//")) {
            // The newline goes before every kept line but the first, which matches a join even
            // when the leading lines were dropped.
            if (!first)
                bytes.append('\n');
            bytes.append(kept);
            first = false;
        }
        at = end + 1;
    }
    return bytes;
}

// Only a reference is kept, so the writer must outlive this object.
FhHtmlPlayerFiles::FhHtmlPlayerFiles(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

void FhHtmlPlayerFiles::write()
{
    const QString source = sourcePath();
    QFile in(source);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // readAll gives a QByteArray, which selects the byte overload and its shorter way for
        // ASCII.
        bytes = scriptBytes(in.readAll());
    } else {
        m_writer.addError(FhHtmlTexts::exportText(FhHtmlTexts::cannotRead).arg(source));
    }
    // The page's folder counts only when the HTML page is enabled; otherwise the script goes where
    // the writer's other output path leads.
    const bool htmlPage = m_writer.m_output && m_writer.m_output->html() && m_writer.m_output->html()->enabled();
    const QString name = QLatin1String(FhHtmlTexts::playerFileName);
    const QString target = htmlPage ? m_writer.htmlFilePath(name) : m_writer.outputFilePath(name);

    bool same = false;
    QFile existing(target);
    if (existing.exists() && existing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        same = existing.readAll() == bytes;
        // Closed before the write below, since an open handle can block replacing the file on
        // Windows.
        existing.close();
    }
    m_writer.m_fileRegistry.addFile(target);
    if (same)
        return;
    // A failure to create the folder is not reported here; it shows as a failed write on the next
    // line.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!fhWriteWholeFile(target, bytes))
        m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(target), target));
}
