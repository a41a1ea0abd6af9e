#pragma once
// HtmlTemplateDocument: the object behind the global "document" of a
// template's output script. The script writes the page text into it, lists
// the extra files the page needs (copied, created from text, or a rendered
// preview image) and may ask for one ZIP package instead of a page. The
// document writes nothing itself: the page writer (htmltemplaterun.h) checks
// and writes what it holds. Holds the project weakly; the caller owns it.

#include "fhprogress.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>
#include <functional>
#include <future>

class FhProject;

struct HtmlTemplateFile
{
    QString source;     // file to copy; empty when content is used
    QString target;     // name beside the page (may hold folders), or the package entry
    QByteArray content; // bytes of a created file or preview image
    bool process = false;
};

class HtmlTemplateDocument : public QObject
{
    Q_OBJECT
public:
    HtmlTemplateDocument(QSharedPointer<FhProject> project, const QString &outputFilePath);
    ~HtmlTemplateDocument() override;

    Q_INVOKABLE void write(QString val);
    Q_INVOKABLE void writeln(QString val);
    Q_INVOKABLE void writeEncoded(QString val, bool onlyUC = false);
    Q_INVOKABLE void writelnEncoded(QString val, bool onlyUC = false);
    Q_INVOKABLE QString encode(QString s, bool onlyUC = false);
    Q_INVOKABLE QString encodeUrl(QString s);
    Q_INVOKABLE QString encodeUrlUtf8(QString s);
    Q_INVOKABLE void addfile(QString src, QString dst = QString(), bool process = false);
    Q_INVOKABLE void createfile(QString dst, QString content);
    Q_INVOKABLE void createutf8file(QString dst, QString content);
    Q_INVOKABLE void removefile(QString fn);
    Q_INVOKABLE void addPreviewImage(QString dst, int w, int h, int q = aheadQuality);
    Q_INVOKABLE void zipoutput(QString documentName);
    Q_INVOKABLE void alert(QString text);
    Q_INVOKABLE QString expandFilename(QString fn);
    Q_INVOKABLE QString expandVariables(QString fn);
    Q_INVOKABLE QString relativeFilename(QString fn);
    Q_INVOKABLE QString expandOutputFilename(QString fn);
    Q_INVOKABLE QString relativeOutputFilename(QString fn);
    Q_INVOKABLE QString removeTags(QString s);

    // Replaces the entry with the same target in place, else appends.
    void addFileEntry(const HtmlTemplateFile &file);

    const QList<HtmlTemplateFile> &files() const { return m_files; }
    QString pageText() const { return m_pageText; }
    bool zipOutput() const { return m_zipOutput; }
    QString zipDocumentName() const { return m_zipDocumentName; }
    QString outputFilePath() const { return m_outputFilePath; }
    // Preview image sizes refused outside a script run, oldest first.
    QStringList errors() const { return m_errors; }
    // The most bytes a preview image's pixels may take (four per pixel).
    static qint64 previewImageByteLimit();
    // Loads the image plugin that writes `format` on a pool thread, before
    // addPreviewImage needs it.
    static void prepareImageWriter(const QByteArray &format);
    static QString previewImageTooLargeText(int w, int h, qint64 limit);
    // A picture drawn ahead, with its bytes in the format and quality the
    // built-in pages save it in (JPEG at the default quality), encoded on
    // the drawing's thread.
    struct Drawn
    {
        QImage image;
        QByteArray encoded;
    };
    // A project's preview being drawn on a thread of its own while the build
    // goes on (the configuration, the template's start): of which project
    // and size, and the picture to come. Its owner waits for the drawing when
    // it lets it go.
    struct PreviewAhead
    {
        const FhProject *project = nullptr;
        int width = 0;
        int height = 0;
        std::future<Drawn> image;
    };
    // The format the built-in pages name their preview in, and
    // addPreviewImage's default quality.
    static constexpr char aheadFormat[] = "JPG";
    static constexpr int aheadQuality = 90;
    // remapThreads: the threads its remap runs on (0: every core).
    static PreviewAhead drawPreviewAhead(const QSharedPointer<FhProject> &project, int w, int h,
                                         int remapThreads = 0);
    // addPreviewImage of that project and size takes the picture instead of
    // drawing it again, until dropPreviewAhead. One at a time: an earlier one
    // is dropped.
    static void offerPreviewAhead(PreviewAhead ahead);
    // Waits for a preview offered and nobody took, and lets it go.
    static void dropPreviewAhead();
    // Texts the script showed with alert(), oldest first.
    QStringList alerts() const { return m_alerts; }
    // Replaces the road of alert(); the default asks FhAsker for an
    // information box titled "HTML".
    void setAlertHandler(std::function<void(const QString &)> handler) { m_alertHandler = std::move(handler); }

    // A text with every include directive ("<!-- @file -->") taken out: the
    // project would read those files, and a template must not read files
    // through the back door of placeholder expansion.
    static QString withoutIncludes(const QString &text);

private:
    QString outputFolder() const;

    QWeakPointer<FhProject> m_project;
    QList<HtmlTemplateFile> m_files;
    QString m_pageText;
    bool m_zipOutput = false;
    QString m_zipDocumentName;
    QString m_outputFilePath;
    FhProgressSPtr m_progress; // handed to the preview renderer; always empty
    QStringList m_alerts;
    QStringList m_errors;
    std::function<void(const QString &)> m_alertHandler;
};
