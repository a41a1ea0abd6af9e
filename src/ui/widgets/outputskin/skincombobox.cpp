#include "skincombobox.h"

#include "fhoutputskinwidget.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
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

void SkinComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && QFileInfo(urls.first().toLocalFile()).suffix() == FhSkinFolders::skinSuffix()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SkinComboBox::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void SkinComboBox::dropEvent(QDropEvent *event)
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!project || urls.isEmpty())
        return;
    const QString path = QDir::fromNativeSeparators(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
    setCurrentText(QDir::toNativeSeparators(
        FhOutputSkinWidget::shortSkinName(path, FhSkinFolders::skinFolderPath(m_vrSkin),
                                          FhSkinFolders::baseFolderOf(project))));
    event->acceptProposedAction();
    emit currentIndexChanged(-1);
}
