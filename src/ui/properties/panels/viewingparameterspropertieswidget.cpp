/*
 * Builds and runs a panel that edits how a panorama node is viewed: its default view, its fly-in
 * start, its pan and tilt limits and its field of view limits. updateViewingParameters loads the
 * current node's stored values into the controls while m_noFeedback is set, then m_shown takes a
 * snapshot of them. A user's change runs slotViewingParametersEdited, which merges the changed
 * controls into a copy of the stored record, works out which property differs and makes one
 * controller call. Buttons that set several controls go through changeControls, so that they too
 * end in one edit. Signals from the project keep the "current" labels, the enabled buttons and the
 * layout in step with the viewer.
 */
#include "viewingparameterspropertieswidget.h"

#include "fhcollapseheader.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanspinbox.h"
#include "fhpropertyedits.h"
#include "fhviewingparameters.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kDegree = QStringLiteral("\u00B0");

// Returns null both for a null node and for a node without a config, so callers need a single test
// before they touch the parameters.
HlvConfigPanoramaViewingparameter *viewOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *config = node ? node->config() : nullptr;
    return config ? config->viewingparameter() : nullptr;
}

// Yields 0 when there is no node or no panorama. The callers compare the result with 3 and 4, so 0
// leads them to the ordinary layout.
int panoramaTypeOf(const FhPanoramaNodeSPtr &node)
{
    return node && node->panorama() ? node->panorama()->panoramaType() : 0;
}

// The L in the placeholder formats the number by the locale, so 12.5 may come out as "12,50". A
// width pads it on the left with spaces. slotSetLimits parses such texts back and has to undo
// both.
QString fixed2(double v, int width = 0)
{
    return QStringLiteral("%L1").arg(v, width, 'f', 2);
}

