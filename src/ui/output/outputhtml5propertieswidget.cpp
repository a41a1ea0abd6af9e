/*
 * Runs the panel's edit cycle around one output, held in m_edited. createWidgets() builds the
 * sections, and updateOutput() copies the output's values into the controls while m_updating is
 * set. A changed control calls outputEdited(), which clones the output, writes the differing
 * fields into the clone and passes old and new to slotModifyOutput(). setOutput() then makes the
 * clone the edited output, so the next comparison starts from it. The widgets have to be built
 * before projectChanged() or a refresh runs, because both use them without a null test.
 */
#include "outputhtml5propertieswidget.h"

#include "fhelementedits.h"
#include "outputhtml5panelhelpers.h"
#include "assetsedittable.h"
#include "fhcollapseheader.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "htmltemplateform.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "levelsedittable.h"
#include "menulinksedittable.h"
#include "fhfilelineedit.h"
#include "fhoutputskinwidget.h"
#include "propertiespanelsignals.h"
#include <QFileSystemWatcher>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

namespace {

using namespace OutputHtml5PanelHelpers;

// A file widget's path: the chosen file, or the text typed into it.
QString filePathOf(const FhFileLabelEdit *edit)
{
    // A chosen file wins: the label's text counts only while filePath is empty, so with both
    // present the text is ignored.
    return edit->filePath.isEmpty() ? labelTextOrEmpty(edit) : edit->filePath;
}

// The path as the file widgets report it, with "\\" separators.
QString reportedPath(const FhFileLabelEdit *edit)
{
    // Only the returned temporary is changed, the widget keeps its own spelling: "out/a.html" is
    // reported as "out\a.html".
    return filePathOf(edit).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

OutputHtml5PropertiesWidget::OutputHtml5PropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                         QWidget *parent)
    : OutputPropertiesWidget(controller, parent)
{
    // In a constructor this virtual call runs this class's version, not that of a further
    // subclass. It has to come before projectChanged() below, which uses m_img.levels and
    // m_img.cubeFile without a null test.
    createWidgets();
    if (const HlvPanoramaProjectSPtr pr = project())
        connect(pr.data(), &HlvPanoramaProject::tagsUpdated, this,
                &OutputHtml5PropertiesWidget::updateAutoRotNodeFilter);
    // Fills in what depends on the project alone: node, base path and node filter. The output's
    // own values arrive later, with updateOutput().
    projectChanged();
}

OutputHtml5PropertiesWidget::~OutputHtml5PropertiesWidget()
{
    // All three steps run in the destructor's body, while the members are still alive. That
    // matters for the skin chooser, which works on maps inside m_vr. The watcher goes before the
    // chooser, so no folder change can reach a chooser that is gone. The watcher is also a child
    // of the panel; deleting it here takes it off the child list, so it is not deleted twice.
    dropTemplateForm();
    delete m_vr.watcher;
    // The chooser is no child; the rows it placed here go with the widgets.
    delete m_vr.skin;
}

// Four layouts, each offered once with $y and once with $n. The list is only a suggestion: the box
// that shows it is editable, so an output may hold a pattern that is not in it.
QStringList OutputHtml5PropertiesWidget::tilePatterns()
{
    return {QStringLiteral("tiles/$y/cf_%c/l_%l/c_%x/tile_%y.jpg"), QStringLiteral("tiles/$y/c%c_l%r_%y_%x.jpg"),
            QStringLiteral("tiles_$y/c%c_l%r_%y_%x.jpg"),          QStringLiteral("tiles/$y/cf_%C/l%L/%00Y_%00X.jpg"),
            QStringLiteral("tiles/$n/cf_%c/l_%l/c_%x/tile_%y.jpg"), QStringLiteral("tiles/$n/c%c_l%r_%y_%x.jpg"),
            QStringLiteral("tiles_$n/c%c_l%r_%y_%x.jpg"),          QStringLiteral("tiles/$n/cf_%C/l%L/%00Y_%00X.jpg")};
}

void OutputHtml5PropertiesWidget::createWidgets()
{
    createAutoRotationWidgets();
    createTransitionWidgets();
    fillTransitionItems({0, 1, 2, 3, 10, 4, 11, 5, 6, 7, 8, 9}, {0, 2, 7, 6}, {0, 2, 3, 4});
    createHotspotWidgets();
    createVrWidgets();
    createHtmlWidgets();
    createControlWidgets();
    createImageWidgets();
    // Has to come after createImageWidgets(): it calls multiResToggled(), which reads the "Multi
    // Res" button and shows or hides rows of the Image section.
    createAdvancedWidgets();
    // The stretch takes up the spare height, so the sections stay together at the top.
    panelLayout()->addStretch();
}

// Builds the widgets first and connects them last. Filling them already emits signals, for example
// addItems() moves the pattern box from index -1 to 0, and these must not reach outputEdited() as
// if the user had made an edit.
void OutputHtml5PropertiesWidget::createAdvancedWidgets()
{
    // The text is marked for translation here and translated by tr() below. addSection() gets both
    // forms, so its second argument stays the same in every interface language.
    const char *const sectionTitle = QT_TR_NOOP("Advanced");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false);

