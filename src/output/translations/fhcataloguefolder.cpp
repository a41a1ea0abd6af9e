/*
 * Reads the translation files of one folder and holds them to a common size limit. The name lists
 * come from the directory, and read() then takes one name at a time, adding the size of what it
 * delivers to m_read. Refusals and notices gather as sentences over the object's life, so they are
 * complete only after the last read.
 */
#include "fhcataloguefolder.h"

#include "fhinputfile.h"
#include "fhpofile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace {

QString folderTr(const char *text)
{
    return QCoreApplication::translate("FhCatalogueFolder", text);
}

QString folderSizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

static_assert(3 * FhInputFile::LargestCatalogueTexts * FhInputFile::LargestCatalogueText <= qint64(512) << 20,
              "the largest template and a catalogue of it fit one folder");

FhCatalogueFolder::FhCatalogueFolder(const QString &folder)
    : m_dir(folder)
{
}

qint64 FhCatalogueFolder::totalCap()
{
    return 2 * FhInputFile::sizeCap(FhInputFile::Kind::Catalogue);
}

QStringList FhCatalogueFolder::templates() const
{
    return m_dir.entryList({QStringLiteral("*.pot")}, QDir::Files | QDir::System, QDir::Unsorted);
}

QStringList FhCatalogueFolder::catalogues() const
{
    return m_dir.entryList({QStringLiteral("*.po")}, QDir::Files | QDir::System, QDir::Unsorted);
}

bool FhCatalogueFolder::read(const QString &name, QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    const qint64 cap = totalCap();
    const QFileInfo info(path);
    // A size is charged only once its read has succeeded, so a refused file leaves room for a
    // smaller one: with a cap of 100 and 70 read, 40 is refused (110) but 30 still passes (100).
    const auto pastTotal = [&](qint64 size) {
        if (m_read + size <= cap)
            return false;
        m_refusals.append(FhInputFile::sentence(
            path, folderTr("with it the translation files of its folder would be %1, more than the %2 they may be together")
                      .arg(folderSizeText(m_read + size), folderSizeText(cap))));
        return true;
    };
    // Judged by the size the file says before any of it is read, and by
    // what was read should it have grown meanwhile.
    if (info.isFile() && pastTotal(info.size()))
        return false;
    QString why;
    if (!FhInputFile::read(path, FhInputFile::Kind::Catalogue, &bytes, &why)) {
        // A missing file returns false without a sentence; only one that exists is reported.
        if (info.exists())
            m_refusals.append(FhInputFile::sentence(path, why));
        return false;
    }
    if (pastTotal(bytes.size())) {
        // The caller is left no bytes of a refused file.
        bytes.clear();
        return false;
    }
    m_read += bytes.size();
    if (const qsizetype line = FhPo::firstLineNotUtf8(bytes); line > 0)
        m_notices.append(folderTr("The translation file '%1' is not UTF-8 on line %2: what cannot be read there shows as "
                            "\uFFFD")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(line));
    return true;
}
