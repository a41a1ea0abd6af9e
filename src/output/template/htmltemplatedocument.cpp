#include "htmltemplatedocument.h"

#include "fhparallel.h"
#include "fhrunfailure.h"
#include "fhthreadstart.h"

#include "hlvpanorama.h"
#include "fhasker.h"
#include "fhproject.h"
#include "fhtext.h"
#include "htmltemplatenames.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJSEngine>
#include <QRegularExpression>
#include <QUrl>

#include <mutex>

HtmlTemplateDocument::HtmlTemplateDocument(QSharedPointer<FhProject> project, const QString &outputFilePath)
    : m_project(project), m_outputFilePath(outputFilePath)
{
}

HtmlTemplateDocument::~HtmlTemplateDocument() = default;

void HtmlTemplateDocument::write(QString val)
{
    m_pageText += val;
}

void HtmlTemplateDocument::writeln(QString val)
{
    m_pageText += val;
    m_pageText += QLatin1Char('\n');
}

void HtmlTemplateDocument::writeEncoded(QString val, bool onlyUC)
{
    write(encode(val, onlyUC));
}

void HtmlTemplateDocument::writelnEncoded(QString val, bool onlyUC)
{
    writeln(encode(val, onlyUC));
}

QString HtmlTemplateDocument::encode(QString s, bool onlyUC)
{
    return escapeXml(s, onlyUC);
}

QString HtmlTemplateDocument::encodeUrl(QString s)
{
    static const QString reserved = QStringLiteral(" #$%&'+,:;<=>?@[\\]^`{|}~");
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString out;
    out.reserve(s.size() * 2);
    for (const QChar ch : std::as_const(s)) {
        const int latin1 = ch.unicode() > 0xff ? 0 : ch.unicode();
        if (latin1 >= 128 || (latin1 > 0 && reserved.contains(ch)))
            out += QLatin1Char('%') + QStringLiteral("%1").arg(latin1, 2, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

QString HtmlTemplateDocument::encodeUrlUtf8(QString s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s, QByteArrayLiteral("/")));
}

void HtmlTemplateDocument::addFileEntry(const HtmlTemplateFile &file)
{
    for (HtmlTemplateFile &entry : m_files) {
        if (entry.target == file.target) {
            entry = file;
            return;
        }
    }
    m_files.append(file);
}

void HtmlTemplateDocument::addfile(QString src, QString dst, bool process)
{
    if (dst.isEmpty())
        dst = QFileInfo(QString(src).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    addFileEntry({src, dst, QByteArray(), process});
}

void HtmlTemplateDocument::createfile(QString dst, QString content)
{
    addFileEntry({QString(), dst, content.toLocal8Bit(), false});
}

void HtmlTemplateDocument::createutf8file(QString dst, QString content)
{
    addFileEntry({QString(), dst, content.toUtf8(), false});
}

void HtmlTemplateDocument::removefile(QString fn)
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).target == fn) {
            m_files.removeAt(i);
            return;
        }
    }
}

namespace {

// The picture in a format and quality, as the page's file holds it; empty
// when it cannot be saved so.
QByteArray encodedPreview(const QImage &image, const QByteArray &format, int quality)
{
    QByteArray bytes;
    if (!image.isNull() && !format.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format.constData(), quality))
            bytes.clear();
    }
    return bytes;
}

// The preview offered to the page.
struct Offered
{
    std::mutex mutex;
    HtmlTemplateDocument::PreviewAhead ahead;
};

Offered &offered()
{
    static Offered offer;
    return offer;
}

// The picture drawn ahead of this project and size, if there is one.
bool takePreviewAhead(const FhProject *project, int w, int h, HtmlTemplateDocument::Drawn *image)
{
    HtmlTemplateDocument::PreviewAhead taken;
    {
        Offered &offer = offered();
        const std::lock_guard<std::mutex> lock(offer.mutex);
        const HtmlTemplateDocument::PreviewAhead &ahead = offer.ahead;
        if (!ahead.image.valid() || ahead.project != project || ahead.width != w || ahead.height != h)
            return false;
        taken = std::move(offer.ahead);
        offer.ahead = {};
    }
    *image = taken.image.get();
    return true;
}

} // namespace

HtmlTemplateDocument::PreviewAhead HtmlTemplateDocument::drawPreviewAhead(const QSharedPointer<FhProject> &project,
                                                                         int w, int h, int remapThreads)
{
    PreviewAhead ahead;
    if (!project || w <= 0 || h <= 0 || qint64(w) * qint64(h) * 4 > previewImageByteLimit())
        return ahead;
    ahead.project = project.data();
    ahead.width = w;
    ahead.height = h;
    // The drawing does not keep the project: its owner waits for it before
    // letting the project go. The run's progress sink stays with the run's
    // thread.
    const QWeakPointer<FhProject> weak = project;
    const auto draw = [weak, w, h, remapThreads] {
        const HlvPanorama::RemapWidth width(remapThreads);
        const QSharedPointer<FhProject> strong = weak.toStrongRef();
        Drawn drawn;
        drawn.image = strong ? strong->previewImage(w, h) : QImage();
        // The page waits for these bytes after its script; here they are
        // encoded while it runs.
        drawn.encoded = encodedPreview(drawn.image, aheadFormat, aheadQuality);
        return drawn;
    };
    try {
        ahead.image = std::async(std::launch::async, draw);
    } catch (const std::system_error &e) {
        // No thread for it: drawn when the page asks for it.
        FhThreadStart::refused(e.code().value());
        ahead.image = std::async(std::launch::deferred, draw);
    }
    return ahead;
}