    auto *skin = new QGroupBox(tr("Skin"));
    auto *sg = new QGridLayout(skin);
    m_skinFile = new QLineEdit;
    sg->addWidget(new QLabel(tr("File:")), 1, 0);
    sg->addWidget(outputRowBox({m_skinFile}), 1, 1);
    m_svgToPng = new QCheckBox(tr("Convert SVG to PNG"));
    sg->addWidget(new QLabel(tr("Image Format:")), 2, 0);
    sg->addWidget(m_svgToPng, 2, 1);
    m_imagePath = new FhFileLabelEdit;
    m_imagePath->directoryMode = true;
    m_imagePath->dialogCaption = tr("Image Output Path");
    m_imagePath->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_imagePath->openButton->setText(QString());
    sg->addWidget(new QLabel(tr("Image Output Path:")), 3, 0);
    sg->addWidget(outputRowBox({m_imagePath, m_imagePath->openButton}), 3, 1);
    m_inlineSize = new QSpinBox;
    // The range also limits what this panel can store, since QSpinBox clamps a value set from
    // outside to 0..100000.
    m_inlineSize->setRange(0, 100000);
    m_inlineSize->setSuffix(tr(" bytes"));
    sg->addWidget(new QLabel(tr("Inline Image Size:")), 4, 0);
    sg->addWidget(outputRowBox({m_inlineSize}), 4, 1);
    m_exportXml = new QCheckBox;
    sg->addWidget(new QLabel(tr("Export Skin as XML:")), 5, 0);
    sg->addWidget(m_exportXml, 5, 1);
    m_sharp = new QRadioButton(tr("Sharp"));
    m_smooth = new QRadioButton(tr("Smooth Motion"));
    // The group makes the pair exclusive. "Sharp" starts checked, so exactly one of the two is on
    // from the beginning, and checking one always unchecks the other.
    auto *group = new QButtonGroup(this);
    group->addButton(m_sharp);
    group->addButton(m_smooth);
    m_sharp->setChecked(true);
    sg->addWidget(new QLabel(tr("Hotspots:")), 6, 0);
    sg->addWidget(outputRowBox({m_sharp, m_smooth}), 6, 1);

    auto *out = new QGroupBox(tr("Output"));
    auto *og = new QGridLayout(out);
    m_outputFile = new FhFileLabelEdit;
    m_outputFile->existingFileOnly = false;
    m_outputFile->dialogCaption = tr("Output File");
    m_outputFile->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_outputFile->openButton->setText(QString());
    og->addWidget(new QLabel(tr("File:")), 0, 0);
    og->addWidget(outputRowBox({m_outputFile, m_outputFile->openButton}), 0, 1);

    auto *multi = new QGroupBox(tr("Multi Resolution"));
    // Kept as a member because multiResToggled() hides the whole box when "Single Res" is chosen
    // in the Image section.
    m_multiGroup = multi;
    auto *mg = new QGridLayout(multi);
    m_tilePattern = new QComboBox;
    m_tilePattern->setEditable(true);
    m_tilePattern->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_tilePattern->addItems(tilePatterns());
    auto *info = new FhInfoIcon(tr("The filename pattern contains placeholders which are described in detail in "
                                   "the documentation."),
                                QStringLiteral("placeholders-list"), QStringLiteral("multi-resolution"));
    mg->addWidget(new QLabel(tr("Filename:")), 0, 0);
    mg->addWidget(outputRowBox({m_tilePattern, info}), 0, 1);
    m_overlap = new QCheckBox(tr("1 pixel overlap"));
    m_overlap->setToolTip(tr("Add one pixel overlap to tiles to avoid visible seams."));
    mg->addWidget(new QLabel(tr("Overlap:")), 1, 0);
    mg->addWidget(m_overlap, 1, 1);
    m_switchBias = new FhDoubleSpinBox;
    m_switchBiasHidpi = new FhDoubleSpinBox;
    // The arrows move by whole steps, but two decimals can be typed: from 0 one click gives 1,
    // while 0.25 has to be entered by hand.
    for (FhDoubleSpinBox *b : {m_switchBias, m_switchBiasHidpi}) {
        b->setRange(-3, 3);
        b->setDecimals(2);
        b->setSingleStep(1);
    }
    mg->addWidget(new QLabel(tr("Switch Bias:")), 2, 0);
    mg->addWidget(outputRowBox({m_switchBias}), 2, 1);
    mg->addWidget(new QLabel(tr("Switch Bias HiDPI:")), 3, 0);
    mg->addWidget(outputRowBox({m_switchBiasHidpi}), 3, 1);
    m_levelsLoaded = new QSpinBox;
    m_levelsLoaded->setRange(0, 99);
    mg->addWidget(outputRowBox({new QLabel(tr("Number of Loaded Levels at Startup:")), m_levelsLoaded}), 8, 0, 1, 2);

