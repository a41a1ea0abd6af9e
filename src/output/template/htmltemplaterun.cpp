/*
 * Runs a template's output script and carries out what the resulting document asks for. The run
 * loads the template, executes the script, and hands the document to a writer that checks each
 * source and target path before using it. In page mode the writer puts files on disk straight
 * away; in package mode it only collects entries, which are then packed in one go. Writer and run
 * share one result object, in which the first failure sets the code and later ones add only their
 * texts. A refused or failed file does not stop the ones after it.
 */
#include "htmltemplaterun.h"
#include "fhasker.h"
#include "fhexception.h"
#include "fhfileregistry.h"
#include "fhproject.h"
#include "fhsavefile.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "htmltemplatedocument.h"
#include "htmltemplatenames.h"
#include "htmltemplatepackage.h"
#include "fhwritefailure.h"
#include "fhwritejournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace {
// Why the journal refused to let a file change: its old bytes could not be kept.
QString journalFailure()
{
    const FhWriteJournal *journal = FhWriteJournal::active();
    return journal ? journal->failure() : QString();
}

// A path that does not exist has no canonical form and gives an empty string, which isInside
// answers with false.
QString canonicalFolder(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Compares text only, so both paths must already be canonical; an unresolved link or ".." would
// make the answer meaningless.
bool isInside(const QString &canonicalPath, const QString &canonicalRoot)
{
    if (canonicalRoot.isEmpty() || canonicalPath.isEmpty())
        return false;
    if (canonicalPath == canonicalRoot)
        return true;
    // The closing slash keeps siblings apart: with the root "/out", the path "/out2/a.js" does not
    // match "/out/". The root "/" already ends in one and gets no second.
    const QString prefix = canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    return canonicalPath.startsWith(prefix);
}

// Checks and writes the entries of one document.
class EntryWriter
{
public:
    EntryWriter(const HtmlTemplateRunRequest &request, HtmlTemplateRunResult &result)
        : m_request(request), m_result(result)
    {
        m_pageFolder = QFileInfo(request.pageFilePath).absolutePath();
        // An output folder that cannot be made stops every file in it for
        // the file system's reason, said once; it is no name outside it.
        if (!QDir().mkpath(m_pageFolder))
            m_pageFolderRefusal = FhWriteFailure::joined(
                QCoreApplication::translate("HtmlTemplate", "Cannot create the folder '%1'").arg(m_pageFolder),
                FhWriteFailure::reason(m_pageFolder));
        m_canonicalPage = canonicalFolder(m_pageFolder);

        const QStringList roots = QStringList{request.templateRoot, request.templateFolder,
                                              QFileInfo(request.templateFile).absolutePath(), m_pageFolder}
                                  + request.outputFolders;
        // Roots that are empty, do not exist or are no folders are left out here, so source()
        // compares only against real canonical folders.
        for (const QString &root : roots) {
            const QString canonical = canonicalFolder(root);
            if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
                m_sourceRoots.append(canonical);
        }
        // Files the user named in the form (a style sheet, say) may come
        // from anywhere; they are compared as the script's expandFilename
        // would give them.
        if (request.project) {
            // A stored value that does not lead to an existing file is passed over. What is kept
            // is the file itself and not its folder, so naming a style sheet does not open up its
            // neighbours.
            for (auto it = request.storedValues.constBegin(); it != request.storedValues.constEnd(); ++it) {
                const QString text = it.value().toString();
                if (text.isEmpty())
                    continue;
                const QString path =
                    request.project->expandFilename(HtmlTemplateDocument::withoutIncludes(text), true);
                const QFileInfo info(path);
                if (info.isFile())
                    m_userFiles.append(info.canonicalFilePath());
            }
        }
    }

    void fail(int code, const QString &text)
    {
        // The first failure decides the code. A refused file (25) followed by a failed write (26)
        // leaves 25, with both texts in the list.
        if (m_result.code == HtmlTemplateRun::Ok)
            m_result.code = code;
        m_result.errors.append(text);
    }

    // Both Missing and Refused make source() return an empty path; this tells them apart for a
    // caller that treats them differently.
    enum class Source { Ok, Missing, Refused };

    // The absolute, checked source of an entry; empty after an error.
    QString source(const QString &name, Source *state = nullptr)
    {
        // Lets the code below set the state without testing the pointer each time; when the caller
        // passed none, the value is simply dropped.
        Source dummy;
        Source &out = state ? *state : dummy;
        out = Source::Ok;
        const QString absolute =
            QDir::isAbsolutePath(name) ? name : QDir(m_request.templateFolder).absoluteFilePath(name);
        const QFileInfo info(absolute);
        // Links are resolved before the check, so a link inside a template folder is judged by the
        // file it points to.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
            out = Source::Missing;
            fail(HtmlTemplateRun::FileNotWritten, HtmlTemplateNames::sourceNotFound(absolute));
            return QString();
        }
        // One match is enough: either the exact file was named in the form, or one of the source
        // roots contains it.
        bool allowed = m_userFiles.contains(canonical);
        for (const QString &root : std::as_const(m_sourceRoots))
            allowed = allowed || isInside(canonical, root);
        if (!allowed) {
            out = Source::Refused;
            fail(HtmlTemplateRun::FileRefused,
                 QCoreApplication::translate("HtmlTemplate", "The template may not read '%1': it lies outside the template and output folders")
                     .arg(absolute));
            return QString();
        }
        return canonical;
    }

    // The absolute target beside the page, with its folder created; empty
    // after an error.
    QString target(const QString &name)
    {
        // The name is judged as text first, before it is joined to the page folder and the file
        // system is asked.
        if (!HtmlTemplateRun::isSafeRelativeName(name)) {
            fail(HtmlTemplateRun::FileRefused,
                 QCoreApplication::translate("HtmlTemplate", "The template may not write '%1': it lies outside the output folder").arg(name));
            return QString();
        }
        if (!m_pageFolderRefusal.isEmpty()) {
            // Every entry would fail for the same folder, so the text is added for the first one
            // only; the others return empty in silence.
            if (!std::exchange(m_pageFolderSaid, true))
                fail(HtmlTemplateRun::FileNotWritten, m_pageFolderRefusal);
            return QString();
        }
        const QString absolute = QDir::cleanPath(m_pageFolder + QLatin1Char('/') + name);
        const QString folder = QFileInfo(absolute).absolutePath();
        // The nearest existing folder decides, so a linked folder inside the
        // output cannot lead out of it.
        QString existing = folder;
        // Climbs until something exists. For the page folder "/out" and the name "a/b/c.js" with
        // only "/out/a" present, it tries "/out/a/b" and stops at "/out/a". The second condition
        // ends the climb at the file system's root, whose parent is itself.
        while (!QFileInfo(existing).exists() && existing != QFileInfo(existing).absolutePath())
            existing = QFileInfo(existing).absolutePath();
        if (!isInside(canonicalFolder(existing), m_canonicalPage)) {
            fail(HtmlTemplateRun::FileRefused,
                 QCoreApplication::translate("HtmlTemplate", "The template may not write '%1': it lies outside the output folder").arg(name));
            return QString();
        }
        // Folders are made only after the check above; the other way round, mkpath could create
        // them through a link that leads elsewhere.
        if (!QDir().mkpath(folder)) {
            fail(HtmlTemplateRun::FileNotWritten,
                 FhWriteFailure::joined(QCoreApplication::translate("HtmlTemplate", "Cannot create the folder '%1'").arg(folder),
                            FhWriteFailure::reason(folder)));
            return QString();
        }
        // The first check could judge only the part of the path that existed. Now the whole folder
        // resolves, so it is checked itself.
        if (!isInside(canonicalFolder(folder), m_canonicalPage)) {
            fail(HtmlTemplateRun::FileNotWritten, QCoreApplication::translate("HtmlTemplate", "Cannot create the folder '%1'").arg(folder));
            return QString();
        }
        const QFileInfo info(absolute);
        // A real folder of that name cannot be replaced by a file. A link to a folder passes,
        // because writePageMode removes the link itself before it writes.
        if (info.isDir() && !info.isSymLink()) {
            fail(HtmlTemplateRun::FileNotWritten, QCoreApplication::translate("HtmlTemplate", "Cannot write file '%1'").arg(absolute));
            return QString();
        }
        return absolute;
    }

    void registerFile(const QString &path)
    {
        m_result.writtenFiles.append(path);
        // The result lists the file even when there is no registry to tell.
        if (FhFileRegistry *registry = this->registry())
            registry->addFile(path);
    }

    // Writes the page first and then the entries. A page that fails does not end the method, so
    // the remaining files are still tried and each failure is reported for itself.
    void writePageMode(const HtmlTemplateDocument &document)
    {
        QString pageError;
        if (fhWriteWholeText(m_request.pageFilePath, document.pageText(), &pageError)) {
            registerFile(QDir::fromNativeSeparators(QFileInfo(m_request.pageFilePath).absoluteFilePath()));
        } else {
            // If the page folder could not be made, the page's own error is only a consequence;
            // the reason is then taken from the folder instead.
            const QString reason = m_pageFolderRefusal.isEmpty() ? pageError : QString();
            fail(HtmlTemplateRun::PageNotWritable,
                 FhWriteFailure::joined(QCoreApplication::translate("HtmlTemplate", "Cannot write the HTML page '%1'")
                                .arg(m_request.pageFilePath),
                            reason.isEmpty() ? FhWriteFailure::reason(m_pageFolder) : reason));
        }

        for (const HtmlTemplateFile &entry : document.files()) {
            const QString to = target(entry.target);
            if (to.isEmpty())
                continue;
            if (!entry.source.isEmpty()) {
                // The source is checked before anything is removed, so a
                // missing source leaves the old file in place.
                const QString from = source(entry.source);
                if (from.isEmpty())
                    continue;
                // When source and target are one file, removing the target would destroy the
                // source. The copy is skipped, and the file still counts as written.
                if (QFileInfo(to).canonicalFilePath() != from) {
                    // A link is removed as a link; what it points to stays.
                    const bool keptOld = FhWriteJournal::aboutToChange(to);
                    // QFile::copy does not overwrite, so an old file must go first. The link is
                    // tested separately because exists() is false for a link whose target is gone.
                    if (keptOld && (QFileInfo(to).exists() || QFileInfo(to).isSymLink()))
                        QFile::remove(to);
                    // Declared in the condition so that its errorString() can still be read in the
                    // failure branch.
                    if (QFile copy(from); !keptOld || !copy.copy(to)) {
                        fail(HtmlTemplateRun::FileNotWritten,
                             FhWriteFailure::joined(QCoreApplication::translate("HtmlTemplate", "Cannot copy file '%1' to '%2'")
                                                        .arg(from, to),
                                                    keptOld ? copy.errorString() : journalFailure()));
                        continue;
                    }
                }
                registerFile(to);
                continue;
            }
            const bool keptOld = FhWriteJournal::aboutToChange(to);
            // Without this the content could be written through the link into a file outside the
            // page folder.
            if (keptOld && QFileInfo(to).isSymLink())
                QFile::remove(to);
            QString error;
            if (!keptOld || !fhWriteWholeFile(to, entry.content, &error)) {
                fail(HtmlTemplateRun::FileNotWritten,
                     FhWriteFailure::joined(QCoreApplication::translate("HtmlTemplate", "Cannot write file '%1'").arg(to),
                                            keptOld ? error : journalFailure()));
                continue;
            }
            registerFile(to);
        }
    }

    // Only checks and collects; the source files are read later, by HtmlTemplatePackage::write.
    // Names are judged as text alone, since they land in an archive and not on disk.
    void collectPackage(const HtmlTemplateDocument &document)
    {
        m_result.package = true;
        m_result.packageFilePath =
            m_request.packageFilePath.isEmpty() ? m_request.pageFilePath : m_request.packageFilePath;
        const QString pageName = document.zipDocumentName();
        // Without a document name the package simply has no page entry; that is no error.
        if (!pageName.isEmpty()) {
            if (HtmlTemplateRun::isSafeRelativeName(pageName))
                m_result.packageEntries.append({pageName, QString(), document.pageText().toUtf8()});
            else
                fail(HtmlTemplateRun::FileRefused, QCoreApplication::translate("HtmlTemplate", "The package entry '%1' is not a relative name").arg(pageName));
        }
        for (const HtmlTemplateFile &entry : document.files()) {
            if (!HtmlTemplateRun::isSafeRelativeName(entry.target)) {
                fail(HtmlTemplateRun::FileRefused,
                     QCoreApplication::translate("HtmlTemplate", "The package entry '%1' is not a relative name").arg(entry.target));
                continue;
            }
            if (entry.source.isEmpty()) {
                m_result.packageEntries.append({entry.target, QString(), entry.content});
                continue;
            }
            Source state;
            // For a missing source this is empty, so the entry appended below has neither path nor
            // bytes. The packer then writes it with no length and does not report the same file a
            // second time.
            const QString from = source(entry.source, &state);
            // A missing source still gives its (empty) entry; a refused one none.
            if (state != Source::Refused)
                m_result.packageEntries.append({entry.target, from, QByteArray()});
        }
    }

private:
    // A registry given in the request comes before the output item's own. Null means that neither
    // is there, for instance when the output is of another type.
    FhFileRegistry *registry() const
    {
        if (m_request.registry)
            return m_request.registry;
        if (auto *item = qobject_cast<HlvConfigPanoramaOutputItem *>(m_request.output))
            return &item->fileRegistry();
        return nullptr;
    }

    // Both are references, so the writer must not outlive the request and the result it was made
    // with.
    const HtmlTemplateRunRequest &m_request;
    HtmlTemplateRunResult &m_result;
    QString m_pageFolder;
    QString m_pageFolderRefusal;
    bool m_pageFolderSaid = false;
    QString m_canonicalPage;
    QStringList m_sourceRoots;
    QStringList m_userFiles;
};
} // namespace