QLabel *currentLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *columnHead(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// The build order matters: buildLimits copies the decimals of m_pan and m_tilt, and buildFovLimits
// copies the range and decimals of m_fov, all of which buildDefaultView creates. The three calls
// at the end need every control to exist, as they set visibility, values and enabled states across
// all sections.
ViewingParametersPropertiesWidget::ViewingParametersPropertiesWidget(
    QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPropsPanel(controller, parent)
{
    buildDefaultView();
    buildFlyIn();
    buildLimits();
    buildFovLimits();
    panelLayout()->addStretch();

    if (const HlvPanoramaProjectSPtr p = project()) {
        HlvPanoramaProject *pr = p.data();
        connect(pr, &HlvPanoramaProject::currentViewChanged, this, &ViewingParametersPropertiesWidget::viewerChanged);
        connect(pr, &HlvPanoramaProject::currentAspectRatioChanged, this,
                &ViewingParametersPropertiesWidget::viewerChanged);
        connect(pr, &HlvPanoramaProject::currentProjectionChanged, this,
                &ViewingParametersPropertiesWidget::projectionChanged);
        connect(pr, &HlvPanoramaProject::panoramaProjectInitialized, this,
                &ViewingParametersPropertiesWidget::updateViewingParameters);
        connect(pr, &HlvPanoramaProject::afterCurrentNodeChanged, this,
                &ViewingParametersPropertiesWidget::updateViewingParameters);
        connect(pr, &HlvPanoramaProject::inputTypeChanged, this,
                &ViewingParametersPropertiesWidget::inputTypeChanged);
        // These first texts carry as many digits as the value needs. The next viewerChanged
        // replaces them with two decimals.
        const auto shortest = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
        m_currentPan->setText(shortest(pr->currentPan()));
        m_currentTilt->setText(shortest(pr->currentTilt()));
        m_currentFov->setText(shortest(pr->currentFov()));
    }
    // Any input type other than 5 gives the layout that is not flat, so the panel starts in that
    // one until inputTypeChanged is signalled.
    inputTypeChanged(HlvConfigPanoramaInput::InputType(1));
    updateViewingParameters();
    projectionChanged();
}

ViewingParametersPropertiesWidget::~ViewingParametersPropertiesWidget() = default;

// The header shows the translated title, while addCollapseHeader gets the raw one, which does not
// vary with the language of the interface. Callers wrap the literal in QT_TR_NOOP so that it is
// still collected for translation.
FhCollapseHeader *ViewingParametersPropertiesWidget::addSection(const char *title, QWidget *body, bool defaultOpen)
{
    auto *header = new FhCollapseHeader(tr(title), body, this);
    panelLayout()->addWidget(header);
    panelLayout()->addWidget(body);
    addCollapseHeader(header, defaultOpen, title);
    return header;
}

// All copy buttons share one slot. The property code and the display name are stored under the
// button's pointer, and slotCopyToTour finds them again through sender().
QPushButton *ViewingParametersPropertiesWidget::copyButton(const QString &tip, int code, const QString &name)
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
    b->setToolTip(tip);
    m_copyTargets.insert(b, CopyTarget{code, name});
    connect(b, &QPushButton::clicked, this, &ViewingParametersPropertiesWidget::slotCopyToTour);
    return b;
}

QToolButton *ViewingParametersPropertiesWidget::toolButton(const QString &text, const QString &tip, Command slot)
{
    auto *b = new QToolButton(this);
    b->setText(text);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    connect(b, &QToolButton::clicked, this, slot);
    return b;
}

// Each item keeps its projection code as item data, and the rest of the panel selects and reads by
// that code. The order of the items can therefore change, but the first one is also the fallback
// for a code that is not listed. The connection follows the filling because adding the first item
// changes the current index.
QComboBox *ViewingParametersPropertiesWidget::projectionCombo()
{
    auto *c = new QComboBox(this);
    for (int code : {int(ProjectionRectilinear), int(ProjectionStereo), int(ProjectionFisheye)})
        c->addItem(enumName(FhEnumTable::Projection, code), code);
    connect(c, &QComboBox::currentIndexChanged, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    return c;
}

// The connection is made last on purpose: a new box holds 0, so a range starting at 0.01 moves its
// value at once, and that must not reach the edit slot while the panel is still being built.
QDoubleSpinBox *ViewingParametersPropertiesWidget::doubleBox(double min, double max, int decimals,
                                                              const QString &suffix)
{
    auto *b = new QDoubleSpinBox(this);
    b->setDecimals(decimals);
    b->setRange(min, max);
    b->setSuffix(suffix);
    connect(b, &QDoubleSpinBox::valueChanged, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    return b;
}

// Has to run before the other build methods, since they take decimals and ranges from the boxes
// created here.
void ViewingParametersPropertiesWidget::buildDefaultView()
{
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    m_projection = projectionCombo();
    grid->addWidget(new QLabel(tr("Projection:"), body), 0, 0);
    grid->addWidget(m_projection, 0, 1, 1, 2);
    grid->addWidget(copyButton(tr("Copy projection to all nodes."), ViewingProjection, tr("Default Projection")), 0, 3);
    grid->addWidget(columnHead(tr("Default"), body), 1, 1);
    grid->addWidget(columnHead(tr("Current"), body), 1, 2);

    m_pan = new FhPanSpinBox(this);
    m_tilt = new FhPanSpinBox(this);
    // This wide range is a starting point. setFovLimits narrows it to suit the selected projection
    // whenever a node is loaded or the view is reset or set.
    m_fov = doubleBox(0.01, 100000000, 2, kDegree);
    for (FhPanSpinBox *b : {m_pan, m_tilt})
        connect(b, &QDoubleSpinBox::valueChanged, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    m_currentPan = currentLabel(body);
    m_currentTilt = currentLabel(body);
    m_currentFov = currentLabel(body);
    // One row per value ties together the box, its viewer label and the code that its copy button
    // sends, so a new row needs no further layout code.
    const struct {
        QString label;
        QDoubleSpinBox *box;
        QLabel *current;
        QString tip;
        int code;
        QString name;
    } rows[] = {
        {tr("Pan:"), m_pan, m_currentPan, tr("Copy pan value to all nodes."), ViewingPanStart, tr("Default Pan")},
        {tr("Tilt:"), m_tilt, m_currentTilt, tr("Copy tilt value to all nodes."), ViewingTiltStart, tr("Default Tilt")},
        {tr("FoV:"), m_fov, m_currentFov, tr("Copy FoV value to all nodes."), ViewingFovStart, tr("Default FoV")},
    };
    int r = 2;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(row.label, body), r, 0);
        grid->addWidget(row.box, r, 1);
        grid->addWidget(row.current, r, 2);
        grid->addWidget(copyButton(row.tip, row.code, row.name), r, 3);
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(toolButton(tr("Reset"), tr("Reset default view"), &ViewingParametersPropertiesWidget::slotResetViewingParams));
    buttons->addWidget(toolButton(tr("Go To"), tr("Go to default view"), &ViewingParametersPropertiesWidget::slotGotoViewingParams));
    buttons->addWidget(toolButton(tr("Set"), tr("Apply current view as default view"), &ViewingParametersPropertiesWidget::slotSetViewingParams));
    buttons->addStretch();
    grid->addLayout(buttons, r, 0, 1, 4);
    addSection(QT_TR_NOOP("Default View"), body, true);
}

// The body is kept in a member because inputTypeChanged walks its children to disable them. The
// controls are created with the panel as parent, but the layout moves them under this body, which
// is why that walk finds them.
void ViewingParametersPropertiesWidget::buildFlyIn()
{
    m_flyInBody = new QWidget(this);
    auto *grid = new QGridLayout(m_flyInBody);
    m_flyInProjection = projectionCombo();
    grid->addWidget(new QLabel(tr("Projection:"), m_flyInBody), 0, 0);
    grid->addWidget(m_flyInProjection, 0, 1, 1, 2);
    grid->addWidget(columnHead(tr("Start"), m_flyInBody), 1, 1);
    grid->addWidget(columnHead(tr("Current"), m_flyInBody), 1, 2);
    m_flyInPan = new FhPanSpinBox(this);
    m_flyInTilt = new FhPanSpinBox(this);
    for (FhPanSpinBox *b : {m_flyInPan, m_flyInTilt})
        connect(b, &QDoubleSpinBox::valueChanged, this, &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    // Unlike the default FoV, this range stays the same for every projection, so the fly-in slots
    // may set projection and FoV in either order.
    m_flyInFov = doubleBox(0.01, 360, 2, kDegree);
    m_flyInCurrentPan = currentLabel(m_flyInBody);
    m_flyInCurrentTilt = currentLabel(m_flyInBody);
    m_flyInCurrentFov = currentLabel(m_flyInBody);
    const std::pair<QString, std::pair<QDoubleSpinBox *, QLabel *>> rows[] = {
        {tr("Pan:"), {m_flyInPan, m_flyInCurrentPan}},
        {tr("Tilt:"), {m_flyInTilt, m_flyInCurrentTilt}},
        {tr("FoV:"), {m_flyInFov, m_flyInCurrentFov}},
    };
    int r = 2;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(row.first, m_flyInBody), r, 0);
        grid->addWidget(row.second.first, r, 1);
        grid->addWidget(row.second.second, r, 2);
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(toolButton(tr("Reset"), tr("Reset Fly In values"), &ViewingParametersPropertiesWidget::slotResetFlyInStart));
    buttons->addWidget(toolButton(tr("Go To"), tr("Go to Fly In start view"), &ViewingParametersPropertiesWidget::slotGotoFlyInStart));
    buttons->addWidget(toolButton(tr("Set"), tr("Set Fly In start view"), &ViewingParametersPropertiesWidget::slotSetFlyInStart));
    buttons->addStretch();
    buttons->addWidget(copyButton(tr("Copy Fly In values to all nodes."), ViewingFlyIn, tr("Fly In Values")));
    grid->addLayout(buttons, r, 0, 1, 4);
    addSection(QT_TR_NOOP("Fly In"), m_flyInBody, false);
}

// Pan grows to the left here: the left limit is the maximum pan and the right limit the minimum,
// just as the top is the maximum tilt. The same pairing is used in recordFromControls and
// updateViewingParameters and has to stay equal in all three.
void ViewingParametersPropertiesWidget::buildLimits()
{
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    const int tiltDecimals = m_tilt->decimals();
    const int panDecimals = m_pan->decimals();
    m_top = doubleBox(-1000, 1000, tiltDecimals, kDegree);
    m_bottom = doubleBox(-1000, 1000, tiltDecimals, kDegree);
    m_left = doubleBox(-1000, 1000, panDecimals, kDegree);
    m_right = doubleBox(-1000, 1000, panDecimals, kDegree);
    m_currentTop = currentLabel(body);
    m_currentBottom = currentLabel(body);
    m_currentLeft = currentLabel(body);
    m_currentRight = currentLabel(body);
    // The four Set buttons share one slot, which tells them apart by sender(). They are members
    // for that reason and so that the pan pair can be disabled.
    m_setTop = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetLimits);
    m_setBottom = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetLimits);
    m_setLeft = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetLimits);
    m_setRight = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetLimits);
    const struct {
        QString label;
        QDoubleSpinBox *box;
        QLabel *current;
        QToolButton *set;
        QString tip;
        int code;
        QString name;
    } rows[] = {
        {tr("Top:"), m_top, m_currentTop, m_setTop, tr("Copy top limit to all nodes."), ViewingTiltMax, tr("Maximum Tilt")},
        {tr("Bottom:"), m_bottom, m_currentBottom, m_setBottom, tr("Copy bottom limit to all node."), ViewingTiltMin,
         tr("Minimum Tilt")},
        {tr("Left:"), m_left, m_currentLeft, m_setLeft, tr("Copy left limit to all nodes."), ViewingPanMax, tr("Maximum Pan")},
        {tr("Right:"), m_right, m_currentRight, m_setRight, tr("Copy right limit to all nodes."), ViewingPanMin,
         tr("Minimum Pan")},
    };
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(row.label, body), r, 0);
        grid->addWidget(row.box, r, 1);
        grid->addWidget(row.current, r, 2);
        grid->addWidget(row.set, r, 3);
        grid->addWidget(copyButton(row.tip, row.code, row.name), r, 4);
        ++r;
    }
    grid->addWidget(toolButton(tr("Reset Limits"), tr("Reset the viewing limits to the default values"),
                               &ViewingParametersPropertiesWidget::slotResetLimits),
                    r, 0, 1, 2, Qt::AlignLeft);
    addSection(QT_TR_NOOP("Viewing Limits"), body, false);
}

