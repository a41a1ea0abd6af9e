/*
 * Lets the user choose, edit and configure the skin of a panorama output. The combo box text is
 * the skin's name: resolvedSkinName makes a path of it for loading and showing, and shortSkinName
 * makes a name of a chosen path. Open editors are tracked twice, in skinEditors by project file
 * name and in m_bindings by the master node and output they were opened for; an accepted editor
 * changes the output only while its binding still matches. The project is held weakly, so methods
 * that need it take a strong reference first. configureSkin writes the user's settings into maps
 * that the host owns.
 */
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
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinexternalizedcolor.h"
#include "skinfunctions.h"
#include "skinvariable.h"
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

namespace {

// A stored skin name as a path. A bare name is a file of the skin folder the
// selector lists and the built-in skins are installed into (`skinDir`).
QString resolvedSkinName(HlvPanoramaProject *project, QString name, bool vr)
{
    name = QDir::fromNativeSeparators(name);
    // A bare "round.skin" becomes the skin folder plus "/round.skin". Names starting with "$" and
    // absolute paths go on to resolveSkinFilename without a prefix, and so does an empty name,
    // which would otherwise turn into the folder itself.
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('$')) && QFileInfo(name).isRelative())
        name = FhSkinFolders::skinFolderPath(vr) + QLatin1Char('/') + name;
    resolveSkinFilename(project, name, vr);
    return name;
}

// Whether the path is the installed copy of a built-in skin: a file of the
// skin folder that the program's resources also hold (the folders the
// built-in content is installed from).
bool isInstalledBuiltinSkin(const QString &path, bool vr)
{
    const QFileInfo info(path);
    // Only files directly in the skin folder count, not those in its subfolders. Below, the file
    // name alone is looked up in the resources; the contents are not compared, so an installed
    // skin that was changed in place still counts as built-in.
    if (QDir(info.absolutePath()) != QDir(FhSkinFolders::skinFolderPath(vr)))
        return false;
    const QString resource = vr ? QStringLiteral(":/resources/vrskins/") : QStringLiteral(":/resources/skins/");
    return QFileInfo::exists(resource + info.fileName());
}

// A skin read the way the skin documents make themselves, owned by the project.
SkinSPtr loadedSkin(const QSharedPointer<HlvPanoramaProject> &project, const QString &path)
{
    SkinSPtr skin(new Skin(qSharedPointerCast<QObject>(project)));
    skin->selfRef = skin;
    skin->reset();
    // Any result but 0 is a failure and gives a null skin, which the callers must test for before
    // they use it.
    if (skin->load(path, false) != 0)
        return SkinSPtr();
    return skin;
}

// Cloners below the root (breadth first) that expose their tag table.
QList<SkinElementCloner *> exposedCloners(const SkinSPtr &skin)
{
    QList<SkinElementCloner *> found;
    if (!skin || !skin->root)
        return found;
    // The root itself is not examined. Children of a cloner are queued as well, so nested cloners
    // are found. The list holds plain pointers into the skin's element tree, so the caller must
    // keep the skin alive while using it.
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &child : skin->root->children)
        queue.enqueue(child);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        if (element->kind() == SkinKind::Cloner) {
            auto *cloner = static_cast<SkinElementCloner *>(element.data());
            if (cloner->clonerSource == 1 && cloner->clonerExpose)
                found.append(cloner);
        }
        for (const SkinElementSPtr &child : element->children)
            queue.enqueue(child);
    }
    return found;
}

// Compares relative to the smaller magnitude, to about twelve digits: 1 and 1.0000000000001 differ
// by 1e-13, which gives 0.1 <= 1, so they are the same. Zero equals only zero, because the right
// side is then 0.
bool sameNumber(double a, double b)
{
    return std::abs(a - b) * 1e12 <= qMin(std::abs(a), std::abs(b));
}

QPushButton *iconButton(const QString &icon, const QString &toolTip)
{
    auto *button = new QPushButton(QIcon(icon), QString());
    button->setToolTip(toolTip);
    return button;
}

} // namespace

// --------------------------------------------------------- FhOutputSkinWidget

