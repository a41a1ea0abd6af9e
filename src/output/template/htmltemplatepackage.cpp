/*
 * Turns a list of named entries, each given as bytes or as a file to read, into one deflated
 * archive. A single loop opens, fills and closes the entries in turn, and the two flags it leaves
 * behind decide whether the part file is dropped or takes the place of the target. Problems go to
 * the caller's error list, if there is one, and the returned value tells only how the run ended.
 */
#include "htmltemplatepackage.h"
#include "fhinputfile.h"
#include "fhwritejournal.h"
#include "htmltemplatenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

HtmlTemplatePackage::Result HtmlTemplatePackage::write(const QString &path,
                                                       const QList<HtmlTemplatePackageEntry> &entries,
                                                       FhProgressSPtr progress, QStringList *errors)
{
    auto note = [errors](const QString &text) {
        if (errors)
            errors->append(text);
    };
    if (progress) {
        progress->setLabel(QCoreApplication::translate("HtmlTemplate", "Creating package"));
        progress->setMaximum(int(entries.size()));
        progress->setValue(0);
    }

    const QString partPath = path + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(partPath);
    QuaZip zip(partPath);
    // Entry names carry the nodes' and files' own letters: marked as UTF-8,
    // an unpacker does not read them as the old DOS code page.
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate)) {
        note(HtmlTemplateNames::packageNotWritten(path));
        return WriteFailed;
    }

    bool failed = false;
    bool canceled = false;
    for (const HtmlTemplatePackageEntry &entry : entries) {
        if (progress && progress->isCanceled()) {
            canceled = true;
            break;
        }
        QByteArray data = entry.data;
        if (!entry.sourcePath.isEmpty()) {
            QString why;
            // An unreadable source does not stop the run: the entry keeps its own bytes and the
            // result can still be Ok, so a caller has to look at errors as well.
            if (!FhInputFile::read(entry.sourcePath, FhInputFile::Kind::Package, &data, &why)) {
                note(QFileInfo::exists(entry.sourcePath) ? FhInputFile::sentence(entry.sourcePath, why)
                                                         : HtmlTemplateNames::sourceNotFound(entry.sourcePath));
                data = entry.data;
            }
        }
        QuaZipNewInfo info(entry.name);
        // Readable by everyone who unpacks it, as a copied file would be.
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
            || file.write(data) != data.size()) {
            failed = true;
            break;
        }
        file.close();
        // Closing an entry flushes its last compressed bytes, so an error such as a full disk may
        // show only here.
        if (file.getZipError() != ZIP_OK) {
            failed = true;
            break;
        }
        if (progress)
            progress->setValue(progress->value() + 1);
    }
    zip.close();
    // Closing the archive writes its central directory, without which it cannot be opened; its
    // error therefore counts like that of an entry.
    failed = failed || zip.getZipError() != ZIP_OK;

    if (canceled || failed) {
        QFile::remove(partPath);
        if (failed)
            note(HtmlTemplateNames::packageNotWritten(path));
        return canceled ? Canceled : WriteFailed;
    }
    // The order matters: the journal must agree before the old package is touched, and
    // QFile::rename does not overwrite, so the old file has to go first.
    if (!FhWriteJournal::aboutToChange(path) || (QFileInfo::exists(path) && !QFile::remove(path)) || !QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        note(HtmlTemplateNames::packageNotWritten(path));
        return WriteFailed;
    }
    return Ok;
}
