/*
 * Shows the script of the selected code elements, lets the user edit it, save it or bind it to a
 * file, and follows changes of that file. An edit leaves as a carrier, a fresh SkinElementCode
 * with the changed field set, sent along with the id of that property; fill() brings the stored
 * state back into the widgets. Three members join both directions: the file watcher, the list of
 * files that may be read and the reload flag. skinOpened() renews the first two for a new skin,
 * while fill() loads the bound file when the flag is set.
 */
#include "skinpropertiescode.h"
#include "fhsavefile.h"

#include "skinproperties.h"
#include "skinpropertiescodeproperties.h"

#include "externalfilestable.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhfilelabel.h"
#include "fhmultilineinputdialog.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "localfilestable.h"
#include "skinelementcode.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QPlainTextEdit>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QTextStream>

namespace {

QPushButton *iconButton(const QString &icon, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setIcon(QIcon(icon));
    b->setToolTip(tip);
    // In a dialog, Return presses an auto-default button, so confirming a nearby field could set
    // this one off.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The raw pointers are valid only as long as something else, such as the caller's list, holds the
// elements. Elements of another kind are left out, so the result can be shorter than the input, or
// empty.
QList<SkinElementCode *> codeElements(const QList<SkinElementSPtr> &elements)
{
    QList<SkinElementCode *> codes;
    for (const SkinElementSPtr &e : elements) {
        if (auto *code = dynamic_cast<SkinElementCode *>(e.data()))
            codes << code;
    }
    return codes;
}

} // namespace

// The content widget must already have a QGridLayout, as the cast here is unchecked. Rows 0 and 1
// hold the script and its buttons, row 2 the file binding, rows 3 and 5 are gaps, and the labels
// in rows 4 and 6 wait for the tables that setCodeFileTables() puts beside them.
SkinPropertiesCode::SkinPropertiesCode(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *g = static_cast<QGridLayout *>(c->layout());
    g->addWidget(new QLabel(tr("Code:"), c), 0, 0, Qt::AlignTop);
    codeEdit = new FhTextEdit(c);
    // The script is read back with toPlainText(), so pasted formatting would be visible here but
    // not kept.
    codeEdit->setAcceptRichText(false);
    g->addWidget(codeEdit, 0, 1, 2, 1);
    connect(codeEdit, &FhTextEdit::editingFinished, this, &SkinPropertiesCode::slotCodeModified);

    codeEditorButton = iconButton(QStringLiteral(":/images/actions/edit.png"), tr("Open Editor"), c);
    g->addWidget(codeEditorButton, 0, 2, Qt::AlignTop);
    connect(codeEditorButton, &QPushButton::clicked, this, &SkinPropertiesCode::openCodeEditor);
    codeSaveButton = iconButton(QStringLiteral(":/images/save.png"), tr("Save to file and make external"), c);
    g->addWidget(codeSaveButton, 1, 2, Qt::AlignTop);
    connect(codeSaveButton, &QPushButton::clicked, this, &SkinPropertiesCode::slotSaveCode);

    auto *fileRow = new QHBoxLayout;
    codeFromFile = new QCheckBox(tr("From File"), c);
    fileRow->addWidget(codeFromFile);
    fileRow->addStretch();
    codeFileEdit = new FhFileLabelEdit(QString(), c);
    codeFileEdit->dialogCaption = tr("Code File");
    codeFileEdit->fileFilter = QStringLiteral("*.js *.txt");
    codeFileEdit->absolutePaths = true;
    codeFileEdit->openButton->setText(QString());
    codeFileEdit->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    fileRow->addWidget(codeFileEdit, 1);
    fileRow->addWidget(codeFileEdit->openButton);
    g->addLayout(fileRow, 2, 1);
    // The box also emits this when fill() changes it; during filling codeFromFileToggled() adapts
    // the widgets and sends nothing.
    connect(codeFromFile, &QCheckBox::stateChanged, this, &SkinPropertiesCode::codeFromFileToggled);
    connect(codeFileEdit, &FhFileLabelEdit::editingFinished, this, &SkinPropertiesCode::slotCodeFilenameChanged);
    connect(codeFileEdit, &FhFileLabelEdit::fileDropped, this, &SkinPropertiesCode::slotCodeFilenameChanged);

    g->addItem(new QSpacerItem(15, 15, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);
    g->addWidget(new QLabel(tr("External Files:"), c), 4, 0, Qt::AlignTop);
    g->addItem(new QSpacerItem(15, 15, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 0);
    g->addWidget(new QLabel(tr("Local Files:"), c), 6, 0, Qt::AlignTop);
    // The box has not changed state yet, so no signal has set the enabled states; this call
    // matches them to the unchecked start.
    slotSetupCodeWidgets();

    m_codeWatcher = new QFileSystemWatcher(this);
    connect(m_codeWatcher, &QFileSystemWatcher::fileChanged, this, &SkinPropertiesCode::slotCodeFileChanged);
}

SkinPropertiesCodeProperties *SkinPropertiesCode::customProperties() const
{
    // Callers use the result without a check, so the panel has to own that section before fill()
    // or an edit runs.
    return m_panel->section<SkinPropertiesCodeProperties>();
}

void SkinPropertiesCode::slotSetupCodeWidgets()
{
    // A mixed selection leaves the box partially checked, which counts as not from a file here:
    // the editor stays writable and the file name is locked.
    const bool fromFile = codeFromFile->checkState() == Qt::Checked;
    codeEdit->setReadOnly(fromFile);
    codeSaveButton->setEnabled(!fromFile);
    codeFileEdit->setEnabled(fromFile);
    codeFileEdit->openButton->setEnabled(fromFile);
}

// The tables edit the lists of one element, so they are made anew when
// another element comes first; the panel keeps that element alive meanwhile.
void SkinPropertiesCode::setCodeFileTables(const SkinElementSPtr &owner)
{
    auto *code = dynamic_cast<SkinElementCode *>(owner.data());
    if (!code)
        return;
    // For the same owner the tables' pointers into its lists still hold, so refreshing the rows is
    // enough.
    if (owner == m_codeFilesOwner && codeExternalFilesTable) {
        codeExternalFilesTable->slotUpdateEditTable();
        codeLocalFilesTable->slotUpdateEditTable();
        return;
    }
    // The old tables point into the lists of the previous owner. They go before m_codeFilesOwner
    // is replaced, since that assignment may release the last reference to it. On the first call
    // both pointers are null and delete does nothing.
    delete codeExternalFilesTable;
    delete codeLocalFilesTable;
    m_codeFilesOwner = owner;
    QWidget *c = m_content;
    auto *g = static_cast<QGridLayout *>(c->layout());
    codeExternalFilesTable = new ExternalFilesTable(&code->codeExternalFiles, c);
    g->addWidget(codeExternalFilesTable, 4, 1, 1, 2);
    connect(codeExternalFilesTable, &ExternalFilesTable::signalAddExternalFile, this,
            &SkinPropertiesCode::slotAddExternalFile);
    connect(codeExternalFilesTable, &ExternalFilesTable::signalModifyExternalFile, this,
            &SkinPropertiesCode::slotModifyExternalFile);
    connect(codeExternalFilesTable, &ExternalFilesTable::signalRemoveExternalFile, this,
            &SkinPropertiesCode::slotRemoveExternalFile);
    connect(codeExternalFilesTable, &ExternalFilesTable::signalRearrangeExternalFile, this,
            &SkinPropertiesCode::slotRearrangeExternalFile);
    codeLocalFilesTable = new LocalFilesTable(m_controller, &code->codeLocalFiles, c);
    g->addWidget(codeLocalFilesTable, 6, 1, 1, 2);
    connect(codeLocalFilesTable, &LocalFilesTable::signalAddLocalFile, this, &SkinPropertiesCode::slotAddLocalFile);
    connect(codeLocalFilesTable, &LocalFilesTable::signalModifyLocalFile, this,
            &SkinPropertiesCode::slotModifyLocalFile);
    connect(codeLocalFilesTable, &LocalFilesTable::signalRemoveLocalFile, this,
            &SkinPropertiesCode::slotRemoveLocalFile);
    // Made after the panel was shown, so they are shown by hand.
    codeExternalFilesTable->show();
    codeLocalFilesTable->show();
    codeExternalFilesTable->slotUpdateEditTable();
    codeLocalFilesTable->slotUpdateEditTable();
}

// Sends the whole text as one change and then rebuilds the custom property fields from it. The
// parse comes second because it may send a change of its own, which belongs after the script that
// caused it.
void SkinPropertiesCode::slotCodeModified()
{
    if (filling())
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !m_controller.toStrongRef())
        return;
    const QString text = codeEdit->toPlainText();
    // The shared pointer made for sending takes ownership of the carrier.
    auto *carrier = new SkinElementCode(model);
    carrier->code = text;
    sendElement(SkinElementSPtr(carrier), Code);
    customProperties()->slotParseCodeProperties(text);
}

// Serves as an editor or, when the script comes from a file, as a mere viewer whose result is
// dropped even if the dialog is accepted.
void SkinPropertiesCode::openCodeEditor()
{
    const bool fromFile = codeFromFile->checkState() == Qt::Checked;
    FhMultiLineInputDialog dialog(m_panel, fromFile ? tr("Value") : tr("Enter Value"), tr("Code:"),
                                  codeEdit->toPlainText(), fromFile, true);
    dialog.setObjectName(QStringLiteral("codeEditorDialog"));
    if (!fromFile)
        dialog.plainEdit()->selectAll();
    bool accepted = false;
    const QString text = dialog.getText(&accepted);
    if (!accepted || fromFile)
        return;
    codeEdit->setPlainText(text);
    // Leads to slotCodeModified(), so text from the dialog takes the same path as text typed in
    // place.
    emit codeEdit->editingFinished();
}

void SkinPropertiesCode::codeFromFileToggled()
{
    // Runs ahead of the filling check so that the widgets also follow a state set by fill().
    slotSetupCodeWidgets();
    if (filling())
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !model->activeElement())
        return;
    // Set before sending, because the fill() that follows the change looks at this flag to decide
    // whether to load the file.
    m_codeReload = true;
    auto *carrier = new SkinElementCode(model);
    carrier->codeFromFile = codeFromFile->isChecked();
    sendElement(SkinElementSPtr(carrier), CodeFromFile);
}

// Writes the script stored in the active element, not the text of the editor, and then binds the
// selection to the new file. If the dialog is cancelled or writing fails, the binding stays as it
// was.
void SkinPropertiesCode::slotSaveCode()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const SkinElementSPtr active = model->activeElement();
    auto *code = dynamic_cast<SkinElementCode *>(active.data());
    if (!code)
        return;
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.caption = tr("Save Code");
    request.filter = tr("Code Files (*.js *.txt);;All Files (*.*)");
    // The dialog starts at the file already named by the element, or else at the panel's last
    // path.
    request.startPath = code->codeFile.isEmpty() ? m_panel->lastPath() : code->codeFile;
    request.nativeDialog = nativeFileDialogs();
    const QString fn = askFileName(request);
    if (m_window)
        m_window->raise();
    if (fn.isEmpty())
        return;
    QString reason;
    if (!fhWriteWholeText(fn, code->code, &reason)) {
        FhAsker::warning(tr("Warning"), tr("Problem saving code file (%1)!").arg(reason));
        return;
    }
    FhAsker::information(tr("Information"), tr("Code file successfully saved."));
    // Both changes belong to one undo step. The name goes first, through
    // slotCodeFilenameChanged(), which also puts the file on the list of readable ones; when the
    // box is then checked there is a file to load.
    m_panel->slotBeginUndoMacro(tr("Make Code External"));
    codeFileEdit->setFile(fn);
    emit codeFileEdit->editingFinished();
    codeFromFile->setChecked(true);
    m_panel->slotEndUndoMacro();
}