FhOutputSkinWidget::FhOutputSkinWidget(const QSharedPointer<HlvPanoramaProject> &project,
                                       QVariantMap *skinParameters, QVariantMap *skinTables,
                                       QVariantMap *skinColors,
                                       QPointer<HlvConfigPanoramaOutputItem> *currentOutput, bool vrSkin)
    : m_project(project)
    , m_currentOutput(currentOutput)
    , vrSkin(vrSkin)
    , skinParameters(skinParameters)
    , skinTables(skinTables)
    , skinColors(skinColors)
{
    initWidgetResources();
    // Both rows are made without a parent; the host places them where it wants, and the destructor
    // deletes those it never placed.
    selectorWidget = new QWidget;
    m_selectorLayout = new QHBoxLayout(selectorWidget);
    m_selectorLayout->setContentsMargins(0, 0, 0, 0);
    m_combo = new SkinComboBox(project, vrSkin);
    m_combo->setEditable(true);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_combo->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *reveal = new QAction(QCoreApplication::translate("System", "Show in Explorer"), m_combo);
    m_combo->addAction(reveal);
    connect(reveal, &QAction::triggered, this, &FhOutputSkinWidget::showSkinInFinder);
    // Picking an entry is reported by the index, a typed name by editingFinished. setEditText
    // triggers neither signal, so methods here that set a new name on the user's behalf emit
    // outputSkinEdited themselves.
    connect(m_combo, &QComboBox::currentIndexChanged, this, &FhOutputSkinWidget::slotEmitOutputSkinEdited);
    connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, &FhOutputSkinWidget::slotEmitOutputSkinEdited);
    m_selectorLayout->addWidget(m_combo);
    m_openButton = iconButton(QStringLiteral(":/images/fileopen.png"), tr("Open Skin"));
    connect(m_openButton, &QPushButton::clicked, this, &FhOutputSkinWidget::openSkinFile);
    m_selectorLayout->addWidget(m_openButton);
    m_selectorLayout->addSpacing(15);

    buttonsWidget = new QWidget;
    m_buttonsLayout = new QHBoxLayout(buttonsWidget);
    m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_editorButton = iconButton(QStringLiteral(":/images/Toolbar_SkinEditor.png"), tr("Edit Skin"));
    m_configureButton = iconButton(QStringLiteral(":/images/actions/configure.png"), tr("Edit Skin Configuration"));
    const FhApplicationServices *services = FhApplicationServices::instance();
    // Without application services the large icons are used.
    const int iconSize = services && services->useSmallIcons() ? 24 : 32;
    for (QPushButton *button : {m_editorButton, m_configureButton}) {
        button->setIconSize(QSize(iconSize, iconSize));
        m_buttonsLayout->addWidget(button);
    }
    m_buttonsLayout->addStretch();
    connect(m_editorButton, &QPushButton::clicked, this, &FhOutputSkinWidget::openSkinEditor);
    connect(m_configureButton, &QPushButton::clicked, this, &FhOutputSkinWidget::configureSkin);

    if (project) {
        // Remembered because skinEditors is keyed by this name: after a rename,
        // projectFilenameChanged needs the old name to find the entry.
        projectFileName = project->fileName();
        connect(project.data(), &HlvPanoramaProject::panoramaProjectFilenameChanged, this,
                &FhOutputSkinWidget::projectFilenameChanged);
        // Another project read into this one (opened again under the same
        // name too) leaves the editors of the first without their output.
        connect(project.data(), &HlvPanoramaProject::panoramaProjectInitialized, this,
                &FhOutputSkinWidget::projectReplaced);
    }
}

FhOutputSkinWidget::~FhOutputSkinWidget()
{
    // The rows belong to the host once placed; unplaced ones go with this.
    if (selectorWidget && !selectorWidget->parent())
        delete selectorWidget;
    if (buttonsWidget && !buttonsWidget->parent())
        delete buttonsWidget;
}

// Gives the shortest stored name for a path. With skin folder "/skins", "/skins/a.skin" becomes
// "a.skin"; with base folder "/proj", "/proj/b.skin" becomes the project mark followed by
// "b.skin", whether or not the base ends in a slash. A path in neither folder is returned whole.
QString FhOutputSkinWidget::shortSkinName(const QString &path, const QString &skinFolder, const QString &baseFolder)
{
    QString name = path;
    if (!skinFolder.isEmpty())
        name.remove(skinFolder + QLatin1Char('/'));
    if (!baseFolder.isEmpty() && name.startsWith(baseFolder)) {
        name = FhSkinFolders::projectFolderMark() + name.mid(baseFolder.size());
        // The slash removed is the one at index 2, so this relies on the mark being two characters
        // long.
        if (name.startsWith(FhSkinFolders::projectFolderMark() + QLatin1Char('/')))
            name.remove(2, 1);
    }
    return name;
}

void FhOutputSkinWidget::setSkinFile(const QString &name)
{
    // The name need not be in the list, and setting it this way does not emit outputSkinEdited, so
    // the host can fill the field without causing an edit.
    m_combo->setEditText(QDir::toNativeSeparators(name));
}