// Takes its number format from m_fov, so it has to follow buildDefaultView. The two radio groups
// report through buttonClicked, which a user's click emits but setChecked does not; code that
// checks a button must trigger the follow-up work itself.
void ViewingParametersPropertiesWidget::buildFovLimits()
{
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    m_unitGroup = new QButtonGroup(this);
    m_degrees = new QRadioButton(tr("Degrees"), body);
    m_pixels = new QRadioButton(tr("Pixels"), body);
    m_unitGroup->addButton(m_degrees);
    m_unitGroup->addButton(m_pixels);
    grid->addWidget(new QLabel(tr("Min FoV in:"), body), 0, 0);
    grid->addWidget(m_degrees, 0, 1);
    grid->addWidget(m_pixels, 0, 2);
    // The edit stores the shown number under the new unit before the box
    // adapts to the unit.
    connect(m_unitGroup, &QButtonGroup::buttonClicked, this,
            &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    connect(m_unitGroup, &QButtonGroup::buttonClicked, this,
            &ViewingParametersPropertiesWidget::slotMinFovUnitChanged);

    m_minFov = doubleBox(m_fov->minimum(), m_fov->maximum(), m_fov->decimals(), kDegree);
    m_setMinFov = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetMinFov);
    grid->addWidget(new QLabel(tr("Min:"), body), 1, 0);
    grid->addWidget(m_minFov, 1, 1);
    grid->addWidget(m_setMinFov, 1, 2);
    grid->addWidget(copyButton(tr("Copy FoV minimum value to all nodes."), ViewingFovMin, tr("Minimum FoV")), 1, 3);

    // No Borders stands for a stored scaleToFit of true and Show All for false. The pair is shown
    // for flat input, where the maximum per projection is hidden.
    m_maxGroup = new QButtonGroup(this);
    m_maxLabel = new QLabel(tr("Max:"), body);
    m_noBorders = new QRadioButton(tr("No Borders"), body);
    m_showAll = new QRadioButton(tr("Show All"), body);
    m_maxGroup->addButton(m_noBorders);
    m_maxGroup->addButton(m_showAll);
    connect(m_maxGroup, &QButtonGroup::buttonClicked, this,
            &ViewingParametersPropertiesWidget::slotViewingParametersEdited);
    m_copyMaxSetting = copyButton(tr("Copy FoV maximum setting to all nodes."), ViewingScaleToFit, tr("Maximum FoV"));
    grid->addWidget(m_maxLabel, 2, 0);
    grid->addWidget(m_noBorders, 2, 1);
    grid->addWidget(m_copyMaxSetting, 2, 3);
    grid->addWidget(m_showAll, 3, 1);

    // The ranges of these three boxes serve twice: they bound the stored maximum, and setFovLimits
    // applies them to the default FoV of the same projection.
    const int decimals = m_fov->decimals();
    m_maxRect = doubleBox(0.01, 100000000, decimals, kDegree);
    m_maxStereo = doubleBox(0.01, 355, decimals, kDegree);
    m_maxFisheye = doubleBox(0.01, 360, decimals, kDegree);
    m_setMaxRect = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetMaxFov);
    m_setMaxStereo = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetMaxFov);
    m_setMaxFisheye = toolButton(tr("Set"), QString(), &ViewingParametersPropertiesWidget::slotSetMaxFov);
    const struct {
        int projection;
        QDoubleSpinBox *box;
        QToolButton *set;
        int code;
    } rows[] = {
        {ProjectionRectilinear, m_maxRect, m_setMaxRect, ViewingFovMax},
        {ProjectionStereo, m_maxStereo, m_setMaxStereo, ViewingMaxFovStereographic},
        {ProjectionFisheye, m_maxFisheye, m_setMaxFisheye, ViewingMaxFovFisheye},
    };
    int r = 4;
    // The widgets are kept by row so that inputTypeChanged can hide whole rows. The copy buttons
    // are also listed apart, because updateViewingParameters hides just those when the panorama
    // type is 4.
    for (int i = 0; i < 3; ++i) {
        const auto &row = rows[i];
        auto *label = new QLabel(tr("%1:").arg(enumName(FhEnumTable::Projection, row.projection)), body);
        label->setIndent(12);
        QPushButton *copy = copyButton(tr("Copy FoV maximum value to all nodes."), row.code, tr("Maximum FoV"));
        grid->addWidget(label, r, 0);
        grid->addWidget(row.box, r, 1);
        grid->addWidget(row.set, r, 2);
        grid->addWidget(copy, r, 3);
        m_maxRows[i] = {label, row.box, row.set, copy};
        m_maxCopies << copy;
        ++r;
    }
    grid->addWidget(toolButton(tr("Reset Limits"), tr("Reset the field of view limits"), &ViewingParametersPropertiesWidget::slotResetFovLimits),
                    r, 0, 1, 2, Qt::AlignLeft);
    addSection(QT_TR_NOOP("Field of View (Zoom)"), body, false);
}

