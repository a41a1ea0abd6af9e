/*
 * Builds the form for the current node's input image, video, background sound and leveling, and
 * keeps it in step with the stored settings. updateValues copies the model into the editors with
 * m_noFeedback set, so the change signals it raises do not come back as edits. In the other
 * direction the input, video and leveling editors end in slotInputEdited, which reads the whole
 * form into a new FhPanoInput, compares it with the stored one and hands the controller the record
 * with one property code. The copy buttons go through slotCopyInputParamToTour instead. The
 * converter factory is shared by the panels and set from outside.
 */
#include "panoramapropertieswidget.h"

#include "bgsoundpropertieswidget.h"
#include "convertdialog.h"
#include "fhcollapseheader.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertyedits.h"
#include "fhsystem.h"
#include "fhtournodescombobox.h"
#include "fhvalueeditors.h"
#include "fhvideofile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "propertiespanelsignals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The function-local static is built on first use and shared by all panels. It stays empty until
// setConverterFactory is called.
PanoramaPropertiesWidget::ConverterFactory &converterFactory()
{
    static PanoramaPropertiesWidget::ConverterFactory factory;
    return factory;
}

// Skips null entries. The closing stretch takes the spare width, so the widgets stay together at
// the left of the row.
QHBoxLayout *side(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        if (w)
            row->addWidget(w);
    row->addStretch();
    return row;
}

qint64 hundredths(double v)
{
    return qint64(std::llround(v * 100.0));
}

// Null when the node, its config or the input is missing, so callers need just one test before
// they touch the node's input.
HlvConfigPanoramaInput *inputOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *config = node ? node->config() : nullptr;
    return config ? config->input() : nullptr;
}

} // namespace

// Takes effect for panels that already exist too, since slotConvert looks the factory up at each
// click. An empty factory makes the Convert button do nothing.
void PanoramaPropertiesWidget::setConverterFactory(ConverterFactory factory)
{
    converterFactory() = std::move(factory);
}

