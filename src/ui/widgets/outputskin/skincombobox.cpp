/*
 * Lets the user choose a skin by dropping its file on the combo box. The drag is accepted on entry
 * if it carries a skin file; the drop reads the file again, shortens its path against the skin
 * folder and the project folder, and puts the result in the box as text. Listeners learn of it
 * through currentIndexChanged, as for a choice from the list.
 */
#include "skincombobox.h"

#include "fhoutputskinwidget.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhdroppedfiles.h"
#include "fhfiledialogs.h"
#include "fhplaintagstable.h"
#include "fhskineditorwindow.h"
#include "fhskinfolders.h"
#include "fhsystem.h"
#include "fhwidgetresources.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "skin.h"
#include "skinelementresizable.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QQueue>
#include <QScrollArea>
#include <QVBoxLayout>

SkinComboBox::SkinComboBox(const QSharedPointer<HlvPanoramaProject> &project, bool vrSkin)
    : m_project(project)
    , m_vrSkin(vrSkin)
{
    setAcceptDrops(true);
}

namespace {

// The skin file a drop carries, or an empty text: a skin is a file on this computer.
QString droppedSkinFile(const QMimeData *mime)
{
    const QString file = droppedFile(mime, FhDropTakes::LocalFiles);
    // The comparison is case-sensitive and looks at the part after the last dot.
    return QFileInfo(file).suffix() == FhSkinFolders::skinSuffix() ? file : QString();
}

} // namespace

void SkinComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedSkinFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SkinComboBox::dragMoveEvent(QDragMoveEvent *event)
{
    // Needs no check of its own: Qt sends moves to a widget that accepted the drag on entry.
    event->acceptProposedAction();
}

void SkinComboBox::dropEvent(QDropEvent *event)
{
    // The strong reference keeps the project alive until the drop is done; if it is already gone,
    // the drop is ignored.
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    const QString file = droppedSkinFile(event->mimeData());
    if (!project || file.isEmpty()) {
        event->ignore();
        return;
    }
    // Absolute and with forward slashes, the form both folder paths have, so that they can be
    // compared; the shown name goes back to native separators.
    const QString path = QDir::fromNativeSeparators(QFileInfo(file).absoluteFilePath());
    setCurrentText(QDir::toNativeSeparators(
        FhOutputSkinWidget::shortSkinName(path, FhSkinFolders::skinFolderPath(m_vrSkin),
                                          FhSkinFolders::baseFolderOf(project))));
    event->acceptProposedAction();
    // Setting the text of an editable combo box does not change its index, so the signal is sent
    // by hand; -1 stands for no list entry.
    emit currentIndexChanged(-1);
}