// Runs f with the edit slot muted and then calls that slot once, so a button that moves five boxes
// gives one controller call instead of five. The flag ends up false whatever it was before, so use
// this from slots run by the user, not inside code that holds the flag. The final call is a direct
// one, so sender() there is still the clicked button and not one of the boxes.
template<typename F> void ViewingParametersPropertiesWidget::changeControls(F f)
{
    m_noFeedback = true;
    f();
    m_noFeedback = false;
    slotViewingParametersEdited();
}

// A box being typed in may hold 5 while its text is still "5", and setValue(5) would reformat that
// to "5.00" under the cursor. Skipping equal values leaves the text alone when the panel refreshes
// after an edit.
void ViewingParametersPropertiesWidget::setIfDifferent(QDoubleSpinBox *box, double value)
{
    if (box->value() != value)
        box->setValue(value);
}

// Without a current node or its parameters the controls keep what they last showed. The steps
// depend on each other: the projection decides the FoV range, the range has to be there before the
// FoV value, and the snapshot comes last.
void ViewingParametersPropertiesWidget::updateViewingParameters()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaViewingparameter *view = viewOf(node);
    if (!view)
        return;
    // The old state is restored at the end rather than cleared, so a refresh that happens inside
    // another muted section does not unmute it. Without the flag the first setValue would start an
    // edit while the other controls still show the previous node.
    const bool oldFlag = m_noFeedback;
    m_noFeedback = true;
    // findData gives -1 for a projection that the list lacks, and qMax turns this into the first
    // item. The fallback is not written back, because the snapshot taken at the end treats it as
    // the shown, unchanged state.
    m_projection->setCurrentIndex(qMax(0, m_projection->findData(view->projection())));
    // Has to come between the projection and the FoV value. After a stereographic node the box
    // would still end at 355, and a fisheye FoV of 358 would be cut down to that.
    setFovLimits();
    m_pan->setValue(view->pan()->start());
    m_tilt->setValue(view->tilt()->start());
    setIfDifferent(m_fov, view->fov()->start());

    m_flyInProjection->setCurrentIndex(qMax(0, m_flyInProjection->findData(view->flyInProjection())));
    m_flyInPan->setValue(view->flyInStart()->pan());
    m_flyInTilt->setValue(view->flyInStart()->tilt());
    setIfDifferent(m_flyInFov, view->flyInStart()->fov());

    setIfDifferent(m_top, view->tilt()->maximum());
    setIfDifferent(m_bottom, view->tilt()->minimum());
    setIfDifferent(m_left, view->pan()->maximum());
    setIfDifferent(m_right, view->pan()->minimum());

    if (view->fov()->fovMinUnit() == FovMinPixels)
        m_pixels->setChecked(true);
    else
        m_degrees->setChecked(true);
    // Called directly because setChecked does not emit buttonClicked. It also loads the stored
    // minimum for the checked unit, which is why m_minFov is not set here.
    slotMinFovUnitChanged();

    setIfDifferent(m_maxRect, view->fov()->maximum());
    setIfDifferent(m_maxStereo, view->fov()->maxFovStereographic());
    setIfDifferent(m_maxFisheye, view->fov()->maxFovFisheye());
    (view->scaleToFit() ? m_noBorders : m_showAll)->setChecked(true);

    // Type 3 has no editable left and right limits. Type 4 swaps the copy buttons of the single
    // projections for the one that copies the No Borders or Show All setting.
    const int type = panoramaTypeOf(node);
    const bool panLimits = type != 3;
    for (QWidget *w : {static_cast<QWidget *>(m_left), static_cast<QWidget *>(m_right),
                       static_cast<QWidget *>(m_setLeft), static_cast<QWidget *>(m_setRight)})
        w->setEnabled(panLimits);
    for (QPushButton *copy : std::as_const(m_maxCopies))
        copy->setVisible(type != 4);
    // inputTypeChanged also sets the visibility of this button and of those in m_maxCopies, so the
    // method that ran last decides what is seen.
    m_copyMaxSetting->setVisible(type == 4);
    m_noFeedback = oldFlag;
    takeShownValues();
}