// ffmpeg is looked for once per panel; showAltRow uses the result to enable the convert buttons,
// so a later change of the answer needs a new panel.
PanoramaPropertiesWidget::PanoramaPropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                   QWidget *parent)
    : FhPropsPanel(controller, parent), m_ffmpeg(ffmpegAvailable())
{
    QStringList patterns;
    // Builds the space-separated pattern list that Qt's file filters expect: the suffixes jpg and
    // png would give "*.jpg *.png".
    for (const QString &suffix : supportedImageSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    const QString imagePatterns = patterns.join(QLatin1Char(' '));
    const QString videoFilter = tr("Videos (%1)").arg(FhVideoFile::videoWildcards()) + QStringLiteral(";; All Files(*.*)");

    // ---- Input ---------------------------------------------------------------
    auto *inputBody = new QWidget(this);
    auto *grid = new QGridLayout(inputBody);
    // The running grid row. A label goes in at row and the field beside it at row++, so the label
    // has to be added before its field.
    int row = 0;
    grid->addWidget(new QLabel(tr("Input Image:"), inputBody), row++, 0, 1, 2);

    m_type = new QComboBox(inputBody);
    // The type number travels as item data and is found again with findData and currentData, so
    // the order of the entries does not matter to the stored value. The first entry is also the
    // fallback for a stored type that is not listed.
    for (int t : {InputTypeAuto, InputTypeEquirectangular, InputTypeCubeFaces, InputTypeCylindrical, InputTypeFlat,
                  InputTypeStrip, InputTypeStripVr, InputTypeCross, InputTypeTee, InputTypeQuickTime})
        m_type->addItem(inputTypeName(t), t);
    // Connected after the list is filled: the first item added to an empty combo box becomes
    // current and emits currentIndexChanged, which would run slotTypeChanged before the rows it
    // shows and hides exist.
    connect(m_type, &QComboBox::currentIndexChanged, this, &PanoramaPropertiesWidget::slotTypeChanged);
    m_copyType = copyButton(tr("Copy input type to all nodes."));
    grid->addWidget(new QLabel(tr("Type:"), inputBody), row, 0);
    grid->addLayout(side({m_type, m_copyType}), row++, 1);

    m_stereoLabel = new QLabel(tr("Stereo Pair:"), inputBody);
    m_lr = new QRadioButton(tr("L/R"), inputBody);
    m_rl = new QRadioButton(tr("R/L"), inputBody);
    // Switching the order toggles both buttons, so slotInputEdited runs twice. Both calls read
    // m_lr after it has changed and therefore see the same choice.
    connect(m_lr, &QRadioButton::toggled, this, &PanoramaPropertiesWidget::slotInputEdited);
    connect(m_rl, &QRadioButton::toggled, this, &PanoramaPropertiesWidget::slotInputEdited);
    m_copyStereo = copyButton(tr("Copy stereo order to all nodes."));
    grid->addWidget(m_stereoLabel, row, 0);
    grid->addLayout(side({m_lr, m_rl, m_copyStereo}), row++, 1);

    m_hfovLabel = new QLabel(tr("Horizontal FoV:"), inputBody);
    m_hfov = new FhDoubleSpinBox(inputBody);
    m_hfov->setRange(0.1, 360);
    m_hfov->setDecimals(1);
    // editingFinished keeps a half-typed angle from being stored; typing 120 does not pass through
    // 1 and 12.
    connect(m_hfov, &QDoubleSpinBox::editingFinished, this, &PanoramaPropertiesWidget::slotInputEdited);
    grid->addWidget(m_hfovLabel, row, 0);
    grid->addWidget(m_hfov, row++, 1);

    m_fileLabel = new QLabel(tr("File:"), inputBody);
    m_file = fileField(tr("Input File"), tr("All (%1 *.mov);;Images (%1);;QuickTime VR (*.mov)").arg(imagePatterns));
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &PanoramaPropertiesWidget::slotInputEdited);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &PanoramaPropertiesWidget::slotInputEdited);
    grid->addWidget(m_fileLabel, row, 0);
    grid->addLayout(side({m_file, m_file->openButton}), row++, 1);

    // The position in this list is also the index into m_faces and cubeFaceFilenames, from 0 for
    // front to 5 for bottom. Reordering the labels would show stored files under the wrong face.
    const QStringList faceLabels{tr("Front:"), tr("Right:"), tr("Back:"), tr("Left:"), tr("Top:"), tr("Bottom:")};
    for (const QString &label : faceLabels) {
        auto *l = new QLabel(label, inputBody);
        FhFileLabelEdit *face = fileField(tr("Cube Face Image"), tr("Images (%1)").arg(imagePatterns));
        connect(face, &FhFileLabelEdit::editingFinished, this, &PanoramaPropertiesWidget::slotInputEdited);
        connect(face, &FhFileLabelEdit::fileDropped, this, &PanoramaPropertiesWidget::slotInputEdited);
        grid->addWidget(l, row, 0);
        grid->addLayout(side({face, face->openButton}), row++, 1);
        m_faceLabels << l;
        m_faces << face;
    }
    auto *convert = new QPushButton(tr("Convert Input"), inputBody);
    connect(convert, &QPushButton::clicked, this, &PanoramaPropertiesWidget::slotConvert);
    grid->addLayout(side({convert}), row++, 1);
    auto *line = new QFrame(inputBody);
    line->setFrameShape(QFrame::HLine);
    line->setMinimumHeight(15);
    grid->addWidget(line, row++, 0, 1, 2);

    auto *videoHead = new QHBoxLayout;
    videoHead->addWidget(new QLabel(tr("Input Video:"), inputBody));
    videoHead->addWidget(new FhInfoIcon(tr("If an input video has been specified, it will play back if the browser "
                                           "supports the format.\nOtherwise, the input image will be displayed."),
                                        QString(), QString(), inputBody));
    videoHead->addStretch();
    grid->addLayout(videoHead, row++, 0, 1, 2);

    m_video = fileField(tr("Input Video"), videoFilter);
    // Goes to slotInputVideoChanged rather than straight to slotInputEdited, because the video
    // type has to be picked from the new file first; that slot then stores both.
    connect(m_video, &FhFileLabelEdit::editingFinished, this, &PanoramaPropertiesWidget::slotInputVideoChanged);
    connect(m_video, &FhFileLabelEdit::fileDropped, this, &PanoramaPropertiesWidget::slotInputVideoChanged);
    grid->addWidget(new QLabel(tr("File:"), inputBody), row, 0);
    grid->addLayout(side({m_video, m_video->openButton}), row++, 1);
    for (int i = 0; i < FhPanoInput::AltVideoCount; ++i) {
        FhFileLabelEdit *alt = fileField(tr("Alternative File"), videoFilter);
        auto *gen = new QPushButton(QIcon(QStringLiteral(":/images/actions/gears.png")), QString(), inputBody);
        gen->setToolTip(tr("Convert Video File"));
        // Slots run in the order they were connected: the next row is opened first, then the new
        // file name is stored.
        connect(alt, &FhFileLabelEdit::editingFinished, this, &PanoramaPropertiesWidget::slotAltVideoChanged);
        connect(alt, &FhFileLabelEdit::editingFinished, this, &PanoramaPropertiesWidget::slotInputEdited);
        connect(alt, &FhFileLabelEdit::fileDropped, this, &PanoramaPropertiesWidget::slotAltVideoChanged);
        connect(alt, &FhFileLabelEdit::fileDropped, this, &PanoramaPropertiesWidget::slotInputEdited);
        connect(gen, &QPushButton::pressed, this, &PanoramaPropertiesWidget::slotGenerateAltVideo);
        // One label serves the whole group; the rows after the first leave the label column empty.
        if (i == 0)
            grid->addWidget(new QLabel(tr("Alternative File(s):"), inputBody), row, 0);
        grid->addLayout(side({alt, gen, alt->openButton}), row++, 1);
        m_altVideos << alt;
        m_altConvert << gen;
    }
    m_videoLevel = new QDoubleSpinBox(inputBody);
    m_videoLevel->setRange(0, 1);
    m_videoLevel->setSingleStep(0.1);
    m_videoLevel->setDecimals(2);
    connect(m_videoLevel, &QDoubleSpinBox::valueChanged, this, &PanoramaPropertiesWidget::slotInputEdited);
    grid->addWidget(new QLabel(tr("Level:"), inputBody), row, 0);
    grid->addLayout(side({m_videoLevel}), row++, 1);
    m_videoType = new QComboBox(inputBody);
    // The numbers are the item data that is stored as videoType. slotInputVideoChanged looks up
    // the same two values, so both places must change together.
    m_videoType->addItem(enumName(FhEnumTable::Projection, 14), 14);
    m_videoType->addItem(enumName(FhEnumTable::Projection, 1), 1);
    connect(m_videoType, &QComboBox::currentIndexChanged, this, &PanoramaPropertiesWidget::slotInputEdited);
    grid->addWidget(new QLabel(tr("Type:"), inputBody), row, 0);
    grid->addLayout(side({m_videoType}), row++, 1);
    m_startOnLoad = new QCheckBox(tr("Start on Load"), inputBody);
    m_startMuted = new QCheckBox(tr("Start muted"), inputBody);
    connect(m_startOnLoad, &QCheckBox::stateChanged, this, &PanoramaPropertiesWidget::slotInputEdited);
    connect(m_startMuted, &QCheckBox::stateChanged, this, &PanoramaPropertiesWidget::slotInputEdited);
    grid->addWidget(new QLabel(tr("Auto-start:"), inputBody), row, 0);
    grid->addLayout(side({m_startOnLoad}), row++, 1);
    grid->addLayout(side({m_startMuted}), row++, 1);

    // The end action has two editors: this one also offers the tour's nodes, m_endList has just
    // the fixed actions. updateValues shows one of them depending on isTour, and slotInputEdited
    // reads the one that is shown. The fixed actions have their numbers as text here because the
    // picker's values are strings that can also be node ids.
    m_endPicker = new FhTourNodesCombobox(project(), false, inputBody);
    m_endPicker->addExtraValue(videoEndActionName(0), QStringLiteral("0"));
    m_endPicker->addExtraValue(videoEndActionName(1), QStringLiteral("1"));
    m_endPicker->addExtraValue(videoEndActionName(2), QStringLiteral("2"));
    connect(m_endPicker, &QComboBox::currentIndexChanged, this, &PanoramaPropertiesWidget::slotTypeChanged);
    m_endList = new QComboBox(inputBody);
    m_endList->addItem(videoEndActionName(0), 0);
    m_endList->addItem(videoEndActionName(1), 1);
    m_endList->addItem(videoEndActionName(2), 2);
    connect(m_endList, &QComboBox::currentIndexChanged, this, &PanoramaPropertiesWidget::slotTypeChanged);
    auto *endInfo = new FhInfoIcon(tr("If you pick a tour node as the end action,\nthis node will open once the video "
                                      "has finished."),
                                   QString(), QString(), inputBody);
    grid->addWidget(new QLabel(tr("End Action:"), inputBody), row, 0);
    grid->addLayout(side({m_endPicker, m_endList, endInfo}), row++, 1);
    m_targetLabel = new QLabel(tr("Target View:"), inputBody);
    m_targetView = new QComboBox(inputBody);
    // Position and item data must stay equal: updateValues selects these entries by index, while
    // slotInputEdited and slotTargetViewChanged go by the data.
    m_targetView->addItem(tr("Default View"), 0);
    m_targetView->addItem(tr("Current View"), 1);
    m_targetView->addItem(tr("Forward"), 2);
    m_targetView->addItem(tr("Backward"), 3);
    m_targetView->addItem(tr("Specific View"), 4);
    // A typed view is a value, not a new entry of the list.
    m_targetView->setInsertPolicy(QComboBox::NoInsert);
    // The order of these two connections matters. For "Specific View" the first slot makes the box
    // editable and empties it, so the second reads the edit text and does not store the entry's
    // caption as a view.
    connect(m_targetView, &QComboBox::currentIndexChanged, this, &PanoramaPropertiesWidget::slotTargetViewChanged);
    connect(m_targetView, &QComboBox::currentIndexChanged, this, &PanoramaPropertiesWidget::slotInputEdited);
    grid->addWidget(m_targetLabel, row, 0);
    grid->addLayout(side({m_targetView}), row++, 1);

    // The title is kept untranslated and passed to addCollapseHeader beside the translated header,
    // so that argument stays the same in every language.
    const char *const inputTitle = QT_TR_NOOP("Input");
    auto *inputHeader = new FhCollapseHeader(tr(inputTitle), inputBody, this);
    panelLayout()->addWidget(inputHeader);
    panelLayout()->addWidget(inputBody);
    addCollapseHeader(inputHeader, true, inputTitle);

    // ---- Background sound ----------------------------------------------------
    m_bgSound = new BgSoundPropertiesWidget(controller, false, this);
    const char *const soundTitle = QT_TR_NOOP("Background Sound");
    auto *soundHeader = new FhCollapseHeader(tr(soundTitle), m_bgSound, this);
    panelLayout()->addWidget(soundHeader);
    panelLayout()->addWidget(m_bgSound);
    addCollapseHeader(soundHeader, false, soundTitle);

    // ---- Leveling ------------------------------------------------------------
    auto *levelBody = new QWidget(this);
    auto *levelGrid = new QGridLayout(levelBody);
    m_pitch = new FhDoubleSpinBox(levelBody);
    m_roll = new FhDoubleSpinBox(levelBody);
    for (FhDoubleSpinBox *b : {m_pitch, m_roll}) {
        b->setRange(-360, 360);
        b->setDecimals(2);
        b->setSuffix(QStringLiteral("\u00B0"));
        // Stored on each change of value, not on leaving the field. Values set by updateValues
        // arrive here too and are stopped by m_noFeedback.
        connect(b, &QDoubleSpinBox::valueChanged, this, &PanoramaPropertiesWidget::slotInputEdited);
    }
    auto *levelInfo = new FhInfoIcon(tr("Level the panorama by holding down the 'L' key on your keyboard\nand "
                                        "dragging with the mouse in the Viewer."),
                                     QStringLiteral("project-setup"), QStringLiteral("image-preparation/leveling"),
                                     levelBody);
    m_copyLeveling = copyButton(tr("Copy leveling to all nodes."));
    auto *pitchRow = side({m_pitch, levelInfo});
    // The row holds pitch box, info icon and stretch at 0, 1 and 2. The gap goes in at 2 and the
    // button at 3, which pushes the stretch to 4 and keeps the button next to the icon.
    pitchRow->insertSpacing(2, 10);
    pitchRow->insertWidget(3, m_copyLeveling);
    levelGrid->addWidget(new QLabel(tr("Pitch:"), levelBody), 0, 0);
    levelGrid->addLayout(pitchRow, 0, 1);
    levelGrid->addWidget(new QLabel(tr("Roll:"), levelBody), 1, 0);
    levelGrid->addLayout(side({m_roll}), 1, 1);
    // Row 2 is empty and takes the spare height, so the two angle rows stay at the top.
    levelGrid->setRowStretch(2, 2);
    const char *const levelTitle = QT_TR_NOOP("Leveling");
    auto *levelHeader = new FhCollapseHeader(tr(levelTitle), levelBody, this);
    panelLayout()->addWidget(levelHeader);
    panelLayout()->addWidget(levelBody);
    addCollapseHeader(levelHeader, false, levelTitle);
    panelLayout()->addStretch();

    const HlvPanoramaProjectSPtr p = project();
    // A starting folder for a panel without a node: the project's base path once it has a file
    // name, the Documents folder before. updateValues replaces it as soon as there is a node with
    // an input.
    const QString start = p && !p->fileName().isEmpty()
        ? p->basePath(true)
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (FhFileLabelEdit *e : QList<FhFileLabelEdit *>{m_file, m_video} + m_faces)
        e->basePath = start;
    // Needed besides updateValues, which returns before it reaches the rows when there is no
    // project or no node input.
    updateRowVisibility();
    updateValues();
    // The panel refreshes itself when the model changes under it.
    if (const HlvPanoramaProjectSPtr p = project()) {
        // The fields hold a copy of the project's base path, which has to be taken again when the
        // project reports a new one.
        connect(p.data(), &HlvPanoramaProject::basePathChanged, this, &PanoramaPropertiesWidget::updateValues);
    }
}