// Stores the new name and loads the script from it. An empty name removes the binding: it is sent
// like another, but slotCodeFileChanged() stops at it, so the script stays.
void SkinPropertiesCode::slotCodeFilenameChanged()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    if (m_window)
        m_window->raise();
    const QString fn = codeFileEdit->absoluteFileName();
    // The user chose this file, so it may be read from now on.
    if (!fn.isEmpty() && !m_watchedCodeFiles.contains(fn))
        m_watchedCodeFiles << fn;
    const QList<SkinElementSPtr> &selection = model->selectedElements;
    // The new name and the script loaded from it are undone together. The label names the element
    // only when exactly one is selected.
    m_panel->slotBeginUndoMacro(selection.size() == 1 ? tr("Modify Element \"%1\"").arg(selection.first()->id)
                                             : tr("Modify Elements"));
    auto *carrier = new SkinElementCode(model);
    carrier->codeFile = fn;
    sendElement(SkinElementSPtr(carrier), CodeFile);
    // Has to follow the name change, since it finds its targets by comparing their stored codeFile
    // with fn.
    slotCodeFileChanged(fn);
    m_panel->slotEndUndoMacro();
}

// Tells whether a script file may be read: a listed file may, and so may one inside the skin's
// folder. A skin without a file path has no folder, so for it the list alone decides.
bool SkinPropertiesCode::codeFileAgreed(const QString &fn) const
{
    if (fn.isEmpty())
        return false;
    if (m_watchedCodeFiles.contains(fn))
        return true;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || model->filePath.isEmpty())
        return false;
    // Canonical paths resolve symbolic links, so a link in the skin's folder that leads elsewhere
    // is judged by its target.
    const QString folder = QFileInfo(QFileInfo(model->filePath).absolutePath()).canonicalFilePath();
    const QString canon = QFileInfo(fn).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist. The cleaned absolute path then
    // stands in, with ".." steps removed.
    const QString path = canon.isEmpty() ? QDir::cleanPath(QFileInfo(fn).absoluteFilePath()) : canon;
    // The added slash keeps sibling folders apart: with the folder "/skins/a", "/skins/a/js/x.js"
    // matches but "/skins/ab/x.js" does not.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// Reads the file and gives its text to the elements bound to it anywhere in the skin, selected or