// The snapshot is the baseline by which recordFromControls tells a user's change from a value that
// was merely displayed. A new control has to be added both here and there. One button of each
// radio pair is enough, as its state flips together with its partner's.
void ViewingParametersPropertiesWidget::takeShownValues()
{
    m_shown.take({m_pan, m_tilt, m_fov, m_right, m_left, m_bottom, m_top, m_degrees, m_minFov, m_maxRect, m_maxStereo,
                  m_maxFisheye, m_noBorders, m_projection, m_flyInProjection, m_flyInPan, m_flyInTilt, m_flyInFov});
}

// The limit labels show the edges of the visible area, which lie half a field of view from the
// centre. With a pan of 20 and a horizontal FoV of 90, left reads 65 and right reads -25.
// slotSetLimits takes its number from these texts.
void ViewingParametersPropertiesWidget::viewerChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    const double pan = p->currentPan();
    const double tilt = p->currentTilt();
    const double fov = p->currentFov();
    m_currentPan->setText(fixed2(pan));
    m_currentTilt->setText(fixed2(tilt));
    m_currentFov->setText(fixed2(fov));
    m_flyInCurrentPan->setText(fixed2(pan));
    m_flyInCurrentTilt->setText(fixed2(tilt));
    m_flyInCurrentFov->setText(fixed2(fov));
    const double h = p->horizontalFov() / 2.0;
    const double v = p->verticalFov() / 2.0;
    m_currentTop->setText(fixed2(tilt + v, 10));
    m_currentBottom->setText(fixed2(tilt - v, 10));
    m_currentLeft->setText(fixed2(pan + h, 10));
    m_currentRight->setText(fixed2(pan - h, 10));
}

// A Set button stores the viewer's current FoV as the maximum of its own projection, so just the
// button of the projection in use is enabled. A current projection of 0 counts as rectilinear.
void ViewingParametersPropertiesWidget::projectionChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    const int current = p->currentProjection();
    m_setMaxRect->setEnabled(current == 0 || current == ProjectionRectilinear);
    m_setMaxStereo->setEnabled(current == ProjectionStereo);
    m_setMaxFisheye->setEnabled(current == ProjectionFisheye);
}

// Flat input has neither a choice of projection nor a fly-in, and one No Borders or Show All
// choice replaces the three maximum rows.
void ViewingParametersPropertiesWidget::inputTypeChanged(HlvConfigPanoramaInput::InputType inputType)
{
    m_flat = int(inputType) == 5;
    m_projection->setEnabled(!m_flat);
    // Labels are passed over, so they keep their normal look while the controls beside them are
    // greyed out.
    for (QWidget *w : m_flyInBody->findChildren<QWidget *>())
        if (!qobject_cast<QLabel *>(w))
            w->setEnabled(!m_flat);
    for (const QList<QWidget *> &row : m_maxRows)
        for (QWidget *w : row)
            w->setVisible(!m_flat);
    m_maxLabel->setVisible(m_flat);
    m_noBorders->setVisible(m_flat);
    m_showAll->setVisible(m_flat);
    m_copyMaxSetting->setVisible(m_flat);
    // If the new range moves a value, the resulting signal must not be recorded as a user's edit.
    const bool oldFlag = m_noFeedback;
    m_noFeedback = true;
    m_pan->setPanRange(!m_flat);
    m_tilt->setPanRange(!m_flat);
    m_noFeedback = oldFlag;
}

// setRange can clamp the current FoV and so emit valueChanged, and nothing is muted here: callers
// must hold m_noFeedback, as those in this class do. The bounds are what the maximum box accepts,
// not the maximum stored in it, so a stereographic default FoV may go up to 355 even if its stored
// maximum is 330. An unknown code leaves the range as it was.
void ViewingParametersPropertiesWidget::setFovLimits()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    if (panoramaTypeOf(p->currentNode()) == 4) {
        m_fov->setRange(0, 10000000);
        return;
    }
    switch (m_projection->currentData().toInt()) {
    case ProjectionRectilinear: m_fov->setRange(m_maxRect->minimum(), m_maxRect->maximum()); break;
    case ProjectionStereo: m_fov->setRange(m_maxStereo->minimum(), m_maxStereo->maximum()); break;
    case ProjectionFisheye: m_fov->setRange(m_maxFisheye->minimum(), m_maxFisheye->maximum()); break;
    case 10: m_fov->setRange(0, 10000000); break;
    default: break;
    }
}