// The copy buttons share one slot, which tells them apart by sender(). A new button needs its own
// branch there, or its click is ignored.
QPushButton *PanoramaPropertiesWidget::copyButton(const QString &tip)
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
    b->setToolTip(tip);
    connect(b, &QPushButton::clicked, this, &PanoramaPropertiesWidget::slotCopyInputParamToTour);
    return b;
}

// The field brings its own openButton. The caller has to put that button into the layout and show,
// hide and enable it along with the field.
FhFileLabelEdit *PanoramaPropertiesWidget::fileField(const QString &caption, const QString &filter)
{
    auto *e = new FhFileLabelEdit(QString(), this);
    e->dialogCaption = caption;
    e->fileFilter = filter;
    e->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    e->openButton->setText(QString());
    return e;
}

// Prefers the field's full path, in the platform's separators, and falls back to the text when no
// path is set. On Windows C:/pano/a.mp4 comes back as C:\pano\a.mp4, so code that needs Qt's form
// has to convert it back, as slotInputVideoChanged does.
QString PanoramaPropertiesWidget::fullPathOrText(const FhFileLabelEdit *edit)
{
    if (!edit->filePath.isEmpty())
        return QDir::toNativeSeparators(edit->filePath);
    return labelTextOrEmpty(edit);
}