QString FhOutputSkinWidget::skinFile() const
{
    return m_combo->currentText();
}

QString FhOutputSkinWidget::resolvedSkinPath() const
{
    return resolvedSkinName(m_project.toStrongRef().data(), m_combo->currentText(), vrSkin);
}

void FhOutputSkinWidget::updateSkinsList()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project || !project->masterNode())
        return;
    // Clearing and refilling the list moves the current index, which would otherwise be reported
    // as an edit of the output's skin.
    const QSignalBlocker quiet(m_combo);
    const QString remembered = m_combo->currentText();
    m_combo->clear();
    // The empty first entry lets the user choose no skin.
    m_combo->addItem(QString());
    const QString base = FhSkinFolders::baseFolderOf(project);
    // Skins beside the project carry the project mark, which keeps them apart from files of the
    // same name in the skin folder, listed below by bare name.
    if (!base.isEmpty()) {
        const QStringList files = QDir(base).entryList(QStringList{QStringLiteral("*.") + FhSkinFolders::skinSuffix()},
                                                       QDir::Files, QDir::Name);
        for (const QString &file : files)
            m_combo->addItem(QDir::toNativeSeparators(FhSkinFolders::projectFolderMark() + file));
    }
    const QStringList skins = skinDir(vrSkin).entryList(QStringList{QStringLiteral("*.") + FhSkinFolders::skinSuffix()},
                                                        QDir::Files, QDir::Name);
    for (const QString &file : skins)
        m_combo->addItem(file);
    // The text from before the refill is put back. A name that is no longer listed, or was typed
    // as a full path, returns as free text, so refreshing the list never changes the chosen skin.
    const int index = m_combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    else
        m_combo->setEditText(remembered);
}

void FhOutputSkinWidget::openSkinFile()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    const QString skinFolder = FhSkinFolders::skinFolderPath(vrSkin);
    const QString base = FhSkinFolders::baseFolderOf(project);
    // The dialog starts at the current skin: a marked name is looked up in the project's base
    // folder, another relative name in the skin folder, and an empty one opens the skin folder
    // itself. An absolute path is used as it is.
    QString start = QDir::fromNativeSeparators(m_combo->currentText());
    if (start.startsWith(FhSkinFolders::projectFolderMark()))
        start = base + start.mid(FhSkinFolders::projectFolderMark().size());
    else if (start.isEmpty())
        start = skinFolder;
    else if (QDir::isRelativePath(start))
        start = skinFolder + QLatin1Char('/') + start;
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = selectorWidget;
    request.caption = tr("Open Skin");
    request.startPath = start;
    request.filter = tr("Halvora Skin (*.%1)").arg(FhSkinFolders::skinSuffix());
    request.nativeDialog = nativeFileDialogs();
    const QString chosen = QDir::fromNativeSeparators(askFileName(request));
    if (chosen.isEmpty())
        return;
    // A base folder of one or two characters is passed as empty. With "/" as the base, for
    // example, every absolute path would start with it and be written as if it belonged to the
    // project.
    const QString name = shortSkinName(chosen, skinFolder, base.size() > 2 ? base : QString());
    m_combo->setEditText(QDir::toNativeSeparators(name));
    emit outputSkinEdited();
}

void FhOutputSkinWidget::showSkinInFinder()
{
    if (m_combo->currentText().isEmpty())
        return;
    showInExplorer(resolvedSkinPath());
}

