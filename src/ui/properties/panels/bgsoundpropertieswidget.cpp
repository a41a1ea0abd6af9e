/*
 * Keeps a small form and one pinned media element in step. showSound() stores the element and
 * updateValues() fills the fields from it while m_updating is set. Input runs the other way,
 * mostly into slotBgSoundEdited(), which compares fields with element and then deletes, modifies
 * or creates the sound through the controller. Node mode and project mode share this path but end
 * in different controller calls, and the widgets that make sense only for a node stay null in
 * project mode. The controller is held weakly, so each slot that needs it locks it first and gives
 * up when it or its project is gone.
 */
#include "bgsoundpropertieswidget.h"

#include "fhpropertyedits.h"
#include "fhstoredname.h"

#include "convertdialog.h"
#include "fhaudiofilelabeledit.h"
#include "fhiconlabels.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhproject.h"
#include "fhsystem.h"
#include "fhvalueeditors.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <memory>

namespace {

// Null entries are skipped, so a caller can pass a button that exists in one mode only, such as
// m_levelCopy. The final stretch keeps the widgets at the left.
QHBoxLayout *rowLayout(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        if (w)
            row->addWidget(w);
    row->addStretch();
    return row;
}

QString forField(const QString &stored)
{
    return FhStoredName::of(stored);
}

// Relative comparison, so rounding noise is not taken for an edit: 0.5 against 0.5 plus 1e-13
// gives 0.1 > 0.5, which is false, while 0.5 against 0.51 gives about 1e10 > 0.5. When one level
// is 0 the right side is 0, and the smallest difference counts.
bool levelsDiffer(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 > std::min(std::abs(a), std::abs(b));
}

} // namespace