// Returns a new record that the caller owns, or null when the current node has no parameters.
// Starting from the stored values matters because of rounding: a stored FoV of 70.123 shows as
// 70.12, and a later change of pan must not turn it into 70.12.
FhViewingParameters *ViewingParametersPropertiesWidget::recordFromControls() const
{
    const HlvPanoramaProjectSPtr p = project();
    HlvConfigPanoramaViewingparameter *view = viewOf(p ? p->currentNode() : FhPanoramaNodeSPtr());
    if (!view)
        return nullptr;
    auto *r = new FhViewingParameters;
    r->readFromConfig(view);
    // The stored record with the fields whose controls changed since they
    // showed it: a stored value a box could not show stays as it is.
    const auto changed = [this](const QWidget *w) { return m_shown.changed(w); };
    if (changed(m_pan))
        r->panStart = m_pan->value();
    if (changed(m_tilt))
        r->tiltStart = m_tilt->value();
    if (changed(m_fov))
        r->fovStart = m_fov->value();
    if (changed(m_right))
        r->panMin = m_right->value();
    if (changed(m_left))
        r->panMax = m_left->value();
    if (changed(m_bottom))
        r->tiltMin = m_bottom->value();
    if (changed(m_top))
        r->tiltMax = m_top->value();
    if (changed(m_degrees))
        r->fovMinUnit = m_degrees->isChecked() ? FovMinDegrees : FovMinPixels;
    // A change of unit takes the shown number with it. If the box shows 5 and the user clicks
    // Pixels, the record gets the unit pixels and the value 5, although the box itself did not
    // change.
    if (changed(m_minFov) || changed(m_degrees))
        r->fovMin = m_minFov->value();
    if (changed(m_maxRect))
        r->fovMax = m_maxRect->value();
    if (changed(m_maxStereo))
        r->maxFovStereographic = m_maxStereo->value();
    if (changed(m_maxFisheye))
        r->maxFovFisheye = m_maxFisheye->value();
    if (changed(m_noBorders))
        r->scaleToFit = m_noBorders->isChecked();
    if (changed(m_projection))
        r->projection = m_projection->currentData().toInt();
    if (changed(m_flyInProjection))
        r->flyInProjection = m_flyInProjection->currentData().toInt();
    if (changed(m_flyInPan))
        r->flyInPan = m_flyInPan->value();
    if (changed(m_flyInTilt))
        r->flyInTilt = m_flyInTilt->value();
    if (changed(m_flyInFov))
        r->flyInFov = m_flyInFov->value();
    return r;
}

// Compares the merged record with the stored parameters, group by group, to find the property code
// and the undo-style text for the controller. Controls that are set by code must be muted, or each
// of them would arrive here as an edit of its own.
void ViewingParametersPropertiesWidget::slotViewingParametersEdited()
{
    if (m_noFeedback)
        return;
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // Editing a default value moves the viewer there first, so the user sees the effect. This
    // depends on sender(): when changeControls calls this method, the sender is a button and the
    // viewer stays where it is.
    QObject *from = sender();
    if (from && (from == m_pan || from == m_tilt || from == m_fov || from == m_projection))
        slotGotoViewingParams();
    const FhPanoramaNodeSPtr node = p->currentNode();
    HlvConfigPanoramaViewingparameter *view = viewOf(node);
    std::unique_ptr<FhViewingParameters> r(recordFromControls());
    if (!view || !r)
        return;

    // The whole-record code doubles as the mark for "nothing differs", which is tested before the
    // controller is called.
    int code = ViewingWholeRecord;
    QString text;
    int count = 0;
    // Each difference overwrites code and text, so the last one found wins. The count tells the
    // caller whether a group needs a common code; uncounted differences set the code but do not
    // push the group towards it.
    const auto differs = [&](bool differ, int c, const QString &t, bool counted = true) {
        if (!differ)
            return;
        code = c;
        text = t;
        if (counted)
            ++count;
    };
    differs(r->panStart != view->pan()->start(), ViewingPanStart, tr("Modify Default Pan"));
    differs(r->tiltStart != view->tilt()->start(), ViewingTiltStart, tr("Modify Default Tilt"));
    differs(r->fovStart != view->fov()->start(), ViewingFovStart, tr("Modify Default FoV"));
    differs(r->projection != view->projection(), ViewingProjection, tr("Modify Projection"), false);
    // Two or more changed values of a group are reported as one. If Set moves pan from 0 to 20 and
    // tilt from 0 to 5, count is 2 and the code becomes ViewingDefaultView; a change of pan alone
    // keeps ViewingPanStart.
    if (count >= 2)
        differs(true, ViewingDefaultView, tr("Modify Default View"));

    // The count starts again for each group, so one changed default value and one changed fly-in
    // value do not add up to a group change.
    count = 0;
    differs(r->flyInProjection != view->flyInProjection(), ViewingFlyInProjection, tr("Modify Fly In Projection"));
    differs(r->flyInPan != view->flyInStart()->pan(), ViewingFlyInPan, tr("Modify Fly In Pan"));
    differs(r->flyInTilt != view->flyInStart()->tilt(), ViewingFlyInTilt, tr("Modify Fly In Tilt"));
    differs(r->flyInFov != view->flyInStart()->fov(), ViewingFlyInFov, tr("Modify Fly In Fov"));
    if (count >= 2)
        differs(true, ViewingFlyIn, tr("Modify Fly In Values"));

    count = 0;
    differs(r->panMin != view->pan()->minimum(), ViewingPanMin, tr("Modify Minimum Pan"));
    differs(r->panMax != view->pan()->maximum(), ViewingPanMax, tr("Modify Maximum Pan"));
    differs(r->tiltMin != view->tilt()->minimum(), ViewingTiltMin, tr("Modify Minimum Tilt"));
    differs(r->tiltMax != view->tilt()->maximum(), ViewingTiltMax, tr("Modify Maximum Tilt"));
    if (count >= 2)
        differs(true, ViewingPanTiltLimits, tr("Modify Viewing Limits"));

    count = 0;
    HlvConfigFovMinMaxDefault *fov = view->fov();
    // Each unit has its own stored minimum. When the unit changes, the number is not compared with
    // the old one, and the edit is reported as a change of unit.
    if (r->fovMinUnit != fov->fovMinUnit()) {
        differs(true, ViewingFovMinUnit, tr("Modify Minimum FoV Unit"), false);
    } else {
        const double stored = r->fovMinUnit == FovMinPixels ? fov->minimumPixels() : fov->minimum();
        differs(r->fovMin != stored, ViewingFovMin, tr("Modify Minimum FoV"));
    }
    differs(r->fovMax != fov->maximum(), ViewingFovMax, tr("Modify Maximum FoV"));
    differs(r->maxFovStereographic != fov->maxFovStereographic(), ViewingMaxFovStereographic, tr("Modify Maximum FoV"));
    differs(r->maxFovFisheye != fov->maxFovFisheye(), ViewingMaxFovFisheye, tr("Modify Maximum FoV"));
    if (count >= 2)
        differs(true, ViewingFovLimits, tr("Modify FoV Limits"));

    differs(r->scaleToFit != view->scaleToFit(), ViewingScaleToFit, tr("Modify Maximum FoV"), false);

    // Reached when a box returns to its stored value, for example. No controller call is made, and
    // the record is freed on return.
    if (code == ViewingWholeRecord)
        return;
    // release() ends the ownership held here, so the record must not be used after the call.
    // Without a controller it is not released, and the unique pointer deletes it.
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotModifyViewingParameters(node, r.release(), ViewingParametersProperty(code), text);
    // The recorded values become the new baseline, so the next edit does not count them as changed
    // again.
    takeShownValues();
}