void FhOutputSkinWidget::openSkinEditor()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project || !project->masterNode())
        return;
    // Editors are kept by project file name, so this widget has at most one registered per
    // project.
    const QString key = project->fileName();
    QString path = resolvedSkinPath();
    // The skin already open in an editor, opened here or from the Tools
    // menu, is edited there: a second editor would save over its work.
    if (FhSkinEditorWindow *open = FhSkinEditorWindow::openOn(path)) {
        open->bringToFront();
        return;
    }
    // The project's editor may be working on another skin than the one now named in the combo box;
    // it is still brought forward instead of opening a second one.
    if (FhSkinEditorWindow *open = skinEditors.value(key)) {
        open->activateWindow();
        open->raise();
        return;
    }
    // A named skin that is not there (moved, renamed) is said, not replaced
    // by an empty untitled one under the old name.
    if (!m_combo->currentText().isEmpty() && !QFileInfo::exists(path)) {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = tr("Edit Skin");
        request.text = tr("The skin file '%1' does not exist.\nIt may have been moved or renamed.")
                           .arg(QDir::toNativeSeparators(path));
        // Standard buttons serve as carriers for the custom labels: Open means Locate and Yes
        // means New Skin. Any other answer ends the method without opening an editor.
        request.buttons = FhAsker::Buttons(FhAsker::Open) | FhAsker::Yes | FhAsker::Cancel;
        request.labels = {{FhAsker::Open, tr("Locate...")}, {FhAsker::Yes, tr("New Skin")}};
        request.defaultButton = FhAsker::Cancel;
        const FhAsker::Button answer = FhAsker::ask(request);
        if (answer == FhAsker::Open) {
            openSkinFile();
            // openSkinFile may have been cancelled, which leaves the old name in place, so the
            // path is resolved and tested again. The located skin may also be open in an editor
            // already, hence the second look with openOn.
            path = resolvedSkinPath();
            if (!QFileInfo::exists(path))
                return;
            if (FhSkinEditorWindow *open = FhSkinEditorWindow::openOn(path)) {
                open->bringToFront();
                return;
            }
        } else if (answer != FhAsker::Yes) {
            return;
        }
    }
    FhSkinEditorWindow *editor = newBoundEditor(project, path);
    if (!editor)
        return;
    // Tested before plain existence, because an installed built-in skin exists as a file too and
    // would otherwise be opened directly instead of as a copy.
    if (isInstalledBuiltinSkin(path, vrSkin)) {
        editor->loadSkinAsCopy(path);
    } else if (QFileInfo::exists(path)) {
        editor->loadSkin(path);
    } else if (vrSkin) {
        // From here on there is no file to load, so the editor starts with an empty skin and only
        // needs a canvas size. For a skin that is not VR, that is the window size of the current
        // output's player, or 640 x 480 when the output has none.
        editor->setCanvasSize(800, 600);
    } else {
        auto *player = m_currentOutput ? qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_currentOutput->data()) : nullptr;
        editor->setCanvasSize(player ? player->windowWidth() : 640, player ? player->windowHeight() : 480);
    }
    editor->addCustomPropertyVariables();
    showBoundEditor(editor);
}

// Creates and connects an editor but neither shows nor registers it. The caller loads a skin into
// it first and then calls showBoundEditor; until that call it can simply be deleted, as
// openRecoveredSkinEditor does when loading fails. Returns null when no editor could be created.
FhSkinEditorWindow *FhOutputSkinWidget::newBoundEditor(const QSharedPointer<HlvPanoramaProject> &project,
                                                       const QString &skin)
{
    FhSkinEditorWindow *editor = FhSkinEditorWindow::create(project, !vrSkin, vrSkin);
    if (!editor)
        return nullptr;
    connect(editor, &FhSkinEditorWindow::signalSupportPackage, this,
            &FhOutputSkinWidget::slotEmitSignalSupportPackage);
    connect(editor, &FhSkinEditorWindow::signalNewWindow, this, &FhOutputSkinWidget::slotEmitSignalNewSkinEditor);
    // Slots run in the order they were connected, so a skin saved under a new name is entered in
    // the output before the output is generated. Swapping these two lines would generate with the
    // old skin.
    connect(editor, &FhSkinEditorWindow::generateOutput, this, &FhOutputSkinWidget::skinEditorAccepted);
    connect(editor, &FhSkinEditorWindow::generateOutput, this, &FhOutputSkinWidget::slotEmitGenerateOutput);
    connect(editor, &FhSkinEditorWindow::signalSkinChanged, this, &FhOutputSkinWidget::slotEmitAutoGenerateOutput);
    // This is the key showBoundEditor registers the editor under and skinEditorClosed looks it up
    // by, so it has to be set before either runs.
    editor->projectFileName = project->fileName();
    editor->outputEditor = true;
    editor->outputSkin = skin;
    return editor;
}

void FhOutputSkinWidget::showBoundEditor(FhSkinEditorWindow *editor)
{
    // The binding records the master node and output that are current at this moment. An editor
    // without an entry here is ignored by skinEditorAccepted.
    m_bindings.insert(editor, currentBinding());
    // skinEditorAccepted needs the binding that skinEditorClosed removes, so an accepted editor
    // has to be handled there before it is handled as finished.
    connect(editor, &QDialog::accepted, this, &FhOutputSkinWidget::skinEditorAccepted);
    connect(editor, &QDialog::finished, this, &FhOutputSkinWidget::skinEditorClosed);
    editor->show();
    skinEditors.insert(editor->projectFileName, editor);
}