    auto *assets = new QGroupBox(tr("Assets"));
    auto *ag = new QGridLayout(assets);
    m_assets = new AssetsEditTable(project(), nullptr);
    ag->addWidget(m_assets, 0, 0, 1, 2);

    grid->addWidget(skin, 0, 0);
    grid->addWidget(out, 1, 0);
    grid->addWidget(multi, 2, 0);
    // Called only after addWidget() has placed the group in the panel. "Multi Res" is checked by
    // default, so this shows the group, and setVisible(true) on a widget without a parent would
    // open it as a window of its own.
    multiResToggled();
    grid->addWidget(assets, 3, 0);

    connect(m_skinFile, &QLineEdit::editingFinished, this, &OutputHtml5PropertiesWidget::outputEdited);
    for (FhFileLabelEdit *e : {m_imagePath, m_outputFile}) {
        connect(e, &FhFileLabelEdit::editingFinished, this, &OutputHtml5PropertiesWidget::outputEdited);
        connect(e, &FhFileLabelEdit::fileDropped, this, &OutputHtml5PropertiesWidget::outputEdited);
    }
    for (QCheckBox *c : {m_svgToPng, m_exportXml, m_overlap})
        connect(c, &QCheckBox::stateChanged, this, &OutputHtml5PropertiesWidget::outputEdited);
    for (QSpinBox *s : {m_inlineSize, m_levelsLoaded})
        connect(s, &QSpinBox::valueChanged, this, &OutputHtml5PropertiesWidget::outputEdited);
    for (FhDoubleSpinBox *b : {m_switchBias, m_switchBiasHidpi})
        connect(b, &QDoubleSpinBox::valueChanged, this, &OutputHtml5PropertiesWidget::outputEdited);
    // "Sharp" toggles for either choice of the pair.
    connect(m_sharp, &QRadioButton::toggled, this, &OutputHtml5PropertiesWidget::outputEdited);
    // A pick from the list arrives through currentIndexChanged, a typed pattern through
    // editingFinished. If both fire for the same text, the second finds no difference, because the
    // first has already made the changed clone the edited output.
    connect(m_tilePattern, &QComboBox::currentIndexChanged, this, &OutputHtml5PropertiesWidget::outputEdited);
    connect(m_tilePattern->lineEdit(), &QLineEdit::editingFinished, this, &OutputHtml5PropertiesWidget::outputEdited);
    connect(m_assets, &AssetsEditTable::signalAssetsChanged, this, &OutputHtml5PropertiesWidget::outputEdited);
}

// Redirects the panel and its two tables to another output without refreshing the controls, which
// is what an edit needs: the controls already show the new values. With null or another kind of
// output m_edited and the tables stay as they were.
void OutputHtml5PropertiesWidget::setOutput(HlvConfigPanoramaOutputItem *output)
{
    OutputPropertiesWidget::setOutput(output);
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(output);
    if (!html)
        return;
    m_edited = html;
    m_ctl.menuLinks->setOutput(html);
    m_img.levels->setOutput(html);
}

void OutputHtml5PropertiesWidget::activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput)
{
    // The base class's version is called by name, not this class's override. The override would
    // set m_edited at once, and the test below could no longer tell a new output from the one
    // being edited.
    OutputPropertiesWidget::setOutput(activeOutput);
    if (!activeOutput)
        return;
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(activeOutput);
    // After an edit made in this panel m_edited already is the new output, so this branch is
    // skipped and the controls are not rewritten under the user's hands. It is taken when the
    // output comes from elsewhere, such as a switch to another output.
    if (html && m_edited.data() != html) {
        m_edited = html;
        m_ctl.menuLinks->setOutput(html);
        m_img.levels->setOutput(html);
        updateOutput();
    }
    // The path test below also runs for an unchanged output. A stored "out/a.html" is reported as
    // "out\a.html", which differs and refreshes; "a.html" has no separator and does not.
    if (!html)
        return;
    // The file widgets report "\" separators: a stored "/" refreshes again.
    if (reportedPath(m_page.file) != html->html()->filename() || reportedPath(m_outputFile) != html->filename())
        updateOutput();
}

