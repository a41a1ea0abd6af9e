// The HTML5 output panel's sections "VR" and "Image": the VR mode with its
// skin, and how the panorama images are written: multiresolution tiles with
// automatic or manual levels, or single cube faces with the optimal size for
// the player window and a JPEG quality per face, and the preview image.

#include "fhelementedits.h"
#include "outputhtml5propertieswidget.h"

#include "outputhtml5panelhelpers.h"
#include "dialogcubefacequality.h"
#include "fhcollapseheader.h"
#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhfilelineedit.h"
#include "fhnodeimagerenderer.h"
#include "fhoutputskinwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvleveltilesize.h"
#include "hlvpanoramaproject.h"
#include "levelsedittable.h"
#include "skinfunctions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <memory>

namespace {

using namespace OutputHtml5PanelHelpers;

// A spin box with a slider between "low" and "high" labels, joined both ways.
QWidget *qualityRow(QSpinBox *spin, QSlider *slider, const QString &low, const QString &high)
{
    // The slider takes over the box's range, so the box needs its final range before this call;
    // with different ranges one would clamp the other's value. The two connections do not run in a
    // circle, because setValue() emits nothing for an unchanged value: 75 in the box moves the
    // slider to 75, the slider sets the box to 75 again, and there it ends.
    slider->setRange(spin->minimum(), spin->maximum());
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    QWidget *row = outputRowBox({spin, new QLabel(low), slider, new QLabel(high)});
    row->layout()->setSpacing(8);
    return row;
}

// Gives the stored number as it is, and 0 means that the face has no quality of its own. The
// callers replace it with the overall quality. Any index other than 0 to 4 reads the bottom face.
int storedFace(const HlvConfigQualtiyFace *f, int face)
{
    switch (face) {
    case 0: return f->front();
    case 1: return f->right();
    case 2: return f->back();
    case 3: return f->left();
    case 4: return f->top();
    default: return f->bottom();
    }
}

// Has to keep the same order of faces as storedFace(), otherwise an edit of one face would be
// stored for another.
void setStoredFace(HlvConfigQualtiyFace *f, int face, int value)
{
    switch (face) {
    case 0: f->setFront(value); break;
    case 1: f->setRight(value); break;
    case 2: f->setBack(value); break;
    case 3: f->setLeft(value); break;
    case 4: f->setTop(value); break;
    default: f->setBottom(value); break;
    }
}

} // namespace

void OutputHtml5PropertiesWidget::createVrWidgets()
{
    const char *const sectionTitle = QT_TR_NOOP("VR");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false, false);
    Vr &v = m_vr;

    v.enabled = new QCheckBox(tr("Enabled"));
    grid->addWidget(v.enabled, 0, 1);
    grid->addItem(new QSpacerItem(5, 5), 1, 0);
    // The chooser gets the addresses of the maps in m_vr and edits them in place, so its changes
    // need no reading back: compareVr() finds them in the members. Only its two part widgets are
    // placed in the grid. The chooser itself has no parent, and the panel's destructor deletes it.
    v.skin = new FhOutputSkinWidget(project(), &v.configuration, &v.tables, &v.colors, heldOutputRef(), true);
    grid->addWidget(new QLabel(tr("Skin:")), 2, 0);
    grid->addWidget(v.skin->selectorWidget, 2, 1);
    grid->addItem(new QSpacerItem(5, 5), 3, 0);
    grid->addWidget(v.skin->buttonsWidget, 4, 1);
    v.toggleButton = new QCheckBox(tr("Floating skin menu button"));
    grid->addWidget(v.toggleButton, 5, 1);

    auto edited = &OutputHtml5PropertiesWidget::outputEdited;
    for (QCheckBox *c : {v.enabled, v.toggleButton})
        connect(c, &QCheckBox::stateChanged, this, edited);
    connect(v.skin, &FhOutputSkinWidget::outputSkinEdited, this, edited);

    // New skins in the VR skin folder or the project folder join the list.
    v.watcher = new QFileSystemWatcher(this);
    // This folder stays watched for the panel's whole life, while basePathChanged() exchanges the
    // project folder added below.
    v.watcher->addPath(skinDir(true).absolutePath());
    const HlvPanoramaProjectSPtr pr = project();
    const QString base = pr ? pr->basePath(true) : QString();
    // A project may have no folder yet, and QFileSystemWatcher takes no empty path.
    // basePathChanged() adds the folder once there is one.
    if (!base.isEmpty())
        v.watcher->addPath(base);
    connect(v.watcher, &QFileSystemWatcher::directoryChanged, v.skin, &FhOutputSkinWidget::updateSkinsList);
}