// The text alone, even when the field has a full path. The input file and the cube faces are
// stored in this form, the videos through fullPathOrText.
QString PanoramaPropertiesWidget::shownText(const FhFileLabelEdit *edit)
{
    return labelTextOrEmpty(edit);
}

// Null without a project, so callers test the result or go through inputOf, which does.
FhPanoramaNodeSPtr PanoramaPropertiesWidget::currentNode() const
{
    const HlvPanoramaProjectSPtr p = project();
    return p ? p->currentNode() : FhPanoramaNodeSPtr();
}

void PanoramaPropertiesWidget::showAltRow(int i, bool open)
{
    FhFileLabelEdit *alt = m_altVideos.at(i);
    for (QWidget *w : {static_cast<QWidget *>(alt), static_cast<QWidget *>(alt->openButton),
                       static_cast<QWidget *>(m_altConvert.at(i))}) {
        w->setVisible(open);
        w->setEnabled(open);
    }
    // Has to follow the loop, which enabled the button with the rest of the row: without ffmpeg
    // the button stays visible but disabled.
    m_altConvert.at(i)->setEnabled(open && m_ffmpeg);
}

// Goes by the type selected in the combo box, not by the stored one, so the rows follow a choice
// before it is saved. Works without a node as well; the rows that depend on the loaded panorama
// are then decided without it.
void PanoramaPropertiesWidget::updateRowVisibility()
{
    const FhPanoramaNodeSPtr node = currentNode();
    const HlvPanoramaProjectSPtr p = project();
    const bool cube = m_type->currentData().toInt() == InputTypeCubeFaces;
    for (int i = 0; i < m_faces.size(); ++i) {
        m_faceLabels.at(i)->setVisible(cube);
        m_faces.at(i)->setVisible(cube);
        m_faces.at(i)->openButton->setVisible(cube);
    }
    m_fileLabel->setVisible(!cube);
    m_file->setVisible(!cube);
    m_file->openButton->setVisible(!cube);
    const QSharedPointer<HlvPanorama> pano = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    // The angle also shows when the loaded panorama itself reports type 3, for example while the
    // combo box is set to Auto.
    const bool cylindrical = m_type->currentData().toInt() == InputTypeCylindrical || (pano && pano->panoramaType() == 3);
    m_hfovLabel->setVisible(cylindrical);
    m_hfov->setVisible(cylindrical);
    // The stereo rows depend on the loaded panorama alone; the selected type plays no part.
    const bool stereo = pano && pano->stereo;
    m_stereoLabel->setVisible(stereo);
    m_lr->setVisible(stereo);
    m_rl->setVisible(stereo);
    m_copyStereo->setVisible(stereo && p && p->isTour());
}