// Takes a recovered skin only if it belongs here: it was edited for an output, is of the same VR
// kind, names this project and the skin now chosen, and no editor is registered for the project.
// Null means the entry was not taken or could not be loaded.
FhSkinEditorWindow *FhOutputSkinWidget::openRecoveredSkinEditor(const FhRecoveryEntry &entry)
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!entry.output || entry.vr != vrSkin || !project || !project->masterNode())
        return nullptr;
    const QString path = resolvedSkinPath();
    if (!FhSkinEditorWindow::sameSkinFile(entry.outputProject, project->fileName())
        || !FhSkinEditorWindow::sameSkinFile(entry.outputSkin, path) || skinEditors.value(project->fileName()))
        return nullptr;
    FhSkinEditorWindow *editor = newBoundEditor(project, path);
    if (!editor)
        return nullptr;
    if (!editor->loadRecoveredSkin(entry)) {
        // Not yet shown or registered, so it can be deleted at once without leaving an entry in
        // either table.
        delete editor;
        return nullptr;
    }
    showBoundEditor(editor);
    return editor;
}

// Makes the output follow an editor whose skin was saved under another name. It finds the editor
// through sender(), so it works only as a slot. An editor opened for another output or another
// project fails isBoundHere and leaves the name alone.
void FhOutputSkinWidget::skinEditorAccepted()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    auto *editor = qobject_cast<FhSkinEditorWindow *>(sender());
    if (!project || !editor || !isBoundHere(editor))
        return;
    const QString path = QDir::fromNativeSeparators(editor->currentSkinFile());
    // An untitled copy never saved (a built-in skin opened for editing) or
    // the skin the output has already (through links too): the output stays
    // as it is.
    if (path.isEmpty() || FhSkinEditorWindow::sameSkinFile(path, resolvedSkinPath()))
        return;
    {
        const QSignalBlocker quiet(m_combo);
        m_combo->setEditText(
            QDir::toNativeSeparators(shortSkinName(path, FhSkinFolders::skinFolderPath(vrSkin),
                                                   FhSkinFolders::baseFolderOf(project))));
    }
    // The combo box was changed silently, so the edit is reported here, once, and after the new
    // name is in place.
    emit outputSkinEdited();
    emit project->outputSkinsChanged();
}

void FhOutputSkinWidget::skinEditorClosed()
{
    if (auto *editor = qobject_cast<FhSkinEditorWindow *>(sender())) {
        m_bindings.remove(editor);
        // Removes the entry only if it still belongs to this editor; another editor may have been
        // registered under the same project name since.
        if (skinEditors.value(editor->projectFileName) == editor)
            skinEditors.remove(editor->projectFileName);
    }
}

// Describes what the widget is showing now. Without a project or master node the binding keeps a
// null master, which isBoundHere never accepts. The output is recorded as its position in the list
// of outputs.
FhOutputSkinWidget::EditorBinding FhOutputSkinWidget::currentBinding() const
{
    EditorBinding binding;
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    if (!master)
        return binding;
    binding.master = master;
    HlvConfigPanoramaOutput *outputs = master->config() ? master->config()->output() : nullptr;
    // m_currentOutput points to a QPointer of the host, so both the pointer and the output it
    // tracks may be null.
    if (outputs && m_currentOutput && *m_currentOutput)
        binding.output = outputs->items().indexOf(m_currentOutput->data());
    return binding;
}

// The answer follows the user's selection: it turns false while another output is selected and
// true again when the first one is selected once more.
bool FhOutputSkinWidget::isBoundHere(const FhSkinEditorWindow *editor) const
{
    const auto it = m_bindings.constFind(editor);
    if (it == m_bindings.cend() || it->master.isNull())
        return false;
    const EditorBinding now = currentBinding();
    return now.master == it->master && now.output == it->output;
}

void FhOutputSkinWidget::releaseEditorsOfOtherProjects()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    // Editors are collected first and closed only after both tables are up to date. accept() can
    // run skinEditorAccepted and skinEditorClosed, and the latter removes from m_bindings, which
    // would invalidate the iterator of this loop. With the binding already gone,
    // skinEditorAccepted also cannot enter the old project's skin in the new project's output.
    QList<QPointer<FhSkinEditorWindow>> released;
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        if (!it->master.isNull() && it->master == master) {
            ++it;
            continue;
        }
        for (auto open = skinEditors.begin(); open != skinEditors.end(); ++open) {
            if (open.value().data() == it.key()) {
                released << open.value();
                skinEditors.erase(open);
                // erase invalidates the inner iterator, so the search has to stop here; an editor
                // is registered under one name only.
                break;
            }
        }
        it = m_bindings.erase(it);
    }
    // Closing asks about unsaved changes; one the author keeps open stays
    // unbound.
    for (const QPointer<FhSkinEditorWindow> &editor : std::as_const(released))
        if (editor)
            editor->accept();
}