void OutputHtml5PropertiesWidget::createImageWidgets()
{
    const char *const sectionTitle = QT_TR_NOOP("Image");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false, false);
    Image &m = m_img;

    m.quality = spinBox(1, 100);
    m.qualitySlider = new QSlider(Qt::Horizontal);
    grid->addWidget(new QLabel(tr("Quality:")), 0, 0);
    grid->addWidget(qualityRow(m.quality, m.qualitySlider, tr("Low"), tr("High")), 0, 1);
    m.multiRes = new QRadioButton(tr("Multi Res"));
    // Set before the signals are connected, so the default choice does not count as an edit.
    m.multiRes->setChecked(true);
    m.singleRes = new QRadioButton(tr("Single Res"));
    QWidget *resRow = outputRowBox({m.multiRes, m.singleRes});
    resRow->setMinimumHeight(25);
    grid->addWidget(resRow, 1, 1, Qt::AlignBottom);
    m.levelTileSize = spinBox(HlvLevelTileSize::minimum, HlvLevelTileSize::maximum, 1, QStringLiteral("px"));
    m.levelTileSizeLabel = new QLabel(tr("Level Tile Size:"));
    grid->addWidget(m.levelTileSizeLabel, 2, 0);
    grid->addWidget(outputRowBox({m.levelTileSize}), 2, 1);
    m.autoLevels = new QRadioButton(tr("Auto"));
    m.autoLevels->setChecked(true);
    m.manualLevels = new QRadioButton(tr("Manual"));
    // The group makes "Auto" and "Manual" exclusive, so listening to "Auto" alone is enough to
    // notice either choice.
    auto *levelChoice = new QButtonGroup(this);
    levelChoice->addButton(m.autoLevels);
    levelChoice->addButton(m.manualLevels);
    m.levelsLabel = new QLabel(tr("Levels:"));
    grid->addWidget(m.levelsLabel, 3, 0);
    grid->addWidget(outputRowBox({m.autoLevels, m.manualLevels}), 3, 1);
    m.levels = new LevelsEditTable(nullptr);
    grid->addWidget(m.levels, 4, 1);

    // The minimum has to stay 0: QSpinBox shows the special text below only at the minimum. With a
    // minimum of 10 the text would stand for 10, and a stored 0 could not be shown.
    m.cubeSize = spinBox(0, 10000, 10, QStringLiteral("px"));
    // A stored 0 gives every node faces of its own picture's size; the box
    // says so rather than showing one node's size, which an edit of any
    // other control would then store for all of them.
    m.cubeSize->setSpecialValueText(tr("Each node's own"));
    m.cubeSize->setToolTip(tr("Each node's own: the faces of every node have the size its own picture gives"));
    m.optimalTitle = new QLabel(tr("Optimal:"));
    m.optimal = new QLabel;
    m.optimal->setToolTip(tr("Optimal resolution for current window height and field of view (zoom) calculated for "
                             "window center"));
    m.cubeSizeLabel = new QLabel(tr("Cube Face Size:"));
    grid->addWidget(m.cubeSizeLabel, 5, 0);
    QWidget *cubeRow = outputRowBox({m.cubeSize, m.optimalTitle, m.optimal});
    cubeRow->layout()->setSpacing(10);
    grid->addWidget(cubeRow, 5, 1);
    m.tileQuality = new QPushButton(tr("Tile Quality..."));
    m.tileQuality->setToolTip(tr("Set individual JPEG-Quality for each cube face. This effects file size."));
    // In a dialog a push button can become the one that Enter presses. Both settings are turned
    // off so that Enter in one of the fields does not open the quality dialog.
    m.tileQuality->setDefault(false);
    m.tileQuality->setAutoDefault(false);
    grid->addWidget(outputRowBox({m.tileQuality}), 6, 1);
    m.interlacingLabel = new QLabel(tr("Interlacing:"));
    m.progressive = new QCheckBox(tr("Use progressive JPG"));
    grid->addWidget(m.interlacingLabel, 7, 0);
    grid->addWidget(m.progressive, 7, 1);
    m.cubeFile = new FhFileLineEdit;
    m.cubeFile->dialogCaption = tr("Image File Name");
    m.cubeFile->fileFilter = tr("Images (*.jpg)");
    m.cubeFile->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m.cubeFile->openButton->setText(QString());
    m.namesLabel = new QLabel(tr("Image Names:"));
    grid->addWidget(m.namesLabel, 8, 0);
    grid->addWidget(outputRowBox({m.cubeFile, m.cubeFile->openButton}), 8, 1);
    m.faceNames = new QComboBox;
    m.faceNames->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // An item shows the first and last name of its set but carries only the last one as data. That
    // name is what the output stores and what a refresh looks up, so it has to differ from set to
    // set.
    for (const QStringList &set : cubeFaceNameSets())
        m.faceNames->addItem(QStringLiteral("'%1'..'%2'").arg(set.first(), set.last()), set.last());
    m.faceNamesLabel = new QLabel(tr("Face Names:"));
    grid->addWidget(m.faceNamesLabel, 9, 0);
    grid->addWidget(outputRowBox({m.faceNames}), 9, 1);

    auto *preview = new QGroupBox(tr("Download / Preview"));
    auto *pg = new QGridLayout(preview);
    m.previewType = new QComboBox;
    m.previewType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    using P = HlvConfigPanoramaOutputPlayer;
    // The stored value travels as the item's data, so the items can be translated or reordered
    // without changing what is written to the output.
    m.previewType->addItem(tr("None"), int(P::PreviewNone));
    m.previewType->addItem(tr("Grayscale"), int(P::PreviewGrayscale));
    m.previewType->addItem(tr("Sepia"), int(P::PreviewSepia));
    m.previewType->addItem(tr("Color"), int(P::PreviewColor));
    m.previewType->addItem(tr("Gaussian Blur"), int(P::PreviewBlur));
    pg->addWidget(new QLabel(tr("Type:")), 0, 0);
    pg->addWidget(outputRowBox({m.previewType}), 0, 1);
    m.previewResolution = spinBox(2, 8);
    pg->addWidget(new QLabel(tr("Resolution:")), 1, 0);
    pg->addWidget(outputRowBox({new QLabel(QStringLiteral("1:")), m.previewResolution}), 1, 1);
    m.previewColor = new FhColorButton;
    m.previewColor->setAlphaEnabled(false);
    pg->addWidget(new QLabel(tr("Background Color:")), 2, 0);
    pg->addWidget(m.previewColor, 2, 1);
    m.previewQuality = spinBox(1, 100);
    m.previewSlider = new QSlider(Qt::Horizontal);
    pg->addWidget(new QLabel(tr("Quality:")), 3, 0);
    pg->addWidget(qualityRow(m.previewQuality, m.previewSlider, tr("Low"), tr("High")), 3, 1);
    grid->addWidget(preview, 10, 0, 1, 2);

    auto edited = &OutputHtml5PropertiesWidget::outputEdited;
    // The sliders are not connected to outputEdited() themselves. They move their spin boxes,
    // whose signals are connected here, so one drag step does not arrive twice.
    for (QSpinBox *s : {m.quality, m.levelTileSize, m.cubeSize, m.previewResolution, m.previewQuality})
        connect(s, &QSpinBox::valueChanged, this, edited);
    connect(m.progressive, &QCheckBox::stateChanged, this, edited);
    for (QComboBox *c : {m.faceNames, m.previewType})
        connect(c, &QComboBox::currentIndexChanged, this, edited);
    connect(m.previewColor, &FhColorButton::signalColorChanged, this, edited);
    connect(m.cubeFile, &QLineEdit::editingFinished, this, edited);
    // Qt calls the slots in the order of connection, so the choice is stored first and the rows
    // change afterwards. "Single Res" needs no connection, as choosing it turns "Multi Res" off.
    connect(m.multiRes, &QRadioButton::toggled, this, edited);
    connect(m.multiRes, &QRadioButton::toggled, this, &OutputHtml5PropertiesWidget::multiResToggled);
    // The level choice is not connected to outputEdited(), and no compare step looks at the
    // levels. They change through commands of their own, made in autoLevelsToggled() and
    // slotLevelModifiedOrAdded() with the code OutputLevels.
    connect(m.autoLevels, &QRadioButton::toggled, this, &OutputHtml5PropertiesWidget::autoLevelsToggled);
    connect(m.levels, &LevelsEditTable::signalAddOrModifyLevel, this,
            &OutputHtml5PropertiesWidget::slotLevelModifiedOrAdded);
    connect(m.optimal, &QLabel::linkActivated, this, &OutputHtml5PropertiesWidget::optimalValueClicked);
    connect(m.tileQuality, &QPushButton::clicked, this, &OutputHtml5PropertiesWidget::openCubefaceQuality);
}

