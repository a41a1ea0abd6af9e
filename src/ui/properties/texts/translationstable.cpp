/*
 * Shows the project's own language and the readable catalogues of one folder as rows, and passes
 * changes of title and use to the controller. translationsFolderChanged is the centre: it rebuilds
 * the rows and the maps keyed by them from the folder and the stored settings, then writes the
 * maps back. It runs when the watcher reports a change, when a folder is set and when the
 * project's language differs from the one shown. Clicks and finished titles go the other way: they
 * change the local map and hand the controller a copy of the current settings with that map
 * replaced.
 */
#include "translationstable.h"

#include "fhcataloguefolder.h"
#include "fhpropertyedits.h"

#include "fhedittableeditors.h"
#include "fhlanguagename.h"
#include "fhpanoprojectcontroller.h"
#include "fhpofile.h"
#include "fhprojectsettings.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>

// Leaves the table without rows: they appear once a folder is set or the project reports that it
// is initialized. The project signals are connected once, to the project the controller holds at
// this moment.
TranslationsTable::TranslationsTable(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhEditTable(parent)
    , m_controller(controller)
    , m_watcher(new QFileSystemWatcher(this))
    , m_titleEditor(new EditTableLineEdit(this))
{
    // The rows follow from the folder's content, so adding and deleting them by hand is switched
    // off.
    multiSelection = false;
    showAddRow = false;
    showDeleteButtons = false;
    showRowHandles = false;
    handleWidth = 1;
    buttonWidth = 1;
    // The order counts: cellText, cellCheckState, cellClicked and placeEditor address these
    // columns by index, 0 for the file to 3 for the output box.
    addColumn(tr("File"), 100);
    addColumn(tr("Language"), 100);
    addColumn(tr("Title"), 150);
    addColumn(tr("Use in Output"), 120);
    m_titleEditor->hide();

    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TranslationsTable::translationsFolderChanged);
    connect(m_titleEditor, &QLineEdit::editingFinished, this, &TranslationsTable::translationNameEdited);
    if (controller && controller->project()) {
        HlvPanoramaProject *project = controller->project().data();
        connect(project, &HlvPanoramaProject::projectSettingsChanged, this, &TranslationsTable::projectSettingsChanged);
        connect(project, &HlvPanoramaProject::translationsFolderCreated, this,
                &TranslationsTable::setTranslationsFolder);
        connect(project, &HlvPanoramaProject::panoramaProjectInitialized, this,
                &TranslationsTable::currentProjectChanged);
    }
    updateHeight();
}

TranslationsTable::~TranslationsTable() = default;

// The returned text is both what the File column shows for the first row and the key of that row
// in the maps.
QString TranslationsTable::projectRowKey()
{
    return QCoreApplication::translate("Project Language", "Project");
}

void TranslationsTable::setTranslationsFolder(const QString &path)
{
    if (path == m_folder) {
        // The same folder, made since it was set (the template writer creates
        // it): watch it from now on, or catalogues put there never show.
        if (path.isEmpty() || !QFileInfo(path).isDir() || m_watcher->directories().contains(path))
            return;
        // Qt drops a watched folder that is deleted, so this also picks up one that was removed
        // and made again.
        m_watcher->addPath(path);
        translationsFolderChanged();
        return;
    }
    // Qt prints a warning when removePaths gets an empty list.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    // Kept even when the folder does not exist yet, so that a later call with the same path can
    // start the watch.
    m_folder = path;
    if (!path.isEmpty() && QFileInfo(path).isDir())
        m_watcher->addPath(path);
    translationsFolderChanged();
}

void TranslationsTable::currentProjectChanged()
{
    // The strong reference keeps the controller alive until the method returns; a controller
    // already gone gives null here and the method does nothing.
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    HlvConfigPanoramaProjectSettings *settings = project ? project->projectSettings() : nullptr;
    if (settings)
        setTranslationsFolder(project->expandFilename(settings->translationsPath(), true));
}