void ViewingParametersPropertiesWidget::slotResetViewingParams()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // The project settings take precedence, and the project's own mode is used when there are
    // none. Mode 0 gives a default FoV of 70, any other mode 100.
    HlvConfigPanoramaProjectSettings *settings = p->projectSettings();
    const int fovMode = settings ? settings->fovMode() : p->fovMode();
    changeControls([&] {
        m_pan->setValue(0);
        m_tilt->setValue(0);
        m_projection->setCurrentIndex(m_projection->findData(int(ProjectionRectilinear)));
        // The range has to match the rectilinear projection just selected before the FoV is set,
        // or the bounds of the former projection could clamp it.
        setFovLimits();
        m_fov->setValue(fovMode == 0 ? 70 : 100);
    });
    // Needed because the edit started by changeControls has this button as its sender and so does
    // not move the viewer.
    slotGotoViewingParams();
}

// Uses the numbers in the controls and not the stored ones, so slotViewingParametersEdited can
// show a new value before it is recorded.
void ViewingParametersPropertiesWidget::slotGotoViewingParams()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    p->setCurrentProjection(m_projection->currentData().toInt(), false);
    p->setCurrentView(m_pan->value(), m_tilt->value(), m_fov->value());
}

void ViewingParametersPropertiesWidget::slotSetViewingParams()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    changeControls([&] {
        // The combo is searched by code, and a viewer projection of 0 is stored as rectilinear, in
        // line with projectionChanged.
        const int projection = p->currentProjection() == 0 ? int(ProjectionRectilinear) : p->currentProjection();
        m_projection->setCurrentIndex(qMax(0, m_projection->findData(projection)));
        setFovLimits();
        m_pan->setValue(p->currentPan());
        m_tilt->setValue(p->currentTilt());
        m_fov->setValue(p->currentFov());
    });
}

void ViewingParametersPropertiesWidget::slotCopyToTour()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || p->nodeCount() <= 1)
        return;
    // The button that was clicked is the key, so this slot does its work only when run by a signal
    // from a copy button; for any other sender it returns.
    const auto it = m_copyTargets.constFind(sender());
    if (it == m_copyTargets.constEnd())
        return;
    std::unique_ptr<FhViewingParameters> r(recordFromControls());
    if (!r)
        return;
    // The record is lent through get() and deleted when this slot returns, unlike in
    // slotViewingParametersEdited, which gives it away.
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->propertyEdits().slotCopyViewingParameterToTourNodes(p->currentNode(), r.get(),
                                                               ViewingParametersProperty(it->code), it->name);
}

void ViewingParametersPropertiesWidget::slotResetFlyInStart()
{
    if (!project())
        return;
    // The start looks straight down, at tilt -90, with a wide stereographic view of 170 degrees.
    changeControls([&] {
        m_flyInPan->setValue(0);
        m_flyInTilt->setValue(-90);
        m_flyInFov->setValue(170);
        m_flyInProjection->setCurrentIndex(m_flyInProjection->findData(int(ProjectionStereo)));
    });
}

void ViewingParametersPropertiesWidget::slotSetFlyInStart()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // All four values come from the viewer in one muted step, so that together they make one
    // change of the fly-in values.
    changeControls([&] {
        m_flyInPan->setValue(p->currentPan());
        m_flyInTilt->setValue(p->currentTilt());
        m_flyInFov->setValue(p->currentFov());
        const int projection = p->currentProjection() == 0 ? int(ProjectionRectilinear) : p->currentProjection();
        m_flyInProjection->setCurrentIndex(qMax(0, m_flyInProjection->findData(projection)));
    });
}

