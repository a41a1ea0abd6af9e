/*
 * Builds the form for converting panorama images, keeps its controls in step with one another and
 * starts the conversion with the values they hold. The constructor first settles which nodes take
 * part and then builds the controls, since the defaults for size and output name depend on that
 * list. Output layout, file format and output name influence one another: a change in any of them
 * ends in updateControls(), and m_updating keeps the name and the format from triggering each
 * other. convert() copies the widgets into an options object, and FhPanoConvertRun does the work
 * from there.
 */
#include "dialogpanoconvert.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhfiledialogs.h"
#include "fhimagereaderwriter.h"
#include "fhpanoconvertrun.h"
#include "fhprogresswidget.h"
#include "fhsettings.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// A null node and a node without a panorama both give 0, so callers need not check the node first.
// isStereo() follows the same path and gives false.
int panoramaType(const FhPanoramaNodeSPtr &node)
{
    const QSharedPointer<HlvPanorama> panorama = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    return panorama ? panorama->panoramaType() : 0;
}

bool isStereo(const FhPanoramaNodeSPtr &node)
{
    const QSharedPointer<HlvPanorama> panorama = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    return panorama && panorama->stereo;
}

} // namespace

DialogPanoConvert::DialogPanoConvert(FhPanoProjectControllerSPtr controller, FhPanoramaNodeSPtr node,
                                     QWidget *parent)
    : FhDialog(parent), m_controller(controller), m_node(node), m_scratchProject(new HlvPanoramaProject)
{
    HlvPanoramaProject *project = node ? node->project() : nullptr;
    // The cases are tried in this order, so two selected nodes win even when the master node is
    // current. With five nodes in the tour and two of them selected, m_nodes holds those two; with
    // the master current and fewer than two selected it holds the whole node list. Any other state
    // gives just the node passed in, and a null node leaves the list empty.
    if (project && project->selectedNodeCount() >= 2)
        m_nodes = project->selectedNodes();
    else if (project && project->currentNode() && project->currentNode() == project->masterNode()
             && project->nodeCount() > 1)
        m_nodes = project->nodeList();
    else if (node)
        m_nodes = {node};

    // Needs m_nodes, so it comes after the choice above. The method is virtual, but a call from a
    // constructor reaches this class's version, not an override in a derived class.
    createFormatGroup();

    auto *buttons = new QHBoxLayout;
    auto *saveDefault = new QPushButton(tr("Save as Default"), this);
    saveDefault->setToolTip(tr("Saves the currently selected values as default for future use."));
    connect(saveDefault, &QPushButton::clicked, this, &DialogPanoConvert::saveAsDefault);
    auto *convertButton = new QPushButton(tr("Con&vert"), this);
    connect(convertButton, &QPushButton::clicked, this, &DialogPanoConvert::convert);
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(saveDefault);
    buttons->addStretch();
    buttons->addWidget(convertButton);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(450);
    loadSettings(QStringLiteral("convertwindow"));
    setWindowTitle(tr("Convert Panorama"));
}

DialogPanoConvert::~DialogPanoConvert() = default;

int DialogPanoConvert::autoOutputSize(FhPanoramaNodeSPtr node)
{
    return FhPanoConvertRun::autoOutputSize(node, FhSettings::value(FhSettingKeys::general::usepiconvert));
}

