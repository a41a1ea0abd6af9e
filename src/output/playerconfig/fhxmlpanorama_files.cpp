// File copies of the player configuration writer: every file the document
// refers to is copied into the output folder, unchanged copies are kept.
#include "fhxmlpanorama.h"

#include "fhinputfile.h"
#include "fhoutputrecord.h"
#include "fhsavefile.h"
#include "fhstoredname.h"
#include "fhwritejournal.h"
#include "fhxmltexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 copyBlockSize = 65536;
}

bool FhXmlPanorama::isInsideOutputFolder(const QString &targetPath) const
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_output)
        return true;
    const QDir folder = QFileInfo(project->expandFilename(m_output->filename(), true)).absoluteDir();
    const QString relative = QDir::cleanPath(folder.relativeFilePath(QDir::cleanPath(targetPath)));
    return !relative.isEmpty() && relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../"))
        && !QDir::isAbsolutePath(relative);
}

QString FhXmlPanorama::ownOutputName(const QString &folder, const QString &source, const QString &wanted)
{
    QString prefix = folder;
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    // A relative name that climbs out of its folder is kept, for the copy to
    // refuse and name.
    const QString stored = FhStoredName::of(wanted);
    const QString clean = QDir::cleanPath(stored);
    if (!stored.isEmpty() && QDir::isRelativePath(stored)
        && (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))))
        return prefix + wanted;
    QString name = QFileInfo(clean).fileName();
    if (stored.isEmpty() || name.isEmpty() || name == QLatin1String("."))
        name = QFileInfo(FhStoredName::of(source)).fileName();
    const QString file = QFileInfo(source).absoluteFilePath();
    const QFileInfo parts(name);
    QString target = prefix + name;
    // Case-blind, as file systems that fold case would take two names for one.
    for (int n = 1;; ++n) {
        const auto taken = m_ownNames.constFind(target.toLower());
        if (taken == m_ownNames.constEnd() || *taken == file)
            break;
        target = prefix + parts.completeBaseName() + QLatin1Char('-') + QString::number(n)
                 + (parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix());
    }
    m_ownNames.insert(target.toLower(), file);
    return target;
}

QString FhXmlPanorama::copyOutputFile(const QString &source, const QString &targetName, bool registerFile)
{
    if (source.contains(QLatin1String("://")))
        return source;
    // Names come from project and skin data (URL-safe names among them): a
    // name that climbs out of the output folder must not write anywhere else.
    const QString target = outputFilePath(targetName);
    if (!isInsideOutputFolder(target)) {
        addError(FhXmlTexts::exportText(FhXmlTexts::nameOutsideOutput).arg(targetName));
        return target;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QString::compare(QFileInfo(source).absoluteFilePath(), target, Qt::CaseInsensitive) == 0)
        return target;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        addError(FhXmlTexts::exportText(FhXmlTexts::sourceNotFound).arg(source));
        return target;
    }
    // A pipe would hold the copy for good and a device never end it.
    if (const QString refused = FhInputFile::refusal(source, FhInputFile::Kind::Media); !refused.isEmpty()) {
        addError(FhInputFile::sentence(source, refused));
        return target;
    }
    if (registerFile)
        m_fileRegistry.addFile(target);
    const QFileInfo targetInfo(target);
    // By content, not by time: a source replaced by an older file of the
    // same size is copied again.
    if (targetInfo.exists() && FhOutputRecord::isSameContent(target, source))
        return target;
    const QString failure = FhXmlTexts::exportText(FhXmlTexts::cannotCopy).arg(source, target);
    if (!FhWriteJournal::aboutToChange(target)) {
        addError(failure);
        return target;
    }
    QFile::remove(target);

    // Streamed, for media of any size, and committed through the one save road.
    QFile in(source);
    FhSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        addError(failure);
        return target;
    }
    qint64 copied = 0;
    bool shortWrite = false;
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(copyBlockSize);
        if (block.isEmpty())
            break;
        const qint64 written = out.write(block);
        if (written > 0)
            copied += written;
        if (written != block.size()) {
            shortWrite = true;
            break;
        }
    }
    const bool whole = !shortWrite && copied == sourceInfo.size();
    if (!whole)
        out.cancelWriting();
    if (!out.commit() || !whole) {
        addError(failure);
        // A partial copy must not be taken for an up-to-date one next time.
        QFile::remove(target);
    }
    return target;
}

bool FhXmlPanorama::copyOutputFolder(const QString &sourceFolder, const QString &targetFolder, bool registerFile)
{
    const QDir source(sourceFolder);
    if (!source.exists())
        return false;
    const int errorsBefore = int(m_errors.size());
    QDir().mkpath(outputFilePath(targetFolder));
    const QString sep = QStringLiteral("/");
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        const QString target = copyOutputFile(source.filePath(name), targetFolder + sep + name, registerFile);
        m_fileRegistry.addFile(target);
    }
    bool ok = true;
    for (const QString &sub : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        ok = copyOutputFolder(source.filePath(sub), targetFolder + sep + sub, registerFile) && ok;
    // A failed copy is a failed folder copy, not only a line in the list.
    return ok && int(m_errors.size()) == errorsBefore;
}