void HtmlTemplateDocument::offerPreviewAhead(PreviewAhead ahead)
{
    dropPreviewAhead();
    Offered &offer = offered();
    const std::lock_guard<std::mutex> lock(offer.mutex);
    offer.ahead = std::move(ahead);
}

void HtmlTemplateDocument::dropPreviewAhead()
{
    PreviewAhead dropped;
    {
        Offered &offer = offered();
        const std::lock_guard<std::mutex> lock(offer.mutex);
        dropped = std::move(offer.ahead);
        offer.ahead = {};
    }
    // (The future of the drawing waits for it as it goes.)
}

void HtmlTemplateDocument::addPreviewImage(QString dst, int w, int h, int q)
{
    const QSharedPointer<FhProject> project = m_project.toStrongRef();
    if (!project)
        return;
    // A template from elsewhere may ask for any size: the picture must fit
    // the budget every decoded image has, or the script stops with an error.
    const qint64 limit = previewImageByteLimit();
    if (w > 0 && h > 0 && qint64(w) * qint64(h) * 4 > limit) {
        const QString text = previewImageTooLargeText(w, h, limit);
        if (QJSEngine *engine = qjsEngine(this))
            engine->throwError(QJSValue::RangeError, text);
        else
            m_errors.append(text);
        return;
    }
    Drawn drawn;
    const bool ahead = takePreviewAhead(project.data(), w, h, &drawn);
    if (!ahead)
        drawn.image = project->previewImage(w, h, m_progress);
    // A picture the system gave no memory for is no preview of the tour.
    if (w > 0 && h > 0 && drawn.image.isNull()) {
        FhRunFailure::noteMemoryRefused();
        const QString text = FhRunFailure::notEnoughMemory();
        if (QJSEngine *engine = qjsEngine(this))
            engine->throwError(QJSValue::GenericError, text);
        else
            m_errors.append(text);
        return;
    }
    const QByteArray format = QFileInfo(dst).suffix().toUpper().toLatin1();
    const bool encoded = ahead && format == aheadFormat && q == aheadQuality;
    addFileEntry({QString(), dst, encoded ? drawn.encoded : encodedPreview(drawn.image, format, q), false});
}

void HtmlTemplateDocument::prepareImageWriter(const QByteArray &format)
{
    // Qt finds the writer of a format saved to memory by loading the image
    // plugins one by one until one takes it; a pool thread does that while
    // the preview's picture is read instead of the page's script after it.
    FhParallel::runLater([format] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).canWrite();
    });
}

qint64 HtmlTemplateDocument::previewImageByteLimit()
{
    // The reader's allocation limit in megabytes; Qt's default when unset.
    const int megabytes = QImageReader::allocationLimit() > 0 ? QImageReader::allocationLimit() : 256;
    return qint64(megabytes) << 20;
}

QString HtmlTemplateDocument::previewImageTooLargeText(int w, int h, qint64 limit)
{
    return QCoreApplication::translate("HtmlTemplate", "The preview image of %1 x %2 pixels asked for by the template is too large: "
                                                       "at most %3 megapixels fit the image budget")
        .arg(w)
        .arg(h)
        .arg(limit / 4 / 1000000);
}

void HtmlTemplateDocument::zipoutput(QString documentName)
{
    m_zipOutput = true;
    m_zipDocumentName = documentName;
}

void HtmlTemplateDocument::alert(QString text)
{
    m_alerts.append(text);
    if (m_alertHandler)
        m_alertHandler(text);
    else
        FhAsker::information(HtmlTemplateNames::alertTitle, text);
}

QString HtmlTemplateDocument::withoutIncludes(const QString &text)
{
    static const QRegularExpression include(QStringLiteral("<!-- @(.*?) -->"));
    QString out = text;
    // Taking one out may join the pieces around it into a new one.
    while (out.contains(include))
        out.remove(include);
    return out;
}

QString HtmlTemplateDocument::expandFilename(QString fn)
{
    const QSharedPointer<FhProject> project = m_project.toStrongRef();
    if (!project)
        return fn;
    return QDir::fromNativeSeparators(project->expandFilename(withoutIncludes(fn), true));
}

QString HtmlTemplateDocument::expandVariables(QString fn)
{
    const QSharedPointer<FhProject> project = m_project.toStrongRef();
    if (!project)
        return fn;
    return project->expandVariables(withoutIncludes(fn));
}

QString HtmlTemplateDocument::relativeFilename(QString fn)
{
    const QSharedPointer<FhProject> project = m_project.toStrongRef();
    if (!project)
        return fn;
    return QDir::fromNativeSeparators(project->relativeFilename(fn));
}

QString HtmlTemplateDocument::outputFolder() const
{
    return QFileInfo(m_outputFilePath).absolutePath();
}

QString HtmlTemplateDocument::expandOutputFilename(QString fn)
{
    if (QDir::isAbsolutePath(fn))
        return QDir::fromNativeSeparators(fn);
    return QDir::fromNativeSeparators(QDir(outputFolder()).absoluteFilePath(fn));
}

QString HtmlTemplateDocument::relativeOutputFilename(QString fn)
{
    return QDir::fromNativeSeparators(QDir(outputFolder()).relativeFilePath(fn));
}

QString HtmlTemplateDocument::removeTags(QString s)
{
    return stripTags(s);
}