// not. It is reached from the watcher, from slotCodeFilenameChanged() and from the reload in
// fill(). A file that cannot be opened leaves the scripts untouched.
void SkinPropertiesCode::slotCodeFileChanged(const QString &fn)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    // Only files of the skin's folder, or those the user agreed to when the
    // skin was opened or picked since, are read.
    if (!codeFileAgreed(fn))
        return;
    QFile file(fn);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    const QString text = in.readAll();
    // An editor that saves by replacing the file drops it from the watcher.
    if (!m_codeWatcher->files().contains(fn))
        m_codeWatcher->addPath(fn);
    // Walks the tree breadth first, starting below the root: with the children A and B and a C
    // inside B, the order is A, B, C. The queue holds shared pointers, so waiting elements stay
    // alive while the controller applies changes.
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &c : std::as_const(model->root->children))
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &c : std::as_const(e->children))
            queue.enqueue(c);
        auto *code = dynamic_cast<SkinElementCode *>(e.data());
        // The stored name has to equal fn character by character; another spelling of the same
        // path does not count. Whether codeFromFile is set plays no part.
        if (!code || code->codeFile != fn)
            continue;
        // Each element gets its own carrier and so its own change.
        auto *carrier = new SkinElementCode(model);
        carrier->code = text;
        controller->slotModifyElement(e, SkinElementSPtr(carrier), Code);
    }
}

