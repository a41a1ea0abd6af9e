/*
 * Shows references to files that cannot be found as table rows and lets the user point them to a
 * new place. findMissingFiles() fills m_missing, exec() turns it into rows, and a double click on
 * a row works on the record with the same index, so list and table have to keep one order.
 * locateInputFile() gathers the clicked record and others found in the chosen folder into one undo
 * macro, drops those that were relocated and rebuilds the table.
 */
#include "dialogrelocatefiles.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhfiledialogs.h"
#include "fhimagereaderwriter.h"
#include "fhmissingfiles.h"
#include "fhpanoramaelementhotspot.h"
#include "fhproject.h"
#include "fhvideofile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace MissingFileKind;

DialogRelocateFiles::DialogRelocateFiles(FhPanoProjectControllerSPtr controller, HlvPanoramaProjectSPtr project,
                                         QWidget *parent)
    : QDialog(parent), m_controller(controller), m_project(project)
{
    for (int kind = 0; kind < Count; ++kind)
        m_kindNames.insert(kind, QCoreApplication::translate("DialogRelocateFiles", FhMissingFiles::kindName(kind)));

    setWindowTitle(tr("Locate Missing Files"));
    QFont textFont = font();
    textFont.setPointSize(10);

    auto *grid = new QGridLayout;
    auto *intro = new QLabel(tr("One or more files could not be found:"), this);
    intro->setFont(textFont);
    grid->addWidget(intro, 0, 1);
    grid->addItem(new QSpacerItem(10, 10), 1, 0);
    auto *listLabel = new QLabel(tr("Missing Files:"), this);
    grid->addWidget(listLabel, 2, 0, Qt::AlignTop);

    m_table = new QTableWidget(this);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Node Title"), tr("File Type"), tr("File")});
    m_table->setColumnWidth(0, 150);
    m_table->setColumnWidth(1, 150);
    m_table->setColumnWidth(2, 350);
    m_table->setMinimumWidth(650);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &DialogRelocateFiles::locateInputFile);
    grid->addWidget(m_table, 2, 1);
    grid->addItem(new QSpacerItem(5, 5), 3, 0);
    auto *hint = new QLabel(tr("Double-click a file to set the new file location."), this);
    hint->setFont(textFont);
    grid->addWidget(hint, 4, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addWidget(buttons);
}

DialogRelocateFiles::~DialogRelocateFiles()
{
    // The records are plain pointers owned by this dialog; those relocated earlier have been freed
    // and have already left the list.
    qDeleteAll(m_missing);
}

bool DialogRelocateFiles::findMissingFiles()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (project)
        m_missing.append(FhMissingFiles::collect(*project));
    return !m_missing.isEmpty();
}

bool DialogRelocateFiles::fileExistsForNode(const QString &path, const FhPanoramaNodeSPtr &node)
{
    return FhMissingFiles::fileExistsForNode(path, node);
}

void DialogRelocateFiles::collectElementFiles(const FhPanoramaNodeSPtr &node)
{
    FhMissingFiles::collectElementFiles(node, m_missing);
}

int DialogRelocateFiles::exec()
{
    fillTable();
    return QDialog::exec();
}

void DialogRelocateFiles::fillTable()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    m_table->setColumnCount(3);
    m_table->setRowCount(int(m_missing.size()));
    for (int row = 0; row < m_missing.size(); ++row) {
        const MissingFile *record = m_missing.at(row);
        // Relies on the order of the kind constants: the range from FloorPlan to OutputAssetFolder
        // counts as belonging to the project, not to a node. A kind added inside that range
        // changes the titles of its rows.
        const bool projectLevel = record->kind >= FloorPlan && record->kind <= OutputAssetFolder;
        QString title;
        // In a tour, a reference of the master node itself is shown as "Master Node", while a
        // project-level record attached to the master shows the base name of its input file. Other
        // records show their node's title, and one without a node has an empty title.
        if (project && project->isTour() && record->node == project->masterNode() && !projectLevel)
            title = tr("Master Node");
        else if (record->node && projectLevel && project && record->node == project->masterNode())
            title = record->node->inputFileBaseName(false);
        else if (record->node)
            title = record->node->nodeTitle(); // the author's title; its file name only where it has none
        const QStringList texts = {title, m_kindNames.value(record->kind), record->path};
        for (int column = 0; column < 3; ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            // Without the editable flag a double click starts locateInputFile() and opens no cell
            // editor.
            item->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, column, item);
        }
    }
    if (m_missing.isEmpty())
        accept();
}

void DialogRelocateFiles::removeMissingFile(MissingFile *record)
{
    // A pointer that is not in the list is not freed. After a successful call the record no longer
    // exists, so locateInputFile() calls this as its last step for an item.
    if (m_missing.removeOne(record))
        delete record;
}