// Does nothing without a project or node input, so the editors then keep what they showed before.
void PanoramaPropertiesWidget::updateValues()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = currentNode();
    HlvConfigPanoramaInput *input = inputOf(node);
    if (!p || !input)
        return;
    // Stays set until the end of the method. A return added in between would leave the flag on,
    // and slotInputEdited would drop the user's edits from then on.
    m_noFeedback = true;
    const FhPanoInput stored(input);
    // The base path is used when the project has a file name or the input is cube faces; otherwise
    // the fields get an empty one.
    const QString start = !p->fileName().isEmpty() || stored.type == InputTypeCubeFaces ? p->basePath(true) : QString();
    // findData gives -1 for a type that is not listed; qMax turns that into entry 0, Auto.
    m_type->setCurrentIndex(qMax(0, m_type->findData(stored.type)));
    m_file->basePath = start;
    m_file->setFile(stored.filename);
    for (int i = 0; i < m_faces.size(); ++i) {
        m_faces.at(i)->basePath = start;
        // value(i) gives an empty name when the stored list is shorter than the six fields.
        m_faces.at(i)->setFile(stored.cubeFaceFilenames.value(i));
    }
    (stored.stereoLR ? m_lr : m_rl)->setChecked(true);
    m_video->basePath = start;
    m_video->setFile(stored.videoFile);
    if (!stored.videoFile.isEmpty()) {
        // A row is open if it is the first, has a file, or follows rows that are all filled. With
        // files a, none, none, rows 0 and 1 open and row 2 stays shut: there is one free row to
        // fill in next.
        bool allBefore = true;
        for (int i = 0; i < m_altVideos.size(); ++i) {
            const QString alt = stored.altVideoFiles.value(i);
            m_altVideos.at(i)->setFile(alt);
            showAltRow(i, i == 0 || !alt.isEmpty() || allBefore);
            allBefore = allBefore && !alt.isEmpty();
        }
    } else {
        // Only the first row stays in sight, disabled until a video is set.
        for (int i = 0; i < m_altVideos.size(); ++i) {
            FhFileLabelEdit *alt = m_altVideos.at(i);
            alt->setFile(QString());
            showAltRow(i, false);
            // showAltRow has just hidden and disabled the whole row; this brings the first one
            // back into sight but leaves it disabled.
            alt->setVisible(i == 0);
            alt->openButton->setVisible(i == 0);
            m_altConvert.at(i)->setVisible(i == 0);
        }
    }
    for (FhFileLabelEdit *alt : std::as_const(m_altVideos))
        alt->basePath = start;
    m_videoLevel->setValue(stored.videoLevel);
    m_videoType->setCurrentIndex(m_videoType->findData(stored.videoType));
    m_startOnLoad->setChecked(stored.startOnLoad);
    m_startMuted->setChecked(stored.startMutedMobile);

    m_endPicker->setComboboxDirty();
    bool showTarget = false;
    if (p->isTour()) {
        // Action 100 means that nextNodeId names the node to open, and just then a target view
        // makes sense. Other actions are looked up by their number as text, so action 1 selects
        // the extra value "1". slotInputEdited writes the same pairs.
        if (stored.videoEndAction == 100) {
            m_endPicker->setCurrentValue(stored.nextNodeId);
            showTarget = true;
        } else {
            m_endPicker->setCurrentValue(QString::number(stored.videoEndAction));
        }
    } else {
        m_endList->setCurrentIndex(qMax(0, m_endList->findData(stored.videoEndAction)));
    }
    m_targetLabel->setVisible(showTarget);
    m_targetView->setVisible(showTarget);

    // Back to a plain list first; the branch for a typed view makes the box editable again.
    m_targetView->setEditable(false);
    const QString tv = stored.targetView;
    if (tv.isEmpty())
        m_targetView->setCurrentIndex(0);
    else if (tv == QLatin1String("$(cur)") || tv == QLatin1String("$cur"))
        m_targetView->setCurrentIndex(1);
    else if (tv == QLatin1String("$(fwd)") || tv == QLatin1String("$fwd"))
        m_targetView->setCurrentIndex(2);
    else if (tv == QLatin1String("$(bwd)") || tv == QLatin1String("$bwd"))
        m_targetView->setCurrentIndex(3);
    else {
        // Selecting entry 4 can run slotTargetViewChanged, which clears the text, so the stored
        // view is set afterwards. If entry 4 was already current no signal comes, which is why the
        // box is made editable here too.
        m_targetView->setCurrentIndex(4);
        m_targetView->setEditable(true);
        m_targetView->setEditText(tv);
        // slotTargetViewChanged may already have connected this line edit; UniqueConnection keeps
        // one finished edit from being handled twice.
        connect(m_targetView->lineEdit(), &QLineEdit::editingFinished, this,
                &PanoramaPropertiesWidget::slotInputEdited, Qt::UniqueConnection);
    }
    m_hfov->setValue(stored.hFov);
    setSpinValueRounded(m_pitch, stored.levelPitch);
    setSpinValueRounded(m_roll, stored.levelRoll);

    // node cannot be null here, since inputOf would have returned null for it above.
    m_bgSound->showSound(node->backgroundSoundElement());

    const bool tour = p->isTour();
    m_copyType->setVisible(tour);
    m_copyLeveling->setVisible(tour);
    m_endPicker->setVisible(tour);
    m_endPicker->setEnabled(tour);
    m_endList->setVisible(!tour);
    // Reads the type combo box, so it has to come after the stored type was selected.
    updateRowVisibility();
    m_noFeedback = false;
}