void OutputHtml5PropertiesWidget::projectChanged()
{
    currentNodeChanged();
    basePathChanged();
    updateAutoRotNodeFilter();
}

void OutputHtml5PropertiesWidget::currentNodeChanged()
{
    updateOptimalLabel();
    const HlvPanoramaProjectSPtr pr = project();
    // Without a project the table gets a null node, so it does not go on working with a node of
    // the previous project.
    m_img.levels->setNode(pr ? pr->currentNode() : FhPanoramaNodeSPtr());
}

void OutputHtml5PropertiesWidget::basePathChanged()
{
    // The earlier value is put back at the end instead of false, so that a call from inside a
    // refresh does not lift that refresh's block too early.
    const bool was = m_updating;
    m_updating = true;
    const HlvPanoramaProjectSPtr pr = project();
    const QString base = pr ? pr->basePath(true) : QString();
    // Read before it is overwritten: the cube file box's base path is the panel's record of which
    // project folder is being watched.
    const QString old = m_img.cubeFile->basePath;
    m_img.cubeFile->basePath = base;
    for (FhFileLabelEdit *e : {m_page.file, m_outputFile, m_imagePath})
        e->basePath = base;
    // Only the project folder is exchanged; the VR skin folder added in createVrWidgets() stays
    // watched. On the first call the old path is still empty, so nothing is removed, and adding a
    // folder that is already watched has no effect. Empty paths are left out because
    // QFileSystemWatcher does not accept them.
    if (m_vr.watcher) {
        if (!old.isEmpty())
            m_vr.watcher->removePath(old);
        if (!base.isEmpty())
            m_vr.watcher->addPath(base);
    }
    m_updating = was;
}


void OutputHtml5PropertiesWidget::updateOutput()
{
    OutputPropertiesWidget::updateOutput();
    if (!m_edited)
        return;
    // The setters below emit the same signals as a user's edit. Without this flag the first one
    // would run outputEdited() against controls that are only partly filled, and the old values
    // still in the others would be stored as changes.
    m_updating = true;
    const HlvConfigPanoramaOutputHtmlCss *h = m_edited;
    const QPointer<HlvConfigPanoramaOutputHtmlCss> keep = m_edited;
    m_ctl.menuLinks->setOutput(m_edited);
    m_img.levels->setOutput(m_edited);
    currentNodeChanged();
    refreshTemplateList();
    refreshVrSkin(*h);
    // Moved on only after refreshVrSkin(), which compares the skin file of the previous refresh
    // with the new one. Set earlier, both would be the same object and the skin list would not be
    // reloaded.
    m_lastRefreshed = keep;
    refreshImage(*h);
    refreshAutoRotation(*h);
    refreshHotspots(*h);
    refreshVrChecks(*h);
    refreshControl(*h);
    refreshHtml(*h);
    m_tilePattern->setCurrentText(h->levelTileFilename());
    m_skinFile->setText(h->skinOutFilename());
    m_svgToPng->setChecked(h->skinSvgToPng());
    m_exportXml->setChecked(h->skinExportXml());
    m_overlap->setChecked(h->levelTileOverlap());
    m_imagePath->setFile(h->skinImagePath());
    m_outputFile->setFile(h->filename());
    m_inlineSize->setValue(h->skinMaxInlineSize());
    m_levelsLoaded->setValue(h->levelNumLoaded());
    (h->smoothHsMovement() ? m_smooth : m_sharp)->setChecked(true);
    setSpinValueRounded(m_switchBias, h->levelSwitchBias());
    setSpinValueRounded(m_switchBiasHidpi, h->levelSwitchBiasHidpi());
    m_assets->setAssets(h->assets());
    m_updating = false;
    updateHtmlTemplate();
    // m_edited is tested again because updateHtmlTemplate() ran with the block lifted, and the
    // pointer turns null if its output is deleted.
    if (m_form && m_edited)
        m_form->setValues(m_edited->html()->getMap(QByteArrayLiteral("values")));
}