void ViewingParametersPropertiesWidget::slotGotoFlyInStart()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    p->setCurrentProjection(m_flyInProjection->currentData().toInt(), false);
    p->setCurrentView(m_flyInPan->value(), m_flyInTilt->value(), m_flyInFov->value());
}

// A left limit of 360 and a right limit of 0 describe a full turn. slotSetLimits tests for exactly
// these numbers, so the two methods have to agree.
void ViewingParametersPropertiesWidget::slotResetLimits()
{
    if (!project())
        return;
    changeControls([&] {
        m_top->setValue(90);
        m_bottom->setValue(-90);
        m_left->setValue(360);
        m_right->setValue(0);
    });
}

void ViewingParametersPropertiesWidget::slotSetLimits()
{
    if (!project())
        return;
    // The sender is read before any control changes and picks both the label to read and the box
    // to set. A call from elsewhere finds no label and does nothing.
    QObject *from = sender();
    QLabel *label = from == m_setTop      ? m_currentTop
                    : from == m_setBottom ? m_currentBottom
                    : from == m_setLeft   ? m_currentLeft
                    : from == m_setRight  ? m_currentRight
                                          : nullptr;
    if (!label)
        return;
    QString number = label->text().trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = number.toDouble();
    changeControls([&] {
        if (from == m_setTop) {
            m_top->setValue(v);
        } else if (from == m_setBottom) {
            m_bottom->setValue(v);
        } else if (from == m_setLeft) {
            double l = m_left->value();
            double r = m_right->value();
            if (l == 360 && r == 0)
                r = -360;
            l = v;
            // Two negative limits are moved up by one turn together, which keeps the span. With
            // right at -100 and a new left of -30, the result is 260 and 330, still 70 degrees
            // apart.
            if (r < 0 && l < 0) {
                if (r != -360)
                    r += 360;
                l += 360;
            }
            m_right->setValue(r);
            m_left->setValue(l);
        } else {
            double l = m_left->value();
            double r = m_right->value();
            if (l == 360 && r <= 0) {
                if (v > 0)
                    v -= 360;
            } else if (v > l) {
                if (l > 0)
                    l -= 360;
                else
                    v += 360;
            }
            r = v;
            // The same shift as for the left limit, with zero included. With left at -20 and a new
            // right of -100, the result is 260 and 340. As both boxes changed, the edit is
            // reported as one change of the viewing limits.
            if (r <= 0 && l <= 0) {
                r += 360;
                l += 360;
            }
            m_right->setValue(r);
            m_left->setValue(l);
        }
    });
}

// Adapts the minimum box to the checked unit and loads the minimum stored for that unit. On a
// click it runs after the edit slot, which still needs the number as shown before. It also runs
// inside updateViewingParameters, so it restores the flag instead of clearing it.
void ViewingParametersPropertiesWidget::slotMinFovUnitChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    HlvConfigPanoramaViewingparameter *view = viewOf(p ? p->currentNode() : FhPanoramaNodeSPtr());
    if (!view)
        return;
    const bool oldFlag = m_noFeedback;
    m_noFeedback = true;
    if (m_degrees->isChecked()) {
        // Decimals and range go before the value: a box still set for pixels keeps one decimal and
        // ends at 100, so it would round or clamp a minimum in degrees.
        m_minFov->setDecimals(m_fov->decimals());
        m_minFov->setRange(m_fov->minimum(), m_fov->maximum());
        m_minFov->setValue(view->fov()->minimum());
        m_minFov->setSuffix(kDegree);
        m_setMinFov->show();
    } else {
        m_minFov->setDecimals(1);
        m_minFov->setRange(0.1, 100);
        m_minFov->setValue(view->fov()->minimumPixels());
        m_minFov->setSuffix(QStringLiteral("px"));
        // The viewer's current FoV is in degrees and cannot serve as a minimum in pixels, so the
        // Set button is hidden for that unit.
        m_setMinFov->hide();
    }
    m_noFeedback = oldFlag;
}

// Changes a single box, so it does without changeControls: valueChanged starts the edit by itself.
// If the box already holds the value, no signal comes and nothing is recorded.
void ViewingParametersPropertiesWidget::slotSetMinFov()
{
    if (const HlvPanoramaProjectSPtr p = project())
        m_minFov->setValue(p->currentFov());
}

void ViewingParametersPropertiesWidget::slotSetMaxFov()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // projectionChanged leaves enabled just the button of the current projection, so the FoV read
    // here belongs to the box it goes into. The box clamps it to its own range, and its signal
    // records the edit.
    QObject *from = sender();
    QDoubleSpinBox *box = from == m_setMaxRect     ? m_maxRect
                          : from == m_setMaxStereo ? m_maxStereo
                          : from == m_setMaxFisheye ? m_maxFisheye
                                                    : nullptr;
    if (box)
        box->setValue(p->currentFov());
}

void ViewingParametersPropertiesWidget::slotResetFovLimits()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    HlvConfigPanoramaProjectSettings *settings = p->projectSettings();
    const int fovMode = settings ? settings->fovMode() : p->fovMode();
    changeControls([&] {
        // The minimum depends on the unit in use, 5 degrees or 2 pixels, and the unit itself is
        // not reset. The rectilinear maximum follows the FoV mode in the same way as the default
        // FoV in slotResetViewingParams.
        m_minFov->setValue(m_degrees->isChecked() ? 5 : 2);
        m_maxRect->setValue(fovMode == 0 ? 120 : 140);
        m_maxStereo->setValue(330);
        m_maxFisheye->setValue(360);
        // Checking the button in code emits no buttonClicked; the change is recorded by the edit
        // that changeControls runs at the end.
        m_noBorders->setChecked(true);
    });
}