void TranslationsTable::translationsFolderChanged()
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    HlvConfigPanoramaProjectSettings *settings = project ? project->projectSettings() : nullptr;
    if (!settings)
        return;
    // Read before anything is rebuilt, so that titles and choices stored for a file name carry
    // over to its new row.
    const QVariantMap storedNames = settings->translationsNames();
    const QVariantMap storedEnabled = settings->translationsEnabled();
    m_rows.clear();
    m_languages.clear();
    m_names.clear();

    const QString projectKey = projectRowKey();
    const QString projectLanguage = settings->language();
    // The project's row must come first: row 0 is the one without a changeable box, and
    // projectSettingsChanged reads the shown project language from it.
    m_rows.append(projectKey);
    m_languages.insert(projectKey, projectLanguage);
    m_enabled.insert(projectKey, true);
    // A stored title wins even when it is empty; the language's display name is used only when
    // nothing is stored under the key.
    m_names.insert(projectKey, storedNames.contains(projectKey) ? storedNames.value(projectKey).toString()
                                                               : languageDisplayName(projectLanguage));

    if (!m_folder.isEmpty() && QDir(m_folder).exists()) {
        // Read as the catalogue reader of an output reads the folder: one
        // it would refuse is not offered either.
        FhCatalogueFolder files(m_folder);
        if (const QStringList templates = files.templates(); !templates.isEmpty()) {
            QByteArray bytes;
            // The template's bytes are not used; it is read through the same object, ahead of the
            // catalogues, to keep the reading order.
            files.read(templates.first(), bytes);
        }
        for (const QString &name : files.catalogues()) {
            QByteArray bytes;
            if (!files.read(name, bytes))
                continue;
            const QString language = FhPo::poLanguage(bytes, name);
            m_rows.append(name);
            m_languages.insert(name, language);
            m_names.insert(name, storedNames.contains(name) ? storedNames.value(name).toString()
                                                            : languageDisplayName(language));
            // A catalogue seen for the first time starts as used in the output.
            m_enabled.insert(name, storedEnabled.contains(name) ? storedEnabled.value(name).toBool() : true);
        }
    }
    // Bookkeeping of what the folder holds, not an edit: no undo step.
    settings->setTranslationsAvailable(m_languages);
    settings->setTranslationsNames(m_names);
    settings->setTranslationsEnabled(m_enabled);
    // The base table's row count has to follow m_rows before the height is computed and the table
    // repainted.
    rowCount = int(m_rows.size());
    updateHeight();
    update();
}

void TranslationsTable::projectSettingsChanged()
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    HlvConfigPanoramaProjectSettings *settings = project ? project->projectSettings() : nullptr;
    if (!settings)
        return;
    m_names = settings->translationsNames();
    m_enabled = settings->translationsEnabled();
    // The shown languages are filled only by the rebuild, so a new project language needs one. The
    // rebuild stores that language in m_languages before it writes to the settings, so a change
    // signal arriving during those writes finds both equal and starts no second rebuild.
    if (!m_rows.isEmpty() && settings->language() != m_languages.value(m_rows.first()).toString())
        translationsFolderChanged();
    update();
}

QString TranslationsTable::cellText(int row, int column)
{
    // A row out of range gives an empty key, and with it an empty text. Column 3 has no text
    // because it shows a box.
    const QString key = m_rows.value(row);
    switch (column) {
    case 0: return key;
    case 1: return m_languages.value(key).toString();
    case 2: return m_names.value(key).toString();
    default: return QString();
    }
}

int TranslationsTable::cellCheckState(int row, int column)
{
    // -1 stands for a cell without a box, 0 and 1 for an empty and a ticked one.
    if (column != 3)
        return -1;
    return m_enabled.value(m_rows.value(row)).toBool() ? 1 : 0;
}

bool TranslationsTable::isCellCheckable(int row, int column)
{
    // The project's own language is always in the tour.
    return column == 3 && row > 0;
}

void TranslationsTable::cellClicked(int row, int column)
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    if (!project || !project->masterNode() || row < 0 || row >= m_rows.size())
        return;
    // placeEditor and translationNameEdited find the row through this index after the click is
    // over.
    m_editedRow = row;
    const QString key = m_rows.at(row);
    if (column == 2) {
        m_titleEditor->setText(m_names.value(key).toString());
        placeEditor();
        m_titleEditor->show();
        m_titleEditor->setFocus();
    } else if (column == 3 && row > 0) {
        m_enabled.insert(key, !m_enabled.value(key).toBool());
        auto *settings = new FhProjectSettings;
        // Starting from the project's current settings leaves the other properties as they are;
        // just the map of boxes is replaced.
        settings->readFromConfig(project->masterNode());
        settings->translationsEnabled = m_enabled;
        controller->propertyEdits().slotModifyProjectSettings(settings);
    }
}

void TranslationsTable::translationNameEdited()
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    if (!project || !project->masterNode() || m_editedRow < 0 || m_editedRow >= m_rows.size())
        return;
    const QString key = m_rows.at(m_editedRow);
    const QString text = m_titleEditor->text();
    // QLineEdit reports editingFinished on Return and again on losing focus; the unchanged text
    // ends the second call here, so one edit is not sent twice.
    if (m_names.value(key).toString() == text)
        return;
    m_names.insert(key, text);
    auto *settings = new FhProjectSettings;
    settings->readFromConfig(project->masterNode());
    settings->translationsNames = m_names;
    controller->propertyEdits().slotModifyProjectSettings(settings);
}

void TranslationsTable::placeEditor()
{
    if (m_editedRow < 0)
        return;
    // The rows start one row height below the top. With a row height of 20, row 2 puts the editor
    // at y = 60.
    m_titleEditor->setGeometry(columnX(2), (m_editedRow + 1) * rowHeight, columnWidth(2), rowHeight);
}

void TranslationsTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    placeEditor();
}