// Ranges and start values are set before the change signals are connected, so building the form
// never runs slotBgSoundEdited(). The closing updateEnabled() finds no sound yet and disables the
// editors other than the main file, which has to stay usable because choosing a file there is what
// creates a sound.
BgSoundPropertiesWidget::BgSoundPropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                 bool projectMode, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_projectMode(projectMode), m_ffmpeg(ffmpegAvailable())
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    const QString filter = FhSoundFile::fileDialogFilter();
    const QIcon openIcon(QStringLiteral(":/images/fileopen.png"));

    m_file = new FhAudioFileLabelEdit(QString(), this);
    m_file->dialogCaption = tr("Audio File");
    m_file->fileFilter = filter;
    m_file->openButton->setIcon(openIcon);
    m_file->openButton->setText(QString());
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
    auto *info = new FhInfoIcon(tr("To remove the background sound,\nright-click on the filename and choose 'Clear'!"),
                                QString(), QString(), this);
    grid->addWidget(new QLabel(tr("File:"), this), row, 0);
    grid->addLayout(rowLayout({m_file, m_file->playButton, m_file->openButton, info}), row++, 1);

    for (int i = 0; i < 3; ++i) {
        auto *alt = new FhAudioFileLabelEdit(QString(), this);
        alt->dialogCaption = tr("Alternative File");
        alt->fileFilter = filter;
        alt->openButton->setIcon(openIcon);
        alt->openButton->setText(QString());
        auto *gen = new QPushButton(QIcon(QStringLiteral(":/images/actions/gears.png")), QString(), this);
        // Qt calls slots in the order they were connected: the next row is opened first, then the
        // edit is written.
        connect(alt, &FhFileLabelEdit::editingFinished, this, &BgSoundPropertiesWidget::slotAltFileChanged);
        connect(alt, &FhFileLabelEdit::editingFinished, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
        connect(alt, &FhFileLabelEdit::fileDropped, this, &BgSoundPropertiesWidget::slotAltFileChanged);
        connect(alt, &FhFileLabelEdit::fileDropped, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
        connect(gen, &QPushButton::pressed, this, &BgSoundPropertiesWidget::slotGenerateAltFile);
        m_altFiles << alt;
        m_generate << gen;
        if (i == 0)
            grid->addWidget(new QLabel(tr("Alternative File(s):"), this), row, 0);
        grid->addLayout(rowLayout({alt, alt->playButton, gen, alt->openButton}), row++, 1);
        // Rows 1 and 2 start hidden and open once the row before them has a file.
        if (i > 0)
            showAltRow(i, false);
    }

    m_copyFiles = new QCheckBox(tr("Copy files to output"), this);
    m_copyFiles->setEnabled(false);
    connect(m_copyFiles, &QCheckBox::stateChanged, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
    grid->addLayout(rowLayout({m_copyFiles}), row++, 1);
    // Null in project mode, so every later use of m_keepPlaying tests the pointer or the mode
    // first.
    if (!m_projectMode) {
        m_keepPlaying = new QCheckBox(tr("Keep playing in other nodes"), this);
        connect(m_keepPlaying, &QCheckBox::stateChanged, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
        grid->addLayout(rowLayout({m_keepPlaying}), row++, 1);
    }

    m_level = new FhDoubleSpinBox(this);
    m_level->setRange(0, 1);
    m_level->setSingleStep(0.1);
    m_level->setDecimals(2);
    m_level->setToolTip(tr("Volume for the background sound"));
    connect(m_level, &QDoubleSpinBox::valueChanged, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
    if (!m_projectMode) {
        m_levelCopy = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
        m_levelCopy->setToolTip(tr("Copy background sound level to all nodes."));
        connect(m_levelCopy, &QPushButton::clicked, this, &BgSoundPropertiesWidget::slotCopyBgSoundToTour);
    }
    grid->addWidget(new QLabel(tr("Level:"), this), row, 0);
    grid->addLayout(rowLayout({m_level, m_levelCopy}), row++, 1);

    m_loop = new QSpinBox(this);
    m_loop->setRange(-1, 100000);
    m_loop->setValue(1);
    connect(m_loop, &QSpinBox::valueChanged, this, &BgSoundPropertiesWidget::slotBgSoundEdited);
    auto *loopInfo = new FhInfoIcon(tr("Use 0 for endless and -1 to avoid automatic start."), QString(), QString(), this);
    grid->addWidget(new QLabel(tr("Loop:"), this), row, 0);
    grid->addLayout(rowLayout({m_loop, loopInfo}), row++, 1);

    if (!m_projectMode) {
        m_soundCopy = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
        m_soundCopy->setFocusPolicy(Qt::ClickFocus);
        m_soundCopy->setToolTip(tr("Copy background sound to all nodes."));
        connect(m_soundCopy, &QPushButton::clicked, this, &BgSoundPropertiesWidget::slotCopyBgSoundToTour);
        grid->addWidget(new QLabel(tr("Copy Background Sound:"), this), row, 0);
        grid->addLayout(rowLayout({m_soundCopy}), row++, 1);
    }
    updateEnabled();
}

QString BgSoundPropertiesWidget::fieldFile(const FhAudioFileLabelEdit *field)
{
    return FhStoredName::of(field->filePath);
}

QString BgSoundPropertiesWidget::fieldValue(const FhAudioFileLabelEdit *field)
{
    const QString file = fieldFile(field);
    if (!file.isEmpty())
        return file;
    return FhStoredName::of(labelTextOrEmpty(field));
}

// Opens or closes one alternative row as a unit. The generate button is set a second time after
// the loop because an open row alone is not enough for it: it also needs FFmpeg.
void BgSoundPropertiesWidget::showAltRow(int i, bool open)
{
    FhAudioFileLabelEdit *alt = m_altFiles.at(i);
    for (QWidget *w : {static_cast<QWidget *>(alt), static_cast<QWidget *>(alt->openButton),
                       static_cast<QWidget *>(alt->playButton), static_cast<QWidget *>(m_generate.at(i))}) {
        w->setVisible(open);
        w->setEnabled(open);
    }
    m_generate.at(i)->setEnabled(open && m_ffmpeg);
}

// Depends on m_sound alone and ignores which alternative rows are open. updateValues() therefore
// calls it before showAltRow(), which then has the last word for each row.
void BgSoundPropertiesWidget::updateEnabled()
{
    const bool on = m_sound != nullptr;
    for (int i = 0; i < m_altFiles.size(); ++i) {
        m_altFiles.at(i)->setEnabled(on);
        m_altFiles.at(i)->openButton->setEnabled(on);
        m_generate.at(i)->setEnabled(on && m_ffmpeg);
    }
    m_level->setEnabled(on);
    m_loop->setEnabled(on);
    m_copyFiles->setEnabled(on);
    if (m_keepPlaying)
        m_keepPlaying->setEnabled(on);
}

void BgSoundPropertiesWidget::showSound(FhPanoramaElementPinnedMedia *sound)
{
    m_sound = sound;
    updateValues();
}

void BgSoundPropertiesWidget::updateValues()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p)
        return;
    // Filling spin boxes and check boxes emits the same signals as a user's edit. Without this
    // flag slotBgSoundEdited() would write half-filled fields back into the sound.
    m_updating = true;
    updateEnabled();
    const QString base = p->basePath(true);
    if (m_sound) {
        if (m_soundCopy)
            m_soundCopy->setEnabled(true);
        m_file->basePath = base;
        m_file->setFile(forField(m_sound->filename()));
        setSpinValueRounded(m_level, m_sound->level());
        m_loop->setValue(m_sound->loop());
        m_copyFiles->setChecked(m_sound->copyFile());
        if (m_keepPlaying)
            m_keepPlaying->setChecked(m_sound->nodeChangeKeep());
        // A row shows if it is the first, holds a file, or follows only filled rows, so there is
        // one free row after the last filled one. With files "a", none, none: row 0 shows, row 1
        // shows because allBefore is still true, then allBefore turns false and row 2 is hidden.
        bool allBefore = true;
        for (int i = 0; i < 3; ++i) {
            const QString alt = m_sound->altFileName(i);
            m_altFiles.at(i)->basePath = base;
            m_altFiles.at(i)->setFile(forField(alt));
            showAltRow(i, i == 0 || !alt.isEmpty() || allBefore);
            allBefore = allBefore && !alt.isEmpty();
        }
    } else {
        if (m_soundCopy)
            m_soundCopy->setEnabled(false);
        m_file->setFile(QString());
        for (FhAudioFileLabelEdit *alt : std::as_const(m_altFiles))
            alt->setFile(QString());
        m_level->setValue(1);
        m_loop->setValue(1);
    }
    // With no sound, the branch above leaves the base paths alone; they are set here so that the
    // fields already have one when the first file is chosen.
    if (p->currentNode()) {
        m_file->basePath = base;
        for (FhAudioFileLabelEdit *alt : std::as_const(m_altFiles))
            alt->basePath = base;
    }
    m_updating = false;
}

// Only opens rows; closing them again is left to updateValues(). The loop stops at 1 because row 2
// has no successor.
void BgSoundPropertiesWidget::slotAltFileChanged()
{
    for (int j = 0; j < 2; ++j) {
        if (!fieldValue(m_altFiles.at(j)).isEmpty())
            showAltRow(j + 1, true);
    }
}

void BgSoundPropertiesWidget::slotGenerateAltFile()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!m_sound || !p)
        return;
    // The three generate buttons share this slot, and the position of the sender in m_generate is
    // also the index of the alternative file. A call from elsewhere yields -1 and is ignored.
    const int i = int(m_generate.indexOf(qobject_cast<QPushButton *>(sender())));
    if (i < 0)
        return;
    // exec() blocks until the dialog closes, and conversionFinished arrives during that time, so
    // the dialog can be deleted directly afterwards.
    auto *dialog = new ConvertDialog(i, fieldFile(m_file), m_sound, p->currentNode(), this);
    connect(dialog, &ConvertDialog::conversionFinished, this, &BgSoundPropertiesWidget::slotMediaFileConverted);
    dialog->exec();
    delete dialog;
}