// Serves the type box and both end action boxes. The rows are updated even while updateValues
// runs; the storing half is then stopped by m_noFeedback.
void PanoramaPropertiesWidget::slotTypeChanged()
{
    updateRowVisibility();
    slotInputEdited();
}

void PanoramaPropertiesWidget::slotInputEdited()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = currentNode();
    HlvConfigPanoramaInput *input = inputOf(node);
    // Ends the signals raised by updateValues, and also edits made while there is no node to store
    // them in.
    if (!p || !input || m_noFeedback)
        return;
    const FhPanoInput stored(input);
    QObject *from = sender();
    // A file field can finish editing without a change. For the input file the full path is
    // compared with the stored name, because the shown text need not be the same string.
    if (from == m_file && fullPathOrText(m_file) == stored.filename)
        return;
    // The sender may be another kind of editor than a face's.
    const int face = int(m_faces.indexOf(dynamic_cast<FhFileLabelEdit *>(from)));
    if (face >= 0 && shownText(m_faces.at(face)) == stored.cubeFaceFilenames.value(face))
        return;

    // Starts as a copy of the stored input, so settings without an editor here keep their values.
    // The unique_ptr frees the record when the method returns without passing it on.
    auto r = std::make_unique<FhPanoInput>(stored);
    r->type = m_type->currentData().toInt();
    r->filename = shownText(m_file);
    for (int i = 0; i < m_faces.size(); ++i)
        r->cubeFaceFilenames[i] = shownText(m_faces.at(i));
    r->videoFile = fullPathOrText(m_video);
    for (int i = 0; i < m_altVideos.size(); ++i)
        r->altVideoFiles[i] = fullPathOrText(m_altVideos.at(i));
    r->videoLevel = m_videoLevel->value();
    r->stereoLR = m_lr->isChecked();
    r->videoType = m_videoType->currentData().toInt();
    r->startOnLoad = m_startOnLoad->isChecked();
    r->startMutedMobile = m_startMuted->isChecked();
    // nextNodeId is cleared unless a node is picked, so an old node id does not stay behind a
    // fixed action. A picked node gives 100 and its id; the picker's value "2" gives action 2 and
    // no id.
    if (!p->isTour()) {
        r->videoEndAction = m_endList->currentData().toInt();
        r->nextNodeId.clear();
    } else if (m_endPicker->isNodeSelected()) {
        r->videoEndAction = 100;
        r->nextNodeId = m_endPicker->currentValue();
    } else {
        r->videoEndAction = m_endPicker->currentValue().toInt();
        r->nextNodeId.clear();
    }
    // The reverse of the selection in updateValues. Entry 4 falls to the default and stores what
    // was typed.
    switch (m_targetView->currentData().toInt()) {
    case 0: r->targetView.clear(); break;
    case 1: r->targetView = QStringLiteral("$(cur)"); break;
    case 2: r->targetView = QStringLiteral("$(fwd)"); break;
    case 3: r->targetView = QStringLiteral("$(bwd)"); break;
    default: r->targetView = m_targetView->currentText(); break;
    }
    r->hFov = m_hfov->value();
    r->levelPitch = m_pitch->value();
    r->levelRoll = m_roll->value();

    // The controller gets the whole record but one code and one text. takes replaces an earlier
    // choice, takesIfNone keeps it. A new video file together with a new video type is reported as
    // the video file; a new type together with a new angle is reported as the angle, because that
    // test comes later.
    int code = PanoInputUnchanged;
    QString text;
    const auto takes = [&](int c, const QString &t) {
        code = c;
        text = t;
    };
    const auto takesIfNone = [&](int c, const QString &t) {
        if (code == PanoInputUnchanged)
            takes(c, t);
    };
    if (r->type != stored.type) {
        takes(PanoInputType, tr("Change Input Type"));
        // Runs before the comparisons below, which therefore see r as this call leaves it.
        r->applyInputTypeChange(input, node);
    } else if (r->filename != stored.filename) {
        takes(PanoInputFilename, tr("Change Input File"));
    } else if (r->cubeFaceFilenames != stored.cubeFaceFilenames) {
        takes(PanoInputCubeFaceFiles, tr("Change Cube File"));
    }
    if (r->stereoLR != stored.stereoLR)
        takes(PanoInputStereoLR, tr("Change Stereo Pair Order"));
    if (r->videoFile != stored.videoFile)
        takes(PanoInputVideoFile, tr("Change Input Video File"));
    if (r->altVideoFiles != stored.altVideoFiles)
        takes(PanoInputAltVideoFiles, tr("Change Alternative Video File"));
    if (r->videoLevel != stored.videoLevel)
        takesIfNone(PanoInputVideoLevel, tr("Change Video Level"));
    if (r->videoType != stored.videoType)
        takesIfNone(PanoInputVideoType, tr("Change Video Type"));
    if (r->startOnLoad != stored.startOnLoad)
        takesIfNone(PanoInputStartOnLoad, tr("Change Video Start on Load"));
    if (r->startMutedMobile != stored.startMutedMobile)
        takesIfNone(PanoInputStartMutedMobile, tr("Change Video Start Muted"));
    if (r->videoEndAction != stored.videoEndAction || r->nextNodeId != stored.nextNodeId)
        takes(PanoInputVideoEndAction, tr("Change Video End Action"));
    if (r->targetView != stored.targetView)
        takesIfNone(PanoInputTargetView, tr("Change Target View"));
    if (r->hFov != stored.hFov)
        takes(PanoInputHFov, tr("Edit Horizontal FoV"));
    // The box rounds what it is given: a stored 1.2345 shows as 1.23. An exact comparison would
    // report a pitch edit whenever some other field is changed; in hundredths both are 123.
    if (hundredths(r->levelPitch) != hundredths(stored.levelPitch))
        takes(PanoInputLevelPitch, tr("Edit Leveling Pitch"));
    if (hundredths(r->levelRoll) != hundredths(stored.levelRoll))
        takes(PanoInputLevelRoll, tr("Edit Leveling Roll"));
    if (code == PanoInputUnchanged)
        return;

    // Has to be worked out before r.release() below, after which r is null. One empty face is
    // enough to make it false.
    bool allFaces = true;
    for (const QString &f : std::as_const(r->cubeFaceFilenames))
        allFaces = allFaces && !f.isEmpty();
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotModifyInput(node, r.release(), PanoInputProperty(code), text);
    // A single cube face changes no image while others are missing, so the signal waits until all
    // of them have a file. Without a controller nothing was stored, yet the signal is still sent.
    if (code == PanoInputFilename || (code == PanoInputCubeFaceFiles && allFaces))
        emit inputImageChanged();
}