// Accepts "img/a.png" and "a..b", refuses "../a", "/a", "C:a" and the empty name. Only a whole
// part equal to ".." counts, not two dots within a name. The test uses the text alone and says
// nothing about links.
bool HtmlTemplateRun::isSafeRelativeName(const QString &name)
{
    // A null character is refused because system calls end a path there, so the file used would
    // differ from the name that was checked.
    if (name.isEmpty() || name.contains(QChar(0)) || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('/'))
        || name.startsWith(QLatin1Char('\\')))
        return false;
    // A drive letter makes a name absolute where the package is unpacked.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.contains(drive))
        return false;
    // Backslashes separate parts here on every platform, so "a\..\b" is refused even where the
    // system would take it for one plain file name.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separators);
    return !parts.contains(QStringLiteral(".."));
}

HtmlTemplateRunResult HtmlTemplateRun::run(const HtmlTemplateRunRequest &request)
{
    HtmlTemplateRunResult result;
    if (!request.project) {
        result.code = ProjectGone;
        result.errors.append(QCoreApplication::translate("HtmlTemplate", "The project no longer exists"));
        return result;
    }

    HtmlTemplate record;
    if (loadHtmlTemplate(record, request.templateFile) != 0) {
        result.code = TemplateMissing;
        QString text = QCoreApplication::translate("HtmlTemplate", "Cannot open the HTML template '%1'").arg(request.templateFile);
        // The read error is added only when the file exists; for a missing file the sentence
        // already says enough.
        if (!record.readError.isEmpty() && QFileInfo::exists(request.templateFile))
            text += QStringLiteral(": ") + record.readError;
        result.errors.append(text);
        return result;
    }

    std::unique_ptr<HtmlTemplateDocument> document;
    try {
        // The document is taken over by the unique_ptr. The failed line goes out through a pointer
        // because a script that throws leaves no return value to carry it.
        document.reset(runTemplateOutputScript(record, mergeHtmlTemplateValues(request.variables, request.storedValues),
                                               request.project, request.config, request.output,
                                               request.pageFilePath, request.timeoutMs, &result.failedLine));
    } catch (const FhException &e) {
        // Nothing the script produced is used, and the output has failed.
        FhAsker::warning(HtmlTemplateNames::errorTitle, e.message());
        result.code = ScriptFailed;
        result.errors.append(e.message());
        return result;
    }
    result.messages = document->alerts();

    // The writer stores its failures directly in result, so result.code may already be set when
    // the package is written below.
    EntryWriter writer(request, result);
    if (!document->zipOutput()) {
        writer.writePageMode(*document);
        return result;
    }
    writer.collectPackage(*document);
    // Missing sources were reported while collecting; the package gets
    // their entries empty.
    QStringList packageErrors;
    const HtmlTemplatePackage::Result written =
        HtmlTemplatePackage::write(result.packageFilePath, result.packageEntries, request.progress, &packageErrors);
    result.errors.append(packageErrors);
    // A code set while collecting stays: after a refused entry (25), even a cancelled package
    // reports 25. The texts from the packer are in the list in either case.
    if (result.code == Ok && written != HtmlTemplatePackage::Ok)
        result.code = written == HtmlTemplatePackage::Canceled ? Canceled : PackageNotWritten;
    else if (result.code == Ok && !packageErrors.isEmpty())
        result.code = FileNotWritten;
    return result;
}