void FhOutputSkinWidget::projectReplaced()
{
    releaseEditorsOfOtherProjects();
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef())
        projectFileName = project->fileName();
}

void FhOutputSkinWidget::projectFilenameChanged()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project)
        return;
    // Opening another project names it before it says it is initialised:
    // the first project's editors go first, only a saved-as one follows.
    releaseEditorsOfOtherProjects();
    if (skinEditors.contains(projectFileName)) {
        // After saving "a" as "b", the entry moves from key "a" to key "b". The editor's own
        // projectFileName has to change with it, because skinEditorClosed uses that name to find
        // the entry.
        QPointer<FhSkinEditorWindow> editor = skinEditors.take(projectFileName);
        if (editor)
            editor->projectFileName = project->fileName();
        skinEditors.insert(project->fileName(), editor);
    }
    projectFileName = project->fileName();
}

// Enables the configuration button only if the output's skin has something to configure. The name
// is read from the output's settings, not from the combo box, and the skin is loaded just to look
// for exposed variables, cloner tables and colours. An output of another type, a missing file or a
// failed load disables the button.
void FhOutputSkinWidget::outputSkinsChanged()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    auto *output = m_currentOutput ? qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_currentOutput->data()) : nullptr;
    if (!project || !output) {
        m_configureButton->setEnabled(false);
        return;
    }
    // Sent before the skin is examined, so a removed or unreadable skin leads to a new output as
    // well.
    emit signalAutoGenerateOutput();
    const QString path = resolvedSkinName(project.data(), vrSkin ? output->vrSkinFile() : output->skinFile(), vrSkin);
    const SkinSPtr skin = QFileInfo::exists(path) ? loadedSkin(project, path) : SkinSPtr();
    if (!skin) {
        m_configureButton->setEnabled(false);
        return;
    }
    bool exposes = std::any_of(skin->variables.cbegin(), skin->variables.cend(),
                               [](const SkinVariable *v) { return v->expose; });
    exposes = exposes || !exposedCloners(skin).isEmpty() || !skin->externalizedColors.isEmpty();
    m_configureButton->setEnabled(exposes);
}