// Sets the video type from the frame's proportions before the edit is stored, so a choice the user
// made earlier is replaced whenever a new video is entered.
void PanoramaPropertiesWidget::slotInputVideoChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = currentNode();
    if (!p || !node)
        return;
    const QString path = node->expandFilename(QDir::fromNativeSeparators(fullPathOrText(m_video)), true);
    const QSize size = FhVideoFile(path).frameSize();
    {
        // Without the blocker the new index would call slotInputEdited by itself. Blocked, the
        // file and the type go out in the single call at the end.
        const QSignalBlocker blocker(m_videoType);
        // Width to height of 3:2 selects 14: 1536 x 1024 gives 3072 on both sides. 3840 x 1920
        // gives 5760 against 7680 and selects 1. The tests for a size above 0 matter because 0 x 0
        // would also compare equal.
        const bool threeByTwo = size.width() > 0 && size.height() > 0 && size.height() * 3 == size.width() * 2;
        m_videoType->setCurrentIndex(m_videoType->findData(threeByTwo ? 14 : 1));
    }
    slotInputEdited();
}

// Opens the row after each filled one. The loop covers rows 0 and 1 and opens 1 and 2, so it needs
// at least three fields. It does not close rows; updateValues does that.
void PanoramaPropertiesWidget::slotAltVideoChanged()
{
    for (int j = 0; j < 2; ++j) {
        if (!labelTextOrEmpty(m_altVideos.at(j)).isEmpty())
            showAltRow(j + 1, true);
    }
}