void DialogPanoConvert::createFormatGroup()
{
    const bool stereo = isStereo(m_node);
    const int type = panoramaType(m_node);
    auto *grid = new QGridLayout;
    m_group = new QGroupBox(tr("Format"), this);

    // Row 0: layout and face names.
    grid->addWidget(new QLabel(tr("Type:"), m_group), 0, 0);
    m_type = new QComboBox(m_group);
    // The order matters: for a stereo panorama the loop below stops at index 4, so the first four
    // entries, from equirectangular to the VR strip, are offered, and crosses, tees and separate
    // cube faces are left out. A further entry for stereo use has to go in front of that limit,
    // and the limit has to move with it.
    const QList<QPair<QString, int>> layouts = {
        {tr("Equirectangular"), ThumbnailEquirectangular},
        {tr("Vertical Strip"), ThumbnailVerticalStrip},
        {tr("Horizontal Strip"), ThumbnailHorizontalStrip},
        {tr("Horizontal Strip (VR)"), ThumbnailHorizontalStripVr},
        {tr("Vertical Cross"), ThumbnailVerticalCross},
        {tr("Horizontal Cross"), ThumbnailHorizontalCross},
        {tr("Vertical Tee"), ThumbnailVerticalTee},
        {tr("Horizontal Tee"), ThumbnailHorizontalTee},
        {tr("Cube Faces"), ThumbnailCubeFaces},
    };
    for (int i = 0; i < layouts.size(); ++i) {
        if (stereo && i >= 4)
            break;
        m_type->addItem(layouts.at(i).first, layouts.at(i).second);
    }
    m_type->setCurrentIndex(0);
    if (FhSettings::contains(FhSettingKeys::convert::defaultformat)) {
        const int index = m_type->findData(FhSettings::value(FhSettingKeys::convert::defaultformat));
        if (index >= 0)
            m_type->setCurrentIndex(index);
    }
    grid->addWidget(m_type, 0, 1);
    m_faceNameLabel = new QLabel(tr("Face Names:"), m_group);
    grid->addWidget(m_faceNameLabel, 0, 2);
    m_faceNames = new QComboBox(m_group);
    const QList<QStringList> &sets = cubeFaceNameSets();
    const QString storedSet = FhSettings::value(FhSettingKeys::convert::cfname);
    for (int i = 0; i < sets.size(); ++i) {
        const QStringList &set = sets.at(i);
        // The item data is the index of the set, which convert() passes on. The stored default is
        // matched by the entry at index 5 instead, so it does not depend on the order of the sets.
        // If no set matches, the first one stays selected.
        m_faceNames->addItem(QStringLiteral("'%1'..'%2'").arg(set.value(0), set.value(5)), i);
        if (set.value(5) == storedSet && !storedSet.isEmpty())
            m_faceNames->setCurrentIndex(i);
    }
    grid->addWidget(m_faceNames, 0, 3);
    connect(m_type, &QComboBox::currentIndexChanged, this, &DialogPanoConvert::updateControls);

    // Row 1: size.
    const bool width = type == HlvPanorama::TypeCubeFaces || type == HlvPanorama::TypeCylindrical;
    m_sizeLabel = new QLabel(width ? tr("Width:") : tr("Cube Face Size:"), m_group);
    grid->addWidget(m_sizeLabel, 1, 0);
    m_size = new QSpinBox(m_group);
    m_size->setRange(0, 999999);
    m_size->setSingleStep(10);
    m_size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_size->setSpecialValueText(tr("auto"));
    // With one node the size is filled in. With several it is 0, the lowest value, which the spin
    // box shows as "auto", because a size worked out for one node need not suit the others.
    m_size->setValue(m_nodes.size() == 1 ? autoOutputSize(m_node) : 0);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_size);
    m_pxLabel = new QLabel(tr("px"), m_group);
    sizeRow->addWidget(m_pxLabel);
    sizeRow->addStretch();
    grid->addLayout(sizeRow, 1, 1);

    // Row 2: spacer.
    grid->addWidget(new QFrame(m_group), 2, 1, 1, 3);

    // Row 3: file format.
    grid->addWidget(new QLabel(tr("Format:"), m_group), 3, 0);
    m_format = new QComboBox(m_group);
    const QString storedFormat = FhSettings::value(FhSettingKeys::convert::defaultfileformat);
    for (const QString &suffix : supportedImageSuffixes()) {
        m_format->addItem(tr("%1 (.%2)").arg(imageFormatDescription(suffix), suffix), suffix);
        if (suffix == storedFormat)
            m_format->setCurrentIndex(m_format->count() - 1);
    }
    grid->addWidget(m_format, 3, 1, 1, 3);
    // Connected after the list is filled: adding the first item and selecting the stored one both
    // change the index, and outputFormatChanged() would then use m_output, which is created
    // further down.
    connect(m_format, &QComboBox::currentIndexChanged, this, &DialogPanoConvert::outputFormatChanged);

    // Row 4: quality.
    m_qualityLabel = new QLabel(tr("Image Quality:"), m_group);
    grid->addWidget(m_qualityLabel, 4, 0);
    const QString qualityTip = tr("Compression factor (applies to JPEG only)");
    m_quality = new QSpinBox(m_group);
    m_quality->setRange(1, 100);
    m_quality->setToolTip(qualityTip);
    m_qualitySlider = new QSlider(Qt::Horizontal, m_group);
    m_qualitySlider->setRange(1, 100);
    m_qualitySlider->setPageStep(10);
    m_qualitySlider->setToolTip(qualityTip);
    // Each control drives the other. The loop ends because setValue() emits nothing when the value
    // is unchanged, and the equal ranges of 1 to 100 mean that neither clamps the other's value.
    // The stored quality is set after both connections, so the slider follows the spin box.
    connect(m_quality, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
    connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
    m_quality->setValue(FhSettings::value(FhSettingKeys::convert::defaultquality));
    auto *qualityRow = new QHBoxLayout;
    qualityRow->addWidget(m_quality);
    m_lowLabel = new QLabel(tr("Low"), m_group);
    qualityRow->addWidget(m_lowLabel);
    qualityRow->addWidget(m_qualitySlider, 1);
    m_highLabel = new QLabel(tr("High"), m_group);
    qualityRow->addWidget(m_highLabel);
    grid->addLayout(qualityRow, 4, 1, 1, 3);

    // Rows 5 and 6: patches and leveling.
    grid->addWidget(new QLabel(tr("Patches:"), m_group), 5, 0);
    m_applyPatches = new QCheckBox(tr("Apply all patches"), m_group);
    m_applyPatches->setToolTip(tr("Apply patches and integrate them into the output image"));
    m_applyPatches->setChecked(FhSettings::value(FhSettingKeys::convert::applypatches));
    // Disabling the box leaves its tick as it was, so convert() and saveAsDefault() still read the
    // stored choice for a panorama without patches. The leveling box below works in the same way.
    m_applyPatches->setEnabled(m_node && m_node->patchCount() > 0);
    grid->addWidget(m_applyPatches, 5, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Leveling:"), m_group), 6, 0);
    m_applyLeveling = new QCheckBox(tr("Apply leveling"), m_group);
    m_applyLeveling->setChecked(FhSettings::value(FhSettingKeys::convert::applyleveling));
    HlvConfigPanorama *view = m_node ? m_node->config() : nullptr;
    m_applyLeveling->setEnabled(view && (view->input()->levelPitch() != 0.0 || view->input()->levelRoll() != 0.0));
    grid->addWidget(m_applyLeveling, 6, 1, 1, 3);

    // The swap box takes row 7 for stereo input and moves the output file to row 8. Otherwise
    // m_swap stays null, so users of swapCheck() have to test the pointer, as convert() does.
    int row = 7;
    if (stereo) {
        m_swap = new QCheckBox(tr("Swap Left/Right"), m_group);
        grid->addWidget(m_swap, row, 1, 1, 3);
        ++row;
    }

    // Output file.
    grid->addWidget(new QLabel(tr("Output File:"), m_group), row, 0);
    m_output = new QLineEdit(m_group);
    m_select = new QPushButton(tr("Select"), m_group);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(m_output, 1);
    outputRow->addWidget(m_select);
    grid->addLayout(outputRow, row, 1, 1, 3);
    m_group->setLayout(grid);

    QString base;
    // Several nodes get a name with placeholders, so that one text can serve for all of them.
    // Inputs /tour/a.png and /tour/b.png give "/tour/$(n)"; if the folders differ, "$(d)/$(n)" is
    // used. A single node has its folder and base name written out.
    if (m_nodes.size() == 1) {
        base = QFileInfo(m_node->inputFilename(true)).absolutePath() + QLatin1Char('/')
               + m_node->inputFileBaseName(false);
    } else if (!m_nodes.isEmpty()) {
        const QString first = QFileInfo(m_nodes.first()->inputFilename(true)).absolutePath();
        bool same = true;
        for (const FhPanoramaNodeSPtr &n : std::as_const(m_nodes))
            same = same && QFileInfo(n->inputFilename(true)).absolutePath() == first;
        base = same ? first + QStringLiteral("/$(n)") : QStringLiteral("$(d)/$(n)");
    }
    base += type == HlvPanorama::TypeCubeFaces ? QStringLiteral("_equi.") : QStringLiteral("_cube.");
    base += storedFormat;
    m_output->setText(base);
    // This runs updateControls() for the first time, which reads or sets the layout, size, format,
    // quality and name controls; all of them have to exist by now.
    outputFileChanged();
    connect(m_output, &QLineEdit::editingFinished, this, &DialogPanoConvert::outputFileChanged);
    connect(m_select, &QPushButton::clicked, this, &DialogPanoConvert::openFileOutput);

    updateControls();
}

void DialogPanoConvert::updateControls()
{
    const int code = m_type->currentData().toInt();
    const bool equirect = code == ThumbnailEquirectangular;
    const int type = panoramaType(m_node);
    // A cube input is the reverse of the equirectangular case below: its size can be set for an
    // equirectangular output and is fixed for another cube layout. A cylindrical input leaves the
    // size open for either.
    const bool cube = type == HlvPanorama::TypeCubeFaces;
    // An equirectangular image converted to an equirectangular image keeps its size.
    const bool sizeEnabled = cube ? equirect : (type == HlvPanorama::TypeCylindrical || !equirect);

    // Swaps the marker in the name, so "room_cube.jpg" becomes "room_equi.jpg" when the layout is
    // switched to equirectangular. A name without a marker stays as typed. setText() does not emit
    // editingFinished, so this does not lead back into outputFileChanged().
    QString text = m_output->text();
    if (equirect)
        text.replace(QLatin1String("_cube."), QLatin1String("_equi."));
    else
        text.replace(QLatin1String("_equi."), QLatin1String("_cube."));
    m_output->setText(text);

    m_size->setEnabled(sizeEnabled);
    m_sizeLabel->setEnabled(sizeEnabled);
    m_pxLabel->setEnabled(sizeEnabled);
    m_faceNameLabel->setVisible(code == ThumbnailCubeFaces);
    m_faceNames->setVisible(code == ThumbnailCubeFaces);

    const QString format = m_format->currentData().toString().toLower();
    const bool jpeg = format == QLatin1String("jpg") || format == QLatin1String("jpeg");
    m_quality->setEnabled(jpeg);
    m_qualitySlider->setEnabled(jpeg);
    m_qualityLabel->setEnabled(jpeg);
    m_lowLabel->setEnabled(jpeg);
    m_highLabel->setEnabled(jpeg);
}

void DialogPanoConvert::outputFileChanged()
{
    if (m_updating)
        return;
    // The flag has to be set here, because selecting the format emits currentIndexChanged. For
    // "room.xyz" findData() gives -1, and an unguarded outputFormatChanged(-1) would cut the typed
    // name down to "room.". The quality controls are off in that state, as no JPEG format is
    // selected.
    m_updating = true;
    const QString text = FhPanoConvertRun::forwardSlashes(m_output->text());
    if (!text.isEmpty())
        m_format->setCurrentIndex(m_format->findData(QFileInfo(text).suffix()));
    m_updating = false;
    updateControls();
}

void DialogPanoConvert::outputFormatChanged(int ind)
{
    if (m_updating)
        return;
    m_updating = true;
    QString text = FhPanoConvertRun::forwardSlashes(m_output->text());
    // The text after the last dot gives way to the suffix of the chosen item: "room_cube.png"
    // becomes "room_cube.jpg" when jpg is chosen. A name whose sole dot is its first character
    // keeps its text and gets the suffix added.
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        text.truncate(dot);
    text += QLatin1Char('.') + m_format->itemData(ind).toString();
    m_output->setText(QDir::toNativeSeparators(text));
    m_updating = false;
    updateControls();
}

void DialogPanoConvert::saveAsDefault()
{
    FhSettings::setValue(FhSettingKeys::convert::defaultformat, m_type->currentData().toInt());
    const QStringList set = cubeFaceSuffixSet(m_faceNames->currentData().toInt());
    FhSettings::setValue(FhSettingKeys::convert::cfname, set.value(5));
    const QString text = FhPanoConvertRun::forwardSlashes(m_output->text());
    if (!text.isEmpty())
        FhSettings::setValue(FhSettingKeys::convert::defaultfileformat, QFileInfo(text).suffix());
    FhSettings::setValue(FhSettingKeys::convert::defaultquality, m_quality->value());
    FhSettings::setValue(FhSettingKeys::convert::applypatches, m_applyPatches->isChecked());
    FhSettings::setValue(FhSettingKeys::convert::applyleveling, m_applyLeveling->isChecked());
}

void DialogPanoConvert::openFileOutput()
{
    QString start = FhPanoConvertRun::forwardSlashes(m_output->text());
    if (!start.contains(QLatin1String("$n")))
        start = m_scratchProject->expandFilename(start, true);
    if (start.isEmpty())
        start = m_scratchProject->basePath(true);
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Output File");
    request.startPath = start;
    request.filter = tr("File (*.*)");
    request.nativeDialog = nativeFileDialogs();
    const QString chosen = askFileName(request);
    if (chosen.isEmpty())
        return;
    m_output->setText(QDir::toNativeSeparators(m_scratchProject->relativeFilename(chosen)));
    // Setting the text from code does not emit editingFinished, so the format and quality controls
    // have to be brought in line by hand.
    outputFileChanged();
}

void DialogPanoConvert::convert()
{
    const FhPanoProjectControllerSPtr controller = m_controller.toStrongRef();
    if (!controller)
        return;
    FhPanoConvertOptions options;
    options.code = m_type->currentData().toInt();
    options.faceNameSet = m_faceNames->currentData().toInt();
    options.size = m_size->value();
    options.outputText = m_output->text();
    options.quality = m_quality->value();
    options.applyPatches = m_applyPatches->isChecked();
    options.applyLeveling = m_applyLeveling->isChecked();
    options.swapEyes = m_swap && m_swap->isChecked();
    options.usePi = FhSettings::value(FhSettingKeys::general::usepiconvert);

    FhPanoConvertRun run(controller, m_node, m_nodes, options);
    if (!run.prepare())
        return;
    auto *progress = new FhProgressDialog(this);
    progress->setCollectErrors(true);
    progress->show();
    const FhPanoConvertRun::Outcome outcome = run.run(progress->progress());
    // The errors are copied before the progress dialog is deleted, as the panel is reached through
    // it. They are shown whatever the outcome was.
    const QStringList errors = progress->panel()->errors();
    delete progress;
    if (!errors.isEmpty())
        FhAsker::critical(tr("Conversion"), errors.join(QLatin1Char('\n')));
    // Completed and failed runs close the dialog, so the caller sees accepted or rejected. A
    // refused or cancelled run leaves it open, and the user can change a value and press Convert
    // again.
    switch (outcome) {
    case FhPanoConvertRun::Completed:
        accept();
        break;
    case FhPanoConvertRun::Failed:
        reject();
        break;
    case FhPanoConvertRun::Refused:
    case FhPanoConvertRun::Cancelled:
        break;
    }
}