// Builds a form from what the skin exposes, filled with the stored values or else the skin's
// defaults, and writes the results to the host's maps only after OK. The skin has to stay loaded
// until the end, because the form keeps plain pointers to its variables and cloners and compares
// the results with their defaults.
void FhOutputSkinWidget::configureSkin()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project)
        return;
    const QString path = resolvedSkinPath();
    if (!QFileInfo::exists(path))
        return;
    QDialog dialog;
    dialog.setModal(true);
    dialog.setWindowTitle(tr("Edit Skin Configuration"));
    dialog.setMinimumWidth(300);
    auto *outer = new QVBoxLayout(&dialog);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    const SkinSPtr skin = loadedSkin(project, path);
    if (!skin)
        return;
    // These maps are members so that skinColorReset can find the partner of a clicked swatch.
    // Their buttons belong to the dialog, so the maps are emptied on both ways out, before the
    // dialog is destroyed.
    defaultColorButtons.clear();
    modifiedColorButtons.clear();

    // Colours.
    QList<SkinExternalizedColor *> colours;
    for (SkinExternalizedColor *colour : skin->externalizedColors) {
        // The first sub-colour supplies the default below, so a colour without any cannot be
        // offered.
        if (!colour->subColors.isEmpty())
            colours.append(colour);
    }
    if (!skin->externalizedColors.isEmpty()) {
        auto *group = new QGroupBox(tr("Skin Colors"));
        auto *grid = new QGridLayout(group);
        grid->addWidget(new QLabel(tr("Default")), 0, 1, Qt::AlignRight);
        grid->addWidget(new QLabel(tr("Modified")), 0, 2, Qt::AlignRight);
        int row = 1;
        for (SkinExternalizedColor *colour : std::as_const(colours)) {
            auto *title = new QLabel(colour->title + QLatin1Char(':'));
            title->setTextFormat(Qt::PlainText);
            grid->addWidget(title, row, 0);
            const QColor defaultColour = colour->subColors.first()->color;
            auto *defaultSwatch = new FhColorButton;
            defaultSwatch->setColor(defaultColour);
            // A click on the default swatch opens no colour dialog; it copies its colour to the
            // swatch beside it.
            defaultSwatch->setDialogEnabled(false);
            defaultSwatch->setToolTip(tr("Click to reset Modified Color to Default Color."));
            connect(defaultSwatch, &FhColorButton::signalClicked, this, &FhOutputSkinWidget::skinColorReset);
            auto *swatchRow = new QHBoxLayout;
            swatchRow->addWidget(defaultSwatch);
            grid->addLayout(swatchRow, row, 1);
            auto *modified = new FhColorButton;
            modified->setAlphaEnabled(colour->withAlpha);
            // Stored colours are kept by title as a number with alpha, the form in which they are
            // written after OK.
            modified->setColor(skinColors && skinColors->contains(colour->title)
                                   ? QColor::fromRgba(skinColors->value(colour->title).toUInt())
                                   : defaultColour);
            grid->addWidget(modified, row, 2, Qt::AlignRight);
            defaultColorButtons.insert(colour->title, defaultSwatch);
            modifiedColorButtons.insert(colour->title, modified);
            ++row;
        }
        contentLayout->addWidget(group);
    }

    // Parameters.
    QList<SkinVariable *> exposed;
    for (SkinVariable *variable : skin->variables) {
        if (variable->expose)
            exposed.append(variable);
    }
    QMap<SkinVariable *, QWidget *> editors;
    if (!exposed.isEmpty()) {
        auto *group = new QGroupBox(tr("Skin Parameters"));
        auto *grid = new QGridLayout(group);
        int row = 0;
        for (SkinVariable *variable : std::as_const(exposed)) {
            auto *label = new QLabel(variable->description.isEmpty()
                                         ? QStringLiteral("<%1>:").arg(variable->name)
                                         : QStringLiteral("%1:").arg(variable->description));
            label->setTextFormat(Qt::PlainText);
            grid->addWidget(label, row, 0);
            const QString value = skinParameters && skinParameters->contains(variable->name)
                                      ? skinParameters->value(variable->name).toString()
                                      : variable->initValue;
            // Type 0 gets a text field, type 1 a number field and type 2 a check box. A variable
            // of any other type shows only its label and, having no editor, stores no value.
            QWidget *editor = nullptr;
            if (variable->variableType == 0) {
                editor = new QLineEdit(value);
            } else if (variable->variableType == 1) {
                auto *spin = new QDoubleSpinBox;
                spin->setRange(-99999999.99, 99999999.99);
                spin->setDecimals(2);
                spin->setValue(value.toDouble());
                editor = spin;
            } else if (variable->variableType == 2) {
                auto *box = new QCheckBox;
                box->setChecked(value == QLatin1String("true"));
                editor = box;
            }
            if (editor) {
                editor->setObjectName(variable->name);
                grid->addWidget(editor, row, 1);
                editors.insert(variable, editor);
            }
            ++row;
        }
        grid->setRowStretch(row, 10);
        contentLayout->addWidget(group);
    }

    // Menu tables.
    QMap<QString, SkinElementCloner *> cloners;
    // Tables are identified by their description, or by the element's id if that is empty. When
    // two cloners share a key, the later one replaces the earlier, and the form shows one table
    // for both.
    for (SkinElementCloner *cloner : exposedCloners(skin))
        cloners.insert(cloner->clonerExposeDescription.isEmpty() ? cloner->id : cloner->clonerExposeDescription, cloner);
    QMap<QString, FhMenuTableEditor *> tables;
    if (!cloners.isEmpty()) {
        contentLayout->addSpacing(10);
        auto *group = new QGroupBox(tr("Menu Tables"));
        auto *tablesLayout = new QVBoxLayout(group);
        for (auto it = cloners.cbegin(); it != cloners.cend(); ++it) {
            auto *label = new QLabel(it.key() + QLatin1Char(':'));
            label->setTextFormat(Qt::PlainText);
            tablesLayout->addWidget(label);
            FhMenuTableEditor *table = FhMenuTableEditor::create(project);
            table->editorWidget()->setObjectName(it.key());
            // A stored table is one string with its rows separated by backslashes: the rows "a"
            // and "b" are kept as "a\b". Without a stored table, the cloner's own rows are shown.
            table->setEntries(skinTables && skinTables->contains(it.key())
                                  ? skinTables->value(it.key()).toString().split(QLatin1Char('\\'))
                                  : it.value()->clonerTableContent);
            tablesLayout->addWidget(table->editorWidget());
            tablesLayout->addSpacing(5);
            tables.insert(it.key(), table);
        }
        contentLayout->addWidget(group);
    }
    contentLayout->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    outer->addWidget(buttons);

    const QSize hint = content->sizeHint();
    // The dialog is sized to its content so that scrolling is needed only for long forms. With
    // 9-pixel margins, a content 300 wide gives 300 + 18 + 18 = 336, raised to 400; one 700 high
    // gives 700 + 18 + 18 + 30 = 766, below the limit of 800.
    int width = hint.width() + 2 * contentLayout->contentsMargins().left() + 2 * outer->contentsMargins().left();
    if (width <= 400)
        width = 400;
    const int height = qMin(800, hint.height() + 2 * contentLayout->contentsMargins().top()
                                     + 2 * outer->contentsMargins().top() + 30);
    dialog.resize(width, height);

    // Cancelling leaves before the host's maps are touched, so the earlier settings stay.
    if (dialog.exec() != QDialog::Accepted) {
        defaultColorButtons.clear();
        modifiedColorButtons.clear();
        return;
    }
    // The maps are emptied and then filled again. Parameters and tables are stored only where they
    // differ from the skin, so a missing key means the skin's default, and setting a value back to
    // its default removes it from the map.
    if (skinParameters)
        skinParameters->clear();
    if (skinTables)
        skinTables->clear();
    if (skinColors)
        skinColors->clear();
    for (auto it = editors.cbegin(); it != editors.cend(); ++it) {
        const SkinVariable *variable = it.key();
        if (!skinParameters)
            break;
        // The kind of widget tells how to read the value. Numbers are compared by value and not as
        // text, so an initial "5.0" shown as 5.00 is not stored as a change.
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(it.value())) {
            if (!sameNumber(spin->value(), variable->initValue.toDouble()))
                skinParameters->insert(variable->name, QString::number(spin->value(), 'g', 6));
        } else if (auto *box = qobject_cast<QCheckBox *>(it.value())) {
            // Anything but the exact text "true" counts as unchecked, the same rule that set the
            // box.
            const bool initial = variable->initValue == QLatin1String("true");
            if (box->isChecked() != initial)
                skinParameters->insert(variable->name, box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
        } else if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            if (edit->text() != variable->initValue)
                skinParameters->insert(variable->name, edit->text());
        }
    }
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QStringList rows = it.value()->content();
        // The tables and the cloners share their keys, so the lookup finds the cloner this table
        // was built from.
        if (skinTables && rows != cloners.value(it.key())->clonerTableContent)
            skinTables->insert(it.key(), rows.join(QLatin1Char('\\')));
    }
    // Unlike the parameters and tables, each colour shown is stored, even if it equals the
    // default.
    for (auto it = modifiedColorButtons.cbegin(); it != modifiedColorButtons.cend(); ++it) {
        if (skinColors)
            skinColors->insert(it.key(), uint(it.value()->color().rgba()));
    }
    defaultColorButtons.clear();
    modifiedColorButtons.clear();
    // The emptied and refilled maps are complete at this point; listeners that read them on either
    // signal see the new settings.
    emit outputSkinEdited();
    emit signalAutoGenerateOutput();
}

