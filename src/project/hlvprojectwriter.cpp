#include "hlvprojectwriter.h"

#include "fhasker.h"
#include "fhbuildinfo.h"
#include "fhinputfile.h"
#include "fhrunfailure.h"
#include "fhsavefile.h"
#include "fhxmlwriting.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "hlvprojectdiskrecord.h"
#include "hlvstorednames.h"

#include <QDir>
#include <QDomDocument>

#include <cerrno>
#include <cstring>

void HlvProjectWriter::stamp(QDomDocument &document)
{
    QDomElement root = document.documentElement();
    root.setAttribute(QString::fromLatin1(HlvProjectFile::revisionAttribute),
                      QString::fromLatin1(FhBuildInfo::buildRevision));
    root.setAttribute(QString::fromLatin1(HlvProjectFile::versionAttribute), QCoreApplication::applicationVersion());
}

QString HlvProjectWriter::changedOnDiskText(const QString &fileName)
{
    return tr("The project file '%1' was changed on disk since this window read it (another window or program "
              "saved it).\nDo you want to overwrite it with the project shown here?")
        .arg(QDir::toNativeSeparators(fileName));
}

HlvProjectWriter::HlvProjectWriter(HlvPanoramaProject &project, HlvProjectDiskRecord &disk)
    : m_project(project)
    , m_disk(disk)
{
}

QString HlvProjectWriter::projectToString()
{
    m_project.writeElementsToConfig();
    stamp(m_project.document());
    emit m_project.beforeSave();
    return FhXmlWriting::toString(m_project.document(), 2);
}

HlvProjectSnapshot HlvProjectWriter::snapshot()
{
    HlvProjectSnapshot taken;
    taken.m_text = projectToString();
    taken.m_fileName = m_project.fileName();
    return taken;
}

int HlvProjectWriter::restoreSnapshot(const HlvProjectSnapshot &snapshot, FhProgressSPtr progress)
{
    const int result = m_project.loadProjectXml(snapshot.m_text, progress);
    if (result != 0 || snapshot.m_fileName == m_project.fileName())
        return result;
    const QString now = m_project.fileName();
    HlvStoredNames(m_project).rebaseAll(snapshot.m_fileName, now);
    m_project.FhProject::setFileName(now);
    return 0;
}

int HlvProjectWriter::writeCopy(const QString &fileName, const std::function<void(HlvPanoramaProject &)> &change)
{
    const HlvPanoramaProjectSPtr copy(new HlvPanoramaProject);
    QObject::connect(copy.get(), &HlvPanoramaProject::showErrorMessage, &m_project,
                     &HlvPanoramaProject::showErrorMessage);
    // The copy is only written: its pictures are never needed.
    copy->setImageLoadingSuspended(true);
    copy->setFileName(fileName);
    if (const int result = copy->restoreSnapshot(snapshot(), FhProgressSPtr()); result != 0)
        return result;
    if (change)
        change(*copy);
    return copy->writeProjectFile(fileName);
}

QString HlvProjectWriter::writeDocument(const QString &fileName)
{
    // Written beside the target and renamed over it only when complete, so a
    // crash or a full disk leaves the previous file as it was.
    FhSaveFile file(fileName);
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly);
    // The system's reason a file cannot be made ("File name too long"),
    // also where the temporary file beside it was what failed.
    const int openError = errno;
    QString refused = ok ? QString() : file.errorString();
    if (!ok && (refused.isEmpty() || refused == QLatin1String("Unknown error")) && openError != 0)
        refused = QString::fromLocal8Bit(std::strerror(openError));
    m_disk.setLastWriteChanges(QString());
    FhXmlWriting::Report report;
    if (ok)
        ok = FhXmlWriting::write(&file, m_project.document(), 2, &report);
    // A project its reader would refuse does not replace the one on disk,
    // and the user learns why.
    if (const QString why = ok ? FhInputFile::writeRefusal(file.pos(), FhInputFile::Kind::Project) : QString();
        !why.isEmpty()) {
        file.cancelWriting();
        return tr("The project '%1' is not written: %2.").arg(fileName, why);
    }
    if (ok)
        ok = file.commit();
    // A name the file cannot be given fails as the copy is renamed onto it.
    if (!ok && refused.isEmpty() && file.error() == QFileDevice::RenameError
        && file.errorString() != QLatin1String("Unknown error"))
        refused = file.errorString();
    if (!ok)
        return refused.isEmpty() ? tr("Error creating file '%1'!").arg(fileName)
                                 : tr("Error creating file '%1'!").arg(fileName) + QLatin1Char('\n') + refused;
    m_disk.setLastWriteChanges(FhXmlWriting::replacedText(report.replaced, fileName));
    return QString();
}

int HlvProjectWriter::writeProjectFile(const QString &fileName)
{
    // Whatever is thrown on the way (a writer, the text of the document)
    // fails the save as a full disk does: the previous file stays.
    try {
        m_project.writeElementsToConfig();
        stamp(m_project.document());
        emit m_project.beforeSave();
        if (const QString failed = writeDocument(fileName); !failed.isEmpty()) {
            emit m_project.showErrorMessage(failed, false);
            return -1;
        }
        return 0;
    } catch (...) {
        emit m_project.showErrorMessage(
            FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Write, fileName), false);
        return -1;
    }
}

int HlvProjectWriter::save(const QString &newFileName)
{
    HlvPanoramaProject &project = m_project;
    project.writeElementsToConfig();
    const QString oldName = project.fileName();
    // A file changed since this project read it is overwritten only when the
    // user says so; nobody there to answer keeps the other version.
    const QString target = newFileName.isEmpty() ? oldName : newFileName;
    if (m_disk.changed(target)) {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = tr("Save Project");
        request.text = changedOnDiskText(target);
        request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
        request.labels = {{FhAsker::Save, tr("Overwrite")}};
        request.defaultButton = FhAsker::Cancel;
        if (FhAsker::ask(request) != FhAsker::Save)
            return -1;
    }
    HlvStoredNames::UndoLog undo;
    HlvStoredNames(project).rebaseAll(oldName, newFileName.isEmpty() ? oldName : newFileName, &undo);

    if (!newFileName.isEmpty())
        project.setFileName(newFileName);
    if (project.fileName() != oldName)
        emit project.basePathChanged();

    if (writeProjectFile(project.fileName()) != 0) {
        // Nothing was written: the project keeps its old file and its names.
        for (auto it = undo.crbegin(); it != undo.crend(); ++it)
            (*it)();
        if (project.fileName() != oldName) {
            project.setFileName(oldName);
            emit project.basePathChanged();
        } else {
            project.FhProject::setFileName(oldName);
        }
        return -1;
    }
    m_disk.note(project.fileName(), HlvProjectDiskRecord::digest(project.fileName()));
    emit project.panoramaProjectSaved();
    project.markUnmodified();
    // Said once for the save the user asked for; a backup says nothing.
    if (!m_disk.lastWriteChanges().isEmpty())
        emit project.showErrorMessage(m_disk.lastWriteChanges(), false);
    return 0;
}
