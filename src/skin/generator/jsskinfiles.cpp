// Files that element emitters hand to the generator: SVG images with their
// PNG renderings, plain or gzip-compressed; written only where they changed.

#include "jsskinfiles.h"

#include "javascriptskin.h"

#include "fhimageencoding.h"
#include "fhsavefile.h"
#include "jsgzip.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinziparchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Registers output files in the generator's `files` under relative names and later writes them
// below the output folder. The two add methods fill that container and touch no disk, so emitters
// must have run before outputFiles() walks it. Trouble while writing ends up in the generator's
// `warnings` and in the returned flag.
void JsSkinFiles::addSvgImage(const QString &name, const QByteArray &data, const QSize &size)
{
    QByteArray svg = gzipDecompress(data);
    const QByteArray png = qimageToPngData(renderSvgImage(svg, size));
    QString pngName = name;
    // The longer suffix goes first: with ".svg" replaced before it, "a.svgz" would become
    // "a.pngz".
    pngName.replace(QLatin1String(".svgz"), QLatin1String(".png"));
    pngName.replace(QLatin1String(".svg"), QLatin1String(".png"));
    addFile(pngName, png);
    if (m_generator.svgToPng)
        return;
    if (m_generator.svgCompress)
        svg = gzipCompress(svg);
    addFile(name, svg);
}

void JsSkinFiles::addFile(const QString &name, const QByteArray &data)
{
    m_generator.files.insert(name, data);
}

QString JsSkinFiles::fileWriteError(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("Skin", "The file \"%1\" could not be written: %2").arg(path, reason);
}

bool JsSkinFiles::outputFiles(QStringList *written)
{
    bool ok = true;
    for (auto it = m_generator.files.constBegin(); it != m_generator.files.constEnd(); ++it) {
        // Names can come from skin files (code element attachments): none
        // may lead outside the output folder.
        const QString path = SkinZipArchive::safeFilePath(m_generator.outputFolder, it.key());
        // An empty path stands for a refused name. The walk goes on, so one bad name does not keep
        // the other files from being written.
        if (path.isEmpty()) {
            m_generator.warnings << SkinFileTexts::unsafeFileName(it.key());
            ok = false;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (written)
            written->append(path);
        QFile existing(path);
        // Different sizes already prove a change and spare the reading; the bytes are compared
        // just for equal sizes. A file that cannot be opened for reading goes on to the write
        // below.
        if (existing.exists() && existing.size() == it.value().size() && existing.open(QIODevice::ReadOnly)) {
            const bool same = existing.readAll() == it.value();
            existing.close();
            if (same)
                continue;
        }
        QString reason;
        if (!fhWriteWholeFile(path, it.value(), &reason)) {
            m_generator.warnings << fileWriteError(path, reason);
            ok = false;
        }
    }
    return ok;
}