// The colour's title is the link between the two swatches: it is looked up from the clicked
// default button and then leads to the modified one.
void FhOutputSkinWidget::skinColorReset()
{
    auto *button = qobject_cast<FhColorButton *>(sender());
    if (!button)
        return;
    const QString title = defaultColorButtons.key(button);
    if (FhColorButton *modified = modifiedColorButtons.value(title))
        modified->setColor(button->color());
}

void FhOutputSkinWidget::slotEmitOutputSkinEdited()
{
    emit outputSkinEdited();
}

void FhOutputSkinWidget::slotEmitGenerateOutput()
{
    emit signalGenerateOutput();
}

void FhOutputSkinWidget::slotEmitAutoGenerateOutput()
{
    emit signalAutoGenerateOutput();
}

void FhOutputSkinWidget::slotEmitSignalNewSkinEditor(bool newWindow)
{
    // The request goes out as a signal of the project, so it reaches whoever listens there; once
    // the project is gone it is dropped.
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef())
        emit project->newSkinEditorWindow(newWindow);
}

void FhOutputSkinWidget::slotEmitSignalSupportPackage(QWidget *parent, QSharedPointer<HlvPanoramaProject> project)
{
    // Sent through this widget's own project, while the argument passes on the project the editor
    // named.
    if (const QSharedPointer<HlvPanoramaProject> live = m_project.toStrongRef())
        emit live->supportPackage(parent, project);
}