QString DialogRelocateFiles::fileFilter(const MissingFile &record) const
{
    switch (record.kind) {
    case BackgroundSound:
    case BackgroundSoundAlternative:
    case PinnedSound:
    case PinnedSoundAlternative:
        return FhSoundFile::soundFilesFilter();
    case VideoPanorama:
    case VideoPanoramaAlternative:
    case PinnedVideo:
    case PinnedVideoAlternative:
        return FhVideoFile::videoFilter();
    case PointHotspotMedia: {
        auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(record.element);
        // The link type decides the filter here; links other than image or PDF get the video
        // filter.
        const int link = hotspot ? hotspot->linkType() : -1;
        if (link == HotspotLinkImage)
            return imageFileDialogFilter();
        if (link == HotspotLinkPdf)
            return QStringLiteral("*.pdf");
        return FhVideoFile::videoFilter();
    }
    case PointHotspotCustomImage:
        return imageFileDialogFilterWithSvg();
    case SkinFile:
    case VrSkinFile:
    case ProjectBackgroundSound:
        return QString();
    case OutputAssetFile:
        return QStringLiteral("*.*");
    default:
        return imageFileDialogFilter();
    }
}

void DialogRelocateFiles::locateInputFile(int row, int)
{
    const FhPanoProjectControllerSPtr controller = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // Row and list index are the same number. The strong references above keep controller and
    // project alive while the file chooser is open.
    if (!controller || !project || row < 0 || row >= m_missing.size())
        return;
    MissingFile *record = m_missing.at(row);

    // The folder the stored name points to from the project; a relative
    // name read against the working folder would open anywhere.
    const QFileInfo stored(FhMissingFiles::resolvedPath(*project, *record));
    QString startFolder = stored.isAbsolute() ? stored.absolutePath() : QString();
    // If the old folder is gone or the resolved path is not absolute, the chooser opens in the
    // project's base folder. The old file name is proposed in either case.
    if (startFolder.isEmpty() || !QFileInfo(startFolder).isDir())
        startFolder = project->basePath(true);
    FhFileDialogRequest request;
    request.parent = this;
    request.startPath = QDir(startFolder).filePath(stored.fileName());
    request.nativeDialog = nativeFileDialogs();
    if (record->kind == OutputAssetFolder) {
        request.kind = FhFileDialogRequest::Folder;
        request.caption = tr("Find Folder");
    } else {
        request.kind = FhFileDialogRequest::OpenFile;
        request.caption = tr("Find File");
        request.filter = fileFilter(*record);
    }
    const QString chosen = askFileName(request);
    if (chosen.isEmpty())
        return;

    const QFileInfo chosenInfo(chosen);
    const QString sweepFolder = chosenInfo.absolutePath();
    QList<MissingFile *> candidates;
    for (MissingFile *other : std::as_const(m_missing)) {
        if (other == record)
            continue;
        // Backslashes are turned into "/" on a copy, since Qt treats them as part of the name
        // outside Windows. "C:\old\b.jpg" then gives "b.jpg", which becomes a candidate if the
        // chosen folder holds a b.jpg. A path ending in a separator has no file name and is
        // skipped.
        const QString name = QFileInfo(QString(other->path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        if (!name.isEmpty() && QFileInfo::exists(QDir(sweepFolder).filePath(name)))
            candidates.append(other);
    }
    if (!candidates.isEmpty()) {
        const FhAsker::Button answer = FhAsker::question(
            tr("More Files Found"),
            tr("%1 other missing file(s) have been found at the given directory.\n"
               "Do you want to use the same directory for these files?")
                .arg(candidates.size()),
            FhAsker::Buttons(FhAsker::Yes) | FhAsker::No);
        if (answer == FhAsker::No)
            candidates.clear();
    }

    // The loop runs over a separate list because removeMissingFile() changes m_missing and deletes
    // the item. Records that cannot be relocated stay in m_missing and show up again after
    // fillTable(). The macro is closed after the loop whether or not they succeed, so that begin
    // and end stay paired.
    QList<MissingFile *> batch = candidates;
    batch.append(record);
    controller->slotBeginUndoMacro(batch.size() == 1 ? tr("Relocate file") : tr("Relocate files"));
    for (MissingFile *item : batch) {
        // The clicked record takes the chosen path itself, which may have a different name; the
        // others keep their names and change folder.
        const QString absolute =
            item == record
                ? chosenInfo.absoluteFilePath()
                : QDir(sweepFolder).filePath(
                      QFileInfo(QString(item->path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName());
        const QString newPath = project->relativeFilename(absolute);
        if (FhMissingFiles::relocate(*controller, *project, *item, newPath))
            removeMissingFile(item);
    }
    controller->slotEndUndoMacro();
    fillTable();
    raise();
}