// Shows the state the elements share, and an empty or partial state where they differ. The list
// must not be empty. The order matters: comparing the box and the file name with the stored values
// sets the reload flag, which the load near the end consumes.
void SkinPropertiesCode::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    Q_UNUSED(model)
    // Loading a file below refills the panel; the first element stays held.
    const SkinElementSPtr firstElement = elements.first();
    auto *first = dynamic_cast<SkinElementCode *>(firstElement.data());
    if (!first)
        return;
    // Elements of other kinds in the selection do not take part in the comparison.
    const QList<SkinElementCode *> codes = codeElements(elements);
    bool codeSame = true, fromFileSame = true, fileSame = true;
    for (const SkinElementCode *c : codes) {
        codeSame = codeSame && c->code == first->code;
        fromFileSame = fromFileSame && c->codeFromFile == first->codeFromFile;
        fileSame = fileSame && c->codeFile == first->codeFile;
    }
    auto *props = static_cast<QGridLayout *>(customProperties()->content()->layout());

    // Script.
    if (codeSame) {
        // A text that already matches is left alone, which keeps the cursor in place and spares
        // the property fields a rebuild.
        if (codeEdit->toPlainText() != first->code) {
            codeEdit->setPlainText(first->code);
            customProperties()->slotParseCodeProperties(first->code);
        } else if (first->code.isEmpty() && fromFileSame && !first->codeFromFile && props->count() == 0) {
            // So that an empty script shows the section's message.
            customProperties()->slotParseCodeProperties(first->code);
        }
    } else {
        codeEdit->clear();
    }

    // "From File": the bound files are watched only while they are the source.
    if (fromFileSame) {
        const Qt::CheckState state = first->codeFromFile ? Qt::Checked : Qt::Unchecked;
        // The widget still shows the state of the last fill, so a difference means that the source
        // of the script has changed.
        if (codeFromFile->checkState() != state)
            m_codeReload = true;
        codeFromFile->setCheckState(state);
        for (const SkinElementCode *c : codes) {
            if (c->codeFile.isEmpty())
                continue;
            if (first->codeFromFile) {
                // Checked first because a path is to be added once, must be allowed to be read,
                // and has to exist for QFileSystemWatcher to accept it.
                if (!m_codeWatcher->files().contains(c->codeFile) && codeFileAgreed(c->codeFile)
                    && QFileInfo::exists(c->codeFile))
                    m_codeWatcher->addPath(c->codeFile);
            } else if (m_codeWatcher->files().contains(c->codeFile)) {
                m_codeWatcher->removePath(c->codeFile);
            }
        }
    } else {
        codeFromFile->setCheckState(Qt::PartiallyChecked);
    }

    // Code file.
    if (fileSame) {
        // Compared before setFile() below overwrites the old name, which is the only trace of the
        // change.
        if (codeFileEdit->absoluteFileName() != first->codeFile)
            m_codeReload = true;
        bool anyFromFile = false;
        // The code elements share one name here, so this takes that single path off the watcher.
        // The condition below adds it again if an element uses it as its source and it exists and
        // may be read.
        for (const SkinElementCode *c : codes) {
            if (!c->codeFromFile)
                continue;
            anyFromFile = true;
            if (m_codeWatcher->files().contains(c->codeFile))
                m_codeWatcher->removePath(c->codeFile);
        }
        if (anyFromFile && !first->codeFile.isEmpty() && codeFileAgreed(first->codeFile)
            && QFileInfo::exists(first->codeFile) && !m_codeWatcher->files().contains(first->codeFile))
            m_codeWatcher->addPath(first->codeFile);
        codeFileEdit->setFile(first->codeFile);
    } else {
        codeFileEdit->clear();
    }

    // Reload from the file.
    if (first->codeFromFile && m_codeReload) {
        // Cleared before loading: the load sends changes that refill the panel, and a flag still
        // set would start the load again from there. If the first element does not use a file, the
        // flag stays set for a later fill().
        m_codeReload = false;
        const QString file = first->codeFile;
        if (file.isEmpty()) {
            codeEdit->clear();
        } else {
            // Loading pushes commands, whose refill would end this one's guard.
            const bool wasFilling = filling();
            slotCodeFileChanged(file);
            m_panel->setFilling(wasFilling);
        }
        // Rebuilds the fields from what the editor shows after the load. While the guard is on,
        // syncCodeProperties() sends nothing from here.
        customProperties()->slotParseCodeProperties(codeEdit->toPlainText());
    }

    // setCheckState() emits nothing when the state stays the same, so the enabled states are
    // brought up to date here in either case.
    slotSetupCodeWidgets();
    setCodeFileTables(firstElement);
}

