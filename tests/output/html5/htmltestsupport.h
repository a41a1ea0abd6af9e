#pragma once
// Shared set-up of the HTML5 writer tests: an HTML5 output item writing into
// a temporary folder, small generated panoramas loaded through the node
// image backend, and file helpers.

#include "fhhtmlpanorama.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "../fhxmltestsupport.h"

#include <QDirIterator>
#include <QImage>

namespace FhHtmlTest {

using FhXmlTest::find;

// A panorama whose pixels differ everywhere, so faces and tiles are not flat.
inline QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 5) & 255, (x * 7 + y * 13) & 255, (y * 3) & 255));
    return image;
}

inline QString nodeBody(const QString &id, const QString &imagePath = QString(), const QString &extra = QString())
{
    QString body = QStringLiteral("<id>%1</id>").arg(id);
    if (!imagePath.isEmpty())
        body += QStringLiteral("<input><type>auto</type><filename>%1</filename></input>").arg(imagePath);
    return body + extra;
}

struct HtmlRun
{
    QTemporaryDir dir;
    HlvPanoramaProjectSPtr project;
    QDomDocument outputDocument;
    std::unique_ptr<HlvConfigPanoramaOutputHtmlCss> output;
    QVariantMap variables;
    std::unique_ptr<FhHtmlPanorama> writer;
    bool withVariables = true;

    HtmlRun() { FhNodeImageBackend::install(); }

    // The project is read from XML text; outputBody: children of the output
    // item besides "filename" and the page's "html".
    void open(const QString &projectXml, const QString &outputBody = QString())
    {
        project.reset(new HlvPanoramaProject);
        project->loadProjectXml(projectXml, FhProgressSPtr());
        setOutput(outputBody);
    }
    void setOutput(const QString &outputBody)
    {
        QString body = outputBody;
        if (!body.contains(QLatin1String("<html>")))
            body += QStringLiteral("<html><filename>%1/index.html</filename></html>").arg(outputFolder());
        outputDocument.setContent(
            QStringLiteral("<output><filename>%1</filename>%2</output>").arg(outputFile(), body));
        output.reset(new HlvConfigPanoramaOutputHtmlCss(outputDocument.documentElement()));
        newWriter();
    }
    void newWriter()
    {
        writer.reset();
        variables.clear();
        writer.reset(new FhHtmlPanorama(project, output.get(), withVariables ? &variables : nullptr));
    }
    void loadImages()
    {
        FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    }
    int write() { return writer->write(FhProgressSPtr()); }
    // The document as written: the writer keeps finished nodes of a tour as
    // text only. Each call reads it anew; the documents read stay alive.
    QDomElement root()
    {
        written.append(QDomDocument());
        written.last().setContent(writer->xmlText());
        return written.last().documentElement();
    }
    QList<QDomDocument> written;
    QString outputFolder() const { return dir.path() + QStringLiteral("/out"); }
    QString outputFile() const { return outputFolder() + QStringLiteral("/tour.xml"); }
    QString out(const QString &relative) const { return outputFolder() + QLatin1Char('/') + relative; }
    QString makeImage(const QString &name, const QImage &image) const
    {
        const QString path = dir.path() + QStringLiteral("/src/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path);
        return path;
    }
    QString makeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = dir.path() + QStringLiteral("/src/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }
};

// Every file below the folder, relative to it, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

inline QMap<QString, QDateTime> modificationTimes(const QString &folder)
{
    QMap<QString, QDateTime> times;
    for (const QString &file : filesBelow(folder))
        times.insert(file, QFileInfo(folder + QLatin1Char('/') + file).lastModified());
    return times;
}

// Moves the file's modification time to a fixed past moment, so that a
// rewrite shows however fast the test runs.
inline void backdate(const QString &path, const QDateTime &when)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace FhHtmlTest