void BgSoundPropertiesWidget::slotMediaFileConverted(int index, QString filename)
{
    if (index < 0 || index >= m_altFiles.size())
        return;
    // The field has to hold the new file before slotBgSoundEdited() runs, because that slot reads
    // the fields. sender() is the dialog there, so the checks for an unchanged file are passed
    // over and the sound is written.
    m_altFiles.at(index)->setAudioFile(filename);
    slotAltFileChanged();
    slotBgSoundEdited();
}

// Common target of the editors. The sender matters only for the early exits; past those, the whole
// form is written to the sound, whichever field was edited.
void BgSoundPropertiesWidget::slotBgSoundEdited()
{
    if (m_updating)
        return;
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    if (!p)
        return;
    QObject *from = sender();
    const QString file = fieldFile(m_file);
    if (from == m_file) {
        // Leaving the field without changing it must not produce a controller call.
        if (m_sound && FhStoredName::same(file, m_sound->filename()))
            return;
        // An empty path alone does not mean an empty field: the label may still show a text, and
        // that text is used as the file name when a sound is created.
        if (!m_sound && file.isEmpty() && labelTextOrEmpty(m_file).isEmpty())
            return;
        // Clearing the file of a node's sound deletes the element, and m_sound is reset at once so
        // that no later edit reaches it. In project mode the code goes on instead and stores the
        // empty file name as a modification.
        if (m_sound && file.isEmpty() && labelTextOrEmpty(m_file).isEmpty()) {
            if (!m_projectMode) {
                c->slotDeletePanoramaElement(p->currentNode(), tr("Delete Background Sound"), m_sound);
                m_sound = nullptr;
                updateEnabled();
                return;
            }
        }
    }
    // The sender may be another kind of editor than an alternative file's.
    const int altIndex = int(m_altFiles.indexOf(dynamic_cast<FhAudioFileLabelEdit *>(from)));
    // An index of -1 means the sender is not an alternative field: the cast gave null, or it is
    // the main file field.
    if (m_sound && altIndex >= 0 && FhStoredName::same(fieldValue(m_altFiles.at(altIndex)), m_sound->altFileName(altIndex)))
        return;

    HlvPanoramaProject *pr = p.data();
    if (m_sound) {
        // The copy must be made before the first setter runs, since both the comparison below and
        // the node call need the previous values. It is freed when this block is left.
        const std::unique_ptr<FhPanoramaElementPinnedMedia> old(new FhPanoramaElementPinnedMedia(*m_sound));
        m_sound->setFilename(file, pr);
        for (int i = 0; i < 3; ++i)
            m_sound->setFilenameAt(i, fieldValue(m_altFiles.at(i)), pr);
        m_sound->setLevel(m_level->value());
        m_sound->setLoop(m_loop->value());
        m_sound->setCopyFile(m_copyFiles->isChecked());
        if (m_keepPlaying)
            m_sound->setNodeChangeKeep(m_keepPlaying->isChecked());

        // One property code describes the edit, and a later test overrides an earlier one: if both
        // file and level differ, MediaFile is replaced by MediaLevel.
        int code = 0;
        if (m_sound->filename() != old->filename())
            code = MediaFile;
        if (m_sound->altFileNames() != old->altFileNames())
            code = MediaFileListEntry;
        if (levelsDiffer(m_sound->level(), old->level()))
            code = MediaLevel;
        if (m_sound->loop() != old->loop())
            code = MediaLoop;
        if (m_sound->copyFile() != old->copyFile())
            code = MediaCopyFile;
        if (!m_projectMode && m_sound->nodeChangeKeep() != old->nodeChangeKeep())
            code = MediaKeepOnNodeChange;
        if (m_projectMode) {
            // The delete wording appears only when the file name is the reported change and is now
            // empty.
            const QString text = code == MediaFile && m_sound->filename().isEmpty() ? tr("Delete Project Background Sound")
                                                                             : tr("Modify Project Background Sound");
            c->propertyEdits().slotModifyProjectBgSound(new FhPanoramaElementPinnedMedia(*m_sound), text,
                                                        PanoramaElementProperty(code));
        } else {
            c->slotModifyPanoramaElement(p->currentNode(), tr("Modify Background Sound"), old.get(), m_sound,
                                         PanoramaElementProperty(code));
        }
        return;
    }

    // Reached when there is no sound yet. Only the main file is taken from the form; the other
    // fields are not read here.
    auto *element = new FhPanoramaElementPinnedMedia;
    element->setId(QStringLiteral("_background"));
    // Kind 0 is the value for which ConvertDialog chooses its audio mode.
    element->setMediaKind(0);
    element->setPan(-1);
    element->setTilt(-1);
    element->setNodeChangeKeep(true);
    element->setFilename(file.isEmpty() ? labelTextOrEmpty(m_file) : file, pr);
    // Set before the controller call, so that an edit from now on modifies this element instead of
    // creating another one.
    m_sound = element;
    if (m_projectMode)
        c->propertyEdits().slotModifyProjectBgSound(element, tr("Create Project Background Sound"), MediaFile);
    else
        c->slotCreatePanoramaElement(p->currentNode(), tr("Create Background Sound"), element, true);
}

void BgSoundPropertiesWidget::slotCopyBgSoundToTour()
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr p = c ? c->project() : HlvPanoramaProjectSPtr();
    // With a single node there is nothing to copy to. Both copy buttons arrive here, and the
    // sender decides between the level alone and the whole sound.
    if (!p || p->nodeCount() <= 1)
        return;
    if (sender() == m_levelCopy)
        c->propertyEdits().slotCopyBGSoundLevelToTourNodes(p->currentNode());
    else
        c->propertyEdits().slotCopyBGSoundToTourNodes(p->currentNode());
}
