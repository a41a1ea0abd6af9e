/*
 * Keeps output templates as XML files in one folder, with the file name as the only record of a
 * template's name. Each call goes to the disk through filePath(), so no list is held that could go
 * stale when files change elsewhere. read() and write() apply the same size rule, so that a
 * template which was saved can be loaded again.
 */
#include "fhoutputtemplatestore.h"

#include "fhinputfile.h"
#include "fhsavefile.h"
#include "fhsystem.h"
#include "fhxmlwriting.h"
#include "fhxmlreading.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Holds the dot as well; filePath() appends it and names() filters by it, so the two must keep
// sharing it.
const QString suffix = QStringLiteral(".fht");

} // namespace

FhOutputTemplateStore::FhOutputTemplateStore(const QDir &folder) : m_folder(folder) {}

// A configured folder is returned as it stands, without a test or an attempt to make it. Only the
// default folder is created.
QDir FhOutputTemplateStore::defaultFolder(const QString &configured)
{
    if (!configured.isEmpty())
        return QDir(configured);
    QDir dir = appDataFolder();
    for (const char *sub : {"FernhollowSoftware", "Halvora7", "OutputTemplates"}) {
        const QString name = QString::fromLatin1(sub);
        if (!dir.exists(name))
            dir.mkpath(name);
        // cd() fails and stays where it was when the folder is missing, so each level is made
        // before it is entered.
        dir.cd(name);
    }
    return dir;
}

QString FhOutputTemplateStore::filePath(const QString &name) const
{
    return m_folder.filePath(name + suffix);
}

bool FhOutputTemplateStore::contains(const QString &name) const
{
    return QFileInfo::exists(filePath(name));
}

QStringList FhOutputTemplateStore::names() const
{
    QStringList names;
    const QFileInfoList entries =
        m_folder.entryInfoList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // completeBaseName() cuts only the last suffix: "web.v2.fht" gives "web.v2", which filePath()
    // turns back into the same file. baseName() would give "web" and lose it.
    for (const QFileInfo &entry : entries)
        names.append(entry.completeBaseName());
    return names;
}

FhOutputTemplateStore::ReadResult FhOutputTemplateStore::read(const QString &name, QDomDocument &document,
                                                              QString *why) const
{
    // A template is a configuration document, with the cap of one.
    QByteArray bytes;
    QString refused;
    if (!FhInputFile::read(filePath(name), FhInputFile::Kind::Project, &bytes, &refused)) {
        if (why)
            *why = refused;
        return ReadResult::NotOpened;
    }
    // From here on *why is left untouched; only a refusal to open the file fills it.
    if (!FhXmlReading::parse(document, QString::fromUtf8(bytes)))
        return ReadResult::NotParsed;
    return ReadResult::Read;
}

bool FhOutputTemplateStore::write(const QString &name, const QDomElement &output, QString *why) const
{
    QDomDocument document;
    // A node belongs to the document that made it, so a deep copy is imported and becomes the root
    // here. The caller's element stays in its own document.
    document.appendChild(document.importNode(output, true));
    const QByteArray bytes = FhXmlWriting::toUtf8(document, 1);
    if (const QString refused = FhInputFile::writeRefusal(bytes.size(), FhInputFile::Kind::Project);
        !refused.isEmpty()) {
        if (why)
            *why = refused;
        return false;
    }
    // Whole or not at all: a template cut short by a full disk would read
    // as a broken one, and the earlier one of the name would be lost.
    return fhWriteWholeFile(filePath(name), bytes);
}

// Also false when there is no template of that name, as QFile::remove() fails on a missing file.
bool FhOutputTemplateStore::remove(const QString &name) const
{
    return QFile::remove(filePath(name));
}