void SkinPropertiesCode::skinOpened()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    // Watches and permissions end with the previous skin; what was agreed to there does not carry
    // over.
    if (!m_codeWatcher->files().isEmpty())
        m_codeWatcher->removePaths(m_codeWatcher->files());
    m_watchedCodeFiles.clear();

    // A skin may name script files anywhere on disk; those outside the
    // skin's own folder are read only after the user agreed to it.
    const QString skinFolder = model->filePath.isEmpty() ? QString()
                                                         : QFileInfo(model->filePath).absoluteDir().absolutePath();
    // Applies the folder test of codeFileAgreed() without its list. In a skin that has no file
    // path yet, each file counts as outside.
    auto inSkinFolder = [&skinFolder](const QString &file) {
        if (skinFolder.isEmpty())
            return false;
        const QString abs = QFileInfo(file).absoluteFilePath();
        const QString canon = QFileInfo(abs).canonicalFilePath();
        const QString folder = QFileInfo(skinFolder).canonicalFilePath();
        const QString path = canon.isEmpty() ? QDir::cleanPath(abs) : canon;
        return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
    };
    QList<SkinElementSPtr> codes;
    for (const SkinElementSPtr &e : model->elementsOfKind(SkinKind::Code)) {
        auto *code = dynamic_cast<SkinElementCode *>(e.data());
        // Files named by elements that do not use them as their source are neither asked about nor
        // read here.
        if (code && code->codeFromFile && !code->codeFile.isEmpty())
            codes << e;
    }
    QStringList outside;
    for (const SkinElementSPtr &e : std::as_const(codes)) {
        const QString file = static_cast<SkinElementCode *>(e.data())->codeFile;
        // Two elements bound to the same outside file give one line in the question.
        if (!inSkinFolder(file) && !outside.contains(file))
            outside << file;
    }
    // Stays true when there is nothing to ask about, so files in the skin's folder load without a
    // question.
    bool readOutside = true;
    if (!outside.isEmpty()) {
        readOutside = FhAsker::question(tr("Code Files"),
                                        tr("This skin reads the code of its code elements from files outside "
                                           "its folder:\n%1\n\nDo you want to load the code from these files?")
                                            .arg(outside.join(QLatin1Char('\n'))))
                      == FhAsker::Yes;
    }
    for (const SkinElementSPtr &e : std::as_const(codes)) {
        auto *code = static_cast<SkinElementCode *>(e.data());
        const QString file = code->codeFile;
        // With "js/a.js" in the folder and "/other/b.js" outside, a refusal still loads the first.
        // The second is not read, watched or listed, so codeFileAgreed() turns it down later as
        // well.
        if (readOutside || !outside.contains(file)) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                const QString text = QString::fromUtf8(f.readAll());
                // A script equal to the file's text sends no change, so opening a skin whose files
                // are unaltered does not modify it.
                if (text != code->code && controller) {
                    auto carrier = SkinElementSPtr(new SkinElementCode(model));
                    static_cast<SkinElementCode *>(carrier.data())->code = text;
                    controller->slotModifyElement(e, carrier, Code);
                }
            }
            m_codeWatcher->addPath(file);
            // Listed even if opening failed, so the file can be read without a new question once
            // it is available.
            m_watchedCodeFiles << file;
        }
    }
}
