#pragma once
// JsSkinFiles: the files a generator's emitters register (pictures, SVG
// images with their PNG renderings, code attachments) in its `files`, and
// their writing below the output folder through the save road.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class JavaScriptSkin;

class JsSkinFiles
{
public:
    explicit JsSkinFiles(JavaScriptSkin &generator)
        : m_generator(generator)
    {
    }

    // Stores an output file by relative name; a later call replaces it.
    void addFile(const QString &name, const QByteArray &data);
    // Registers the PNG rendering of an SVG image (".svg"/".svgz" named
    // ".png") and, unless svgToPng, the SVG bytes under `name`, gzipped
    // when svgCompress is on.
    void addSvgImage(const QString &name, const QByteArray &data, const QSize &size);
    // Writes the registered files below `outputFolder`, leaving identical
    // files untouched; every path goes to `written`, written or not. A name
    // that would lead outside the folder is skipped and a file that cannot
    // be written is reported, both in `warnings`; false after any of them.
    bool outputFiles(QStringList *written);
    // The text reported for a file that could not be written.
    static QString fileWriteError(const QString &path, const QString &reason);

private:
    JavaScriptSkin &m_generator;
};