void PanoramaPropertiesWidget::slotGenerateAltVideo()
{
    if (!project())
        return;
    // The button's place in m_altConvert is the row number, which the dialog gets as its first
    // argument. A call that does not come from one of these buttons gives -1.
    const int i = int(m_altConvert.indexOf(qobject_cast<QPushButton *>(sender())));
    if (i < 0)
        return;
    auto *dialog = new ConvertDialog(i, fullPathOrText(m_video), nullptr, currentNode(), this);
    connect(dialog, &ConvertDialog::conversionFinished, this, &PanoramaPropertiesWidget::slotMediaFileConverted);
    // exec runs until the dialog is closed and the dialog is deleted right after, so its
    // conversionFinished has to come before that to be received.
    dialog->exec();
    delete dialog;
}

void PanoramaPropertiesWidget::slotMediaFileConverted(int index, QString filename)
{
    if (index < 0 || index >= m_altVideos.size())
        return;
    // Then runs the same two steps as a file typed into the field, in the same order. sender() is
    // now the dialog, so the early returns for unchanged fields in slotInputEdited do not apply.
    m_altVideos.at(index)->setFile(filename);
    slotAltVideoChanged();
    slotInputEdited();
}

// Not held back by m_noFeedback: it also runs when updateValues selects an entry, which is why
// updateValues sets the text after the index.
void PanoramaPropertiesWidget::slotTargetViewChanged()
{
    if (m_targetView->currentData().toInt() == 4) {
        m_targetView->setEditable(true);
        m_targetView->setEditText(QString());
        // setEditable(false) deletes the line edit and its connection with it, so the new one has
        // to be connected each time the box becomes editable.
        connect(m_targetView->lineEdit(), &QLineEdit::editingFinished, this,
                &PanoramaPropertiesWidget::slotInputEdited, Qt::UniqueConnection);
    } else {
        m_targetView->setEditable(false);
    }
}

void PanoramaPropertiesWidget::slotCopyInputParamToTour()
{
    const HlvPanoramaProjectSPtr p = project();
    // With a single node there is nothing to copy to.
    if (!p || p->nodeCount() <= 1)
        return;
    FhPanoInput r(inputOf(currentNode()));
    // The values come from the form, not from the stored input. More fields are filled than one
    // button needs; the code chosen below tells the receiver which of them is meant.
    r.type = m_type->currentData().toInt();
    r.filename = shownText(m_file);
    for (int i = 0; i < m_faces.size(); ++i)
        r.cubeFaceFilenames[i] = shownText(m_faces.at(i));
    r.stereoLR = m_lr->isChecked();
    r.hFov = m_hfov->value();
    r.levelPitch = m_pitch->value();
    r.levelRoll = m_roll->value();
    QObject *from = sender();
    int code;
    QString name;
    if (from == m_copyLeveling) {
        code = PanoInputLeveling;
        name = tr("Leveling");
    } else if (from == m_copyType) {
        code = PanoInputType;
        name = tr("Input Type");
    } else if (from == m_copyStereo) {
        code = PanoInputStereoLR;
        name = tr("Stereo Order");
    } else {
        // Also leaves the method before code could be used without a value.
        return;
    }
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->propertyEdits().slotCopyInputParameterToTourNodes(currentNode(), &r, PanoInputProperty(code), name);
}

void PanoramaPropertiesWidget::slotConvert()
{
    const ConverterFactory &factory = converterFactory();
    if (!factory || !project())
        return;
    // The factory may return null, for which no dialog opens. The unique_ptr deletes the dialog
    // when exec returns, so dialogs do not pile up as children of the panel.
    std::unique_ptr<QDialog> dialog(factory(controller(), currentNode(), this));
    if (dialog)
        dialog->exec();
}

void PanoramaPropertiesWidget::connectSignals(PropertiesPanelSignals *relay)
{
    // The base class connects its own signals here; leaving the call out would cut them off from
    // the relay.
    FhPropsPanel::connectSignals(relay);
    connect(this, &PanoramaPropertiesWidget::inputImageChanged, relay, &PropertiesPanelSignals::inputImageChanged);
}