// Works out what changed by comparing the controls with the output instead of asking which control
// sent the signal, so one slot can serve them all. If several fields differ, all are written into
// the clone, but the command carries only the code of the last one: with quality and tile overlap
// both changed, that is OutputLevelTileOverlap.
void OutputHtml5PropertiesWidget::outputEdited()
{
    if (m_updating)
        return;
    OutputPropertiesWidget::outputEdited();
    if (!m_edited)
        return;
    HlvConfigPanoramaOutputHtmlCss *was = m_edited;
    // The deep copy carries over everything in the output's node, also what no control here shows.
    // The old output stays untouched, since slotModifyOutput() is given both.
    auto copy = std::make_unique<HlvConfigPanoramaOutputHtmlCss>(was->node().cloneNode(true));
    int code = 0;
    // Both sides are compared with "/" separators, so "out\a.html" and "out/a.html" count as the
    // same file and cause no command. A changed path is stored with "/".
    if (slashes(filePathOf(m_outputFile)) != slashes(was->filename())) {
        copy->setFilename(slashes(filePathOf(m_outputFile)));
        code = OutputFilename;
    }
    compareImageKind(*was, *copy, code);
    if (m_tilePattern->currentText() != was->levelTileFilename()) {
        copy->setLevelTileFilename(m_tilePattern->currentText());
        code = OutputLevelTileFilename;
    }
    compareImageFaces(*was, *copy, code);
    compareAutoRotation(*was, *copy, code);
    compareHotspots(*was, *copy, code);
    compareVr(*was, *copy, code);
    compareControl(*was, *copy, code);
    compareHtml(*was, *copy, code);
    if (m_skinFile->text() != was->skinOutFilename()) {
        copy->setSkinOutFilename(m_skinFile->text());
        code = OutputSkinOutFilename;
    }
    compareHtmlFile(*was, *copy, code);
    if (m_svgToPng->isChecked() != was->skinSvgToPng()) {
        copy->setSkinSvgToPng(m_svgToPng->isChecked());
        code = OutputSkinSvgToPng;
    }
    // Stored with "/", which the writer's folder functions take on every
    // system; a stored "\\" path counts as the same folder.
    if (slashes(filePathOf(m_imagePath)) != slashes(was->skinImagePath())) {
        copy->setSkinImagePath(slashes(filePathOf(m_imagePath)));
        code = OutputSkinImagePath;
    }
    if (m_exportXml->isChecked() != was->skinExportXml()) {
        copy->setSkinExportXml(m_exportXml->isChecked());
        code = OutputSkinExportXml;
    }
    if (m_inlineSize->value() != was->skinMaxInlineSize()) {
        copy->setSkinMaxInlineSize(m_inlineSize->value());
        code = OutputSkinMaxInlineSize;
    }
    if (m_overlap->isChecked() != was->levelTileOverlap()) {
        copy->setLevelTileOverlap(m_overlap->isChecked());
        code = OutputLevelTileOverlap;
    }
    // The two bias values are decimals shown with two places, so they are compared through
    // sameDecimal() and not with !=.
    if (!sameDecimal(m_switchBias->value(), was->levelSwitchBias())) {
        copy->setLevelSwitchBias(m_switchBias->value());
        code = OutputLevelSwitchBias;
    }
    if (!sameDecimal(m_switchBiasHidpi->value(), was->levelSwitchBiasHidpi())) {
        copy->setLevelSwitchBiasHidpi(m_switchBiasHidpi->value());
        code = OutputLevelSwitchBiasHidpi;
    }
    if (m_levelsLoaded->value() != was->levelNumLoaded()) {
        copy->setLevelNumLoaded(m_levelsLoaded->value());
        code = OutputLevelsLoadedAtStart;
    }
    if (m_assets->assets() != was->assets()) {
        copy->setAssets(m_assets->assets());
        code = OutputAssets;
    }
    if (m_smooth->isChecked() != was->smoothHsMovement()) {
        copy->setSmoothHsMovement(m_smooth->isChecked());
        code = OutputSmoothHotspotMovement;
    }
    // Nothing differs, so there is no command, and the unique_ptr deletes the clone.
    if (code == 0)
        return;
    HlvConfigPanoramaOutputHtmlCss *edited = copy.release();
    // Set before the command is issued: if that makes the clone the active output,
    // activeOutputChanged() finds it already in m_edited and does not take it for a new one.
    setOutput(edited);
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(was, edited, code, tr("Modify Web Output"));
}

void OutputHtml5PropertiesWidget::connectSignals(PropertiesPanelSignals *relay)
{
    OutputPropertiesWidget::connectSignals(relay);
    // Signal to signal: the relay emits flyInView whenever the panel emits signalFlyInView, with
    // no slot between them.
    connect(this, &OutputHtml5PropertiesWidget::signalFlyInView, relay, &PropertiesPanelSignals::flyInView);
}