void OutputHtml5PropertiesWidget::refreshVrSkin(const HlvConfigPanoramaOutputHtmlCss &h)
{
    Vr &v = m_vr;
    v.skin->setSkinFile(h.vrSkinFile());
    // The list is reloaded on the first refresh, when the output of the previous refresh is gone,
    // or when the skin file differs. Other refreshes skip the reload.
    if (!m_lastRefreshed || m_lastRefreshed->vrSkinFile() != h.vrSkinFile())
        v.skin->outputSkinsChanged();
    // Assigned after the calls above, so that the output's stored settings stand, whatever those
    // calls did to the maps the chooser shares.
    v.configuration = h.vrSkinConfiguration();
    v.tables = h.vrSkinTablesConfiguration();
    v.colors = h.vrSkinColorsConfiguration();
}

void OutputHtml5PropertiesWidget::refreshImage(const HlvConfigPanoramaOutputHtmlCss &h)
{
    Image &m = m_img;
    // Setting the slider is enough, since it passes the value on to the spin box.
    m.qualitySlider->setValue(h.quality());
    (h.levelTileEnabled() ? m.multiRes : m.singleRes)->setChecked(true);
    // Called directly because setChecked() emits nothing when the button was already checked, and
    // the rows have to match in that case too.
    multiResToggled();
    for (int face = 0; face < 6; ++face) {
        // With an overall quality of 85, a stored 0 becomes 85 in the array, while a stored 70
        // stays 70.
        const int own = storedFace(h.faceQuality(), face);
        m.faces[size_t(face)] = own != 0 ? own : h.quality();
    }
    m.previewQuality->setValue(h.previewQuality());
    m.cubeSize->setValue(h.tileSize());
    m.progressive->setChecked(h.progressiveJpeg());
    // Shown with the separators of the system; the comparison turns both sides back to "/", so
    // this alone is no change.
    m.cubeFile->setText(QDir::toNativeSeparators(h.cubeFileName()));
    // A name that is in none of the sets gives -1, which leaves the box without a choice.
    // compareImageFaces() takes that as "keep what is stored".
    m.faceNames->setCurrentIndex(
        m.faceNames->findData(h.cubeFaceNaming(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m.levelTileSize->setValue(h.levelTileSize());
    (h.levelTiles().isEmpty() ? m.autoLevels : m.manualLevels)->setChecked(true);
    selectData(m.previewType, h.preview());
    m.previewResolution->setValue(h.previewResolution());
    m.previewColor->setColor(h.previewTrackColor());
}

void OutputHtml5PropertiesWidget::refreshVrChecks(const HlvConfigPanoramaOutputHtmlCss &h)
{
    m_vr.enabled->setChecked(h.webvr()->enabled());
    m_vr.toggleButton->setChecked(h.webvr()->toggleSkinButton());
}

// Has no result to return: the caller learns of a difference through code, which stays as it was
// if nothing here differs.
void OutputHtml5PropertiesWidget::compareImageKind(const HlvConfigPanoramaOutputHtmlCss &was,
                                                   HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const Image &m = m_img;
    if (m.quality->value() != was.quality()) {
        copy.setQuality(m.quality->value());
        code = OutputQuality;
    }
    // The flag is stored as a number. Any value other than 0 counts as on, and only 1 or 0 is
    // written back, so a stored 2 with the button checked is no change.
    if (m.multiRes->isChecked() != bool(was.levelTileEnabled())) {
        copy.setLevelTileEnabled(m.multiRes->isChecked() ? 1 : 0);
        code = OutputMultiResolution;
    }
    if (m.levelTileSize->value() != was.levelTileSize()) {
        copy.setLevelTileSize(m.levelTileSize->value());
        code = OutputLevelTileSize;
    }
}

void OutputHtml5PropertiesWidget::compareImageFaces(const HlvConfigPanoramaOutputHtmlCss &was,
                                                    HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const Image &m = m_img;
    // 0 is a valid size here and means that each node keeps its own.
    if (m.cubeSize->value() != was.tileSize()) {
        copy.setTileSize(m.cubeSize->value());
        code = OutputCubeFaceSize;
    }
    if (m.previewQuality->value() != was.previewQuality()) {
        copy.setPreviewQuality(m.previewQuality->value());
        code = OutputPreviewQuality;
    }
    // Effective values are compared, as the array holds them. A stored 0 under a quality of 90
    // matches an entry of 90, so it stays 0 and the face is not given a number of its own. An
    // entry of 70 differs and is stored for that face.
    for (int face = 0; face < 6; ++face) {
        const int own = storedFace(was.faceQuality(), face);
        const int effective = own != 0 ? own : was.quality();
        if (m.faces[size_t(face)] != effective) {
            setStoredFace(copy.faceQuality(), face, m.faces[size_t(face)]);
            code = OutputFaceQuality;
        }
    }
    if (m.progressive->isChecked() != was.progressiveJpeg()) {
        copy.setProgressiveJpeg(m.progressive->isChecked());
        code = OutputProgressiveJpeg;
    }
    // The box shows native separators, so without slashes() on both sides each path with a folder
    // would look edited on Windows.
    if (slashes(m.cubeFile->text()) != slashes(was.cubeFileName())) {
        copy.setCubeFileName(slashes(m.cubeFile->text()));
        code = OutputCubeFileName;
    }
    // A stored set the list lacks shows no item: it is kept until the box
    // itself is changed.
    if (m.faceNames->currentIndex() >= 0 && m.faceNames->currentData().toString() != was.cubeFaceNaming()) {
        copy.setCubeFaceNaming(m.faceNames->currentData().toString());
        code = OutputCubeFaceNaming;
    }
    // Without a chosen item there is no value to compare, so the stored type is kept.
    if (m.previewType->currentIndex() >= 0 && currentData(m.previewType) != was.preview()) {
        copy.setPreview(currentData(m.previewType));
        code = OutputPreviewType;
    }
    if (m.previewResolution->value() != was.previewResolution()) {
        copy.setPreviewResolution(m.previewResolution->value());
        code = OutputPreviewResolution;
    }
    // Compared as 8-bit values, because QColor's own comparison also tells apart equal colors that
    // are held in different color models.
    if (m.previewColor->color().rgba() != was.previewTrackColor().rgba()) {
        copy.setPreviewTrackColor(m.previewColor->color());
        code = OutputPreviewTrackColor;
    }
}

void OutputHtml5PropertiesWidget::compareVr(const HlvConfigPanoramaOutputHtmlCss &was,
                                            HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const Vr &v = m_vr;
    if (v.enabled->isChecked() != was.webvr()->enabled()) {
        copy.webvr()->setEnabled(v.enabled->isChecked());
        code = OutputWebVrEnabled;
    }
    if (v.toggleButton->isChecked() != was.webvr()->toggleSkinButton()) {
        copy.webvr()->setToggleSkinButton(v.toggleButton->isChecked());
        code = OutputWebVrToggleSkinButton;
    }
    if (slashes(v.skin->skinFile()) != slashes(was.vrSkinFile())) {
        copy.setVrSkinFile(slashes(v.skin->skinFile()));
        code = OutputVrSkinFile;
    }
    // The three maps go together: a difference in one writes all of them under a single code. They
    // are read from the members, not from widgets, as the chooser has already changed them there.
    if (v.configuration != was.vrSkinConfiguration() || v.tables != was.vrSkinTablesConfiguration()
        || v.colors != was.vrSkinColorsConfiguration()) {
        copy.setVrSkinConfiguration(v.configuration);
        copy.setVrSkinTablesConfiguration(v.tables);
        copy.setVrSkinColorsConfiguration(v.colors);
        code = OutputVrSkinConfiguration;
    }
}

// Sorts the rows into those for tiles and those for single faces. The overall quality and the
// preview box are in neither list and stay visible in both modes.
void OutputHtml5PropertiesWidget::multiResToggled()
{
    Image &m = m_img;
    const bool multi = m.multiRes->isChecked();
    // The parent of a control is the row box made by outputRowBox(), so hiding it takes everything
    // in the row along. The labels stand in the grid on their own and are listed separately.
    for (QWidget *w : std::initializer_list<QWidget *>{m.levelTileSizeLabel, m.levelTileSize->parentWidget(),
                                                       m.levelsLabel, m.autoLevels->parentWidget()})
        w->setVisible(multi);
    // Null until createAdvancedWidgets() has built the group, which happens after the Image
    // section.
    if (m_multiGroup)
        m_multiGroup->setVisible(multi);
    // The table needs both choices, multiple resolutions and manual levels. autoLevelsToggled()
    // applies the same rule, so the two have to be changed together.
    m.levels->setVisible(multi && m.manualLevels->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{m.cubeSizeLabel, m.cubeSize->parentWidget(),
                                                       m.tileQuality->parentWidget(), m.interlacingLabel,
                                                       m.progressive, m.namesLabel, m.cubeFile->parentWidget(),
                                                       m.faceNamesLabel, m.faceNames->parentWidget()})
        w->setVisible(!multi);
}

void OutputHtml5PropertiesWidget::autoLevelsToggled()
{
    Image &m = m_img;
    m.levels->setVisible(m.multiRes->isChecked() && !m.autoLevels->isChecked());
    // Only a switch to "Auto" with levels still stored goes on from here. A switch to "Manual"
    // just shows the table, and levels are stored once the table reports one. During a refresh the
    // button is set from the output, and that must not delete anything.
    if (!m.autoLevels->isChecked() || m_updating || !m_edited || m_edited->levelTiles().isEmpty())
        return;
    HlvConfigPanoramaOutputHtmlCss *was = m_edited;
    auto *copy = new HlvConfigPanoramaOutputHtmlCss(was->node().cloneNode(true));
    // "Auto" is not stored as a flag: an output without levels is an automatic one, and
    // refreshImage() picks the button by the same test.
    copy->removeAllLevelTiles();
    m.levels->setOutput(copy);
    // The clone becomes the edited output before the command is issued, in the same order as in
    // outputEdited().
    setOutput(copy);
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(was, copy, OutputLevels, tr("Delete Multi Res Levels"));
}

// The table delivers the clone already changed, so nothing is compared here. The panel moves on to
// it first and then issues the command with the table's own text.
void OutputHtml5PropertiesWidget::slotLevelModifiedOrAdded(HlvConfigPanoramaOutputItem *outputConfig,
                                                           HlvConfigPanoramaOutputItem *modifiedOutputConfig,
                                                           QString text)
{
    setOutput(modifiedOutputConfig);
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(outputConfig, modifiedOutputConfig, OutputLevels, text);
}

void OutputHtml5PropertiesWidget::openCubefaceQuality()
{
    Image &m = m_img;
    // One dialog at a time. The pointer turns null when the dialog has closed and deleted itself,
    // and then the next click opens a new one.
    if (m.qualityDialog)
        return;
    // The dialog gets the panel's own array, not a copy. outputEdited() later reads the faces from
    // that array, so the dialog does not have to return anything.
    m.qualityDialog = new DialogCubefaceQuality(this, m.quality->value(), m.faces.data());
    m.qualityDialog->setAttribute(Qt::WA_DeleteOnClose);
    // On finished, not destroyed: the panel deletes an open dialog with its
    // children, and a slot of the panel must not run while it goes.
    connect(m.qualityDialog.data(), &QDialog::finished, this, &OutputHtml5PropertiesWidget::outputEdited);
    m.qualityDialog->setWindowModality(Qt::ApplicationModal);
    // show() returns at once and does not wait for the dialog as exec() would. The modality set
    // above still keeps the user from the other windows, and the result comes in through finished.
    m.qualityDialog->show();
    m.qualityDialog->move(m.cubeSize->mapToGlobal(QPoint(0, 0)));
    outputEdited();
}

void OutputHtml5PropertiesWidget::updateOptimalLabel()
{
    const HlvPanoramaProjectSPtr pr = project();
    const FhPanoramaNodeSPtr node = pr ? pr->currentNode() : FhPanoramaNodeSPtr();
    // Without a node there is nothing to calculate, and the label keeps its last text. The height
    // box is tested because createHtmlWidgets() may not have built it yet.
    if (!node || !m_page.windowHeight)
        return;
    const int n = FhNodeImageRenderer::optimalFaceSizeForWidth(*node, m_page.windowHeight->value(), 1);
    // One argument fills both places: %1 gives plain digits for the link, %L1 the digits as the
    // locale groups them. For 1500 the link holds "1500" and an English reader sees "1,500".
    m_img.optimal->setText(tr("<a href=\"%1\">%L1</a> px").arg(n));
}

void OutputHtml5PropertiesWidget::optimalValueClicked(QString link)
{
    // The plain digits in the link are what toInt() can read; a grouped "1,500" would give 0,
    // which stands for each node's own size. The changed box then emits valueChanged, and
    // outputEdited() stores the size like a typed one.
    m_img.cubeSize->setValue(link.toInt());
}

void OutputHtml5PropertiesWidget::outputSkinsChanged()
{
    // Only the chooser's list depends on the skins, so the rest of the panel needs no refresh.
    m_vr.skin->outputSkinsChanged();
}
