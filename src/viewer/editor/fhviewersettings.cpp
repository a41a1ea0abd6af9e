/*
 * Builds the row of controls, fills it from the stored settings, and turns user input into stored
 * values and signals. Toggle buttons follow two paths: toggled swaps the icon after user and
 * program changes alike, while clicked, which setChecked does not emit, leads to collecting the
 * bits, storing them and emitting viewerSettingsChanged. Projection choices go to the project
 * instead, and the button's icon follows when setCurrentProjection is called. The slots that store
 * settings share m_loading, which keeps them quiet while code fills the controls. Node and image
 * changes decide whether the exposure controls are shown.
 */
#include "fhviewersettings.h"

#include "fhcolorbutton.h"
#include "fhiconpixmap.h"
#include "fhsettings.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvpanorama.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char rectilinearIcon[] = ":/images/viewer_projections_rectilinear.png";
constexpr char stereographicIcon[] = ":/images/viewer_projections_stereographic.png";
constexpr char fisheyeIcon[] = ":/images/viewer_projections_fisheye.png";

// On and off icon of each toggle button.
struct ToggleIcons
{
    const char *on;
    const char *off;
};
constexpr ToggleIcons compassIcons{":/images/viewer_compass.png", ":/images/viewer_compass_off.png"};
constexpr ToggleIcons centerMarkerIcons{":/images/viewer_centermarker.png", ":/images/viewer_centermarker_off.png"};
constexpr ToggleIcons gridIcons{":/images/viewer_grid.png", ":/images/viewer_grid_off.png"};
constexpr ToggleIcons ghostIcons{":/images/viewer_ghosths.png", ":/images/viewer_ghosths_off.png"};
constexpr ToggleIcons limitsIcons{":/images/viewer_ignore_limits.png", ":/images/viewer_ignore_limits_off.png"};
// Both states name a mode here: checked shows the drag icon, unchecked the continuous one.
constexpr ToggleIcons dragIcons{":/images/viewer_mode_drag.png", ":/images/viewer_mode_continuous.png"};
constexpr ToggleIcons defaultViewIcons{":/images/viewer_node_defaultview.png",
                                       ":/images/viewer_node_defaultview_off.png"};

bool isDarkTheme()
{
    return FhSettings::value(FhSettingKeys::general::darktheme);
}

} // namespace

FhViewerSettings::FhViewerSettings(HlvPanoramaProjectSPtr project, QWidget *parent)
    : QWidget(parent), m_project(project)
{
    QPalette pal = palette();
    const QColor window = pal.color(QPalette::Window);
    // Both calls change the brightness by a factor of 1.25, down in the dark theme and up
    // otherwise, so the row stands out from the window around it.
    pal.setBrush(QPalette::Window, isDarkTheme() ? window.darker(125) : window.lighter(125));
    setPalette(pal);
    // A plain child widget does not paint its palette's background unless this is set, so the
    // colour above would not show.
    setAutoFillBackground(true);

    // addToolButton appends to this layout, so it must exist before the first button is made. The
    // order of the calls below is the order of the controls in the row.
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(3, 3, 3, 3);
    m_layout->setSpacing(2);

    // Toggle buttons begin with their off icon because a new checkable button is unchecked, and
    // setChecked(false) on it emits no toggled that could set the icon later.
    compassButton = addToolButton(QLatin1String(compassIcons.off), tr("Toggle Compass"), true, true);
    centerMarkerButton =
        addToolButton(QLatin1String(centerMarkerIcons.off), tr("Toggle Center Marker"), true, true);
    gridButton = addToolButton(QLatin1String(gridIcons.off),
                               tr("Toggle Grid") + QLatin1Char('\n') + tr("Long-press to access grid properties"),
                               true, true);
    gridMenu = new QMenu(gridButton);
    QMenu *steps = gridMenu->addMenu(tr("Steps"));
    gridStepsSpinBox = new QSpinBox;
    gridStepsSpinBox->setRange(1, 20);
    // Stepping up from 20 gives 1, and stepping down from 1 gives 20.
    gridStepsSpinBox->setWrapping(true);
    steps->addAction(new SpinBoxAction(gridStepsSpinBox, steps));
    connect(gridStepsSpinBox, &QSpinBox::valueChanged, this, &FhViewerSettings::slotSettingsChanged);
    // Must exist before the addGridColorAction calls, which use it as the parent of their actions
    // and add to it.
    gridColorMenu = gridMenu->addMenu(tr("Color"));
    gridColorMenu->setFixedWidth(28);
    addGridColorAction(QColor(Qt::gray), true);
    addGridColorAction(QColor(Qt::red), false);
    addGridColorAction(QColor(Qt::yellow), false);
    addGridColorAction(QColor(Qt::black), false);
    addGridColorAction(QColor(Qt::white), false);
    gridButton->setMenu(gridMenu);
    // A short click still toggles the grid; the menu opens only when the button is held down.
    gridButton->setPopupMode(QToolButton::DelayedPopup);

    ignoreLimitsButton = addToolButton(QLatin1String(limitsIcons.off), tr("Toggle Ignore Limits"), true, true);
    defaultViewButton =
        addToolButton(QLatin1String(defaultViewIcons.off), tr("Toggle Open Nodes in Default View"), true, true);
    dragModeButton = addToolButton(QLatin1String(dragIcons.off), tr("Toggle Drag Mode"), true, true);

    // Neither checkable nor connected to slotSettingsChanged, because the projection is kept by
    // the project and is not one of the settings bits.
    projectionButton = addToolButton(QLatin1String(rectilinearIcon),
                                     tr("Switch Projection") + QLatin1Char('\n') +
                                         tr("Long-press to access projections directly"),
                                     false, false);
    projectionIconFile = QLatin1String(rectilinearIcon);
    connect(projectionButton, &QToolButton::clicked, this, &FhViewerSettings::slotProjectionChanged);
    projectionMenu = new QMenu(projectionButton);
    projectionMenu->setFixedWidth(28);
    addProjectionAction(QLatin1String(rectilinearIcon), tr("Rectilinear"), ProjectionRectilinear);
    addProjectionAction(QLatin1String(stereographicIcon), tr("Stereographic"), ProjectionStereo);
    addProjectionAction(QLatin1String(fisheyeIcon), tr("Fisheye"), ProjectionFisheye);
    projectionButton->setMenu(projectionMenu);
    projectionButton->setPopupMode(QToolButton::DelayedPopup);

    m_layout->addSpacing(12);
    m_layout->addWidget(verticalLine());
    m_layout->addSpacing(10);

    ghostHotspotsButton = addToolButton(QLatin1String(ghostIcons.off), tr("Toggle Ghost Hotspots"), true, true);
    m_layout->addSpacing(5);
    viewerColorsButton = addToolButton(QStringLiteral(":/images/viewer_colors.png"), tr("Viewer Colors"), false, false);
    connect(viewerColorsButton, &QToolButton::clicked, this, &FhViewerSettings::slotEditViewerColors);

    m_layout->addSpacing(12);
    // The exposure controls start hidden and appear once imageChanged finds a panorama that needs
    // them.
    exposureSeparator = verticalLine();
    exposureSeparator->hide();
    m_layout->addWidget(exposureSeparator);
    m_layout->addSpacing(10);
    exposureLabel = new QLabel(this);
    exposureLabel->setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/viewer_exposure.png"), QSize(24, 24)));
    exposureLabel->setToolTip(tr("Exposure"));
    exposureLabel->hide();
    m_layout->addWidget(exposureLabel);
    exposureSlider = new QSlider(Qt::Horizontal, this);
    exposureSlider->setRange(-50, 50);
    exposureSlider->setValue(0);
    exposureSlider->setMinimumWidth(130);
    exposureSlider->hide();
    connect(exposureSlider, &QSlider::valueChanged, this, &FhViewerSettings::slotTonemappingChanged);
    m_layout->addWidget(exposureSlider);
    m_layout->addStretch(3);

    // Comes last because it sets the spin box and the toggle buttons, which must all exist by
    // then.
    loadSettings();
}

FhViewerSettings::~FhViewerSettings() = default;

// Makes a button, appends it to the row and wires it up. With connectClick a click stores and
// sends the settings; with checkable a state change swaps the icon. Qt emits toggled before
// clicked, so the new state and icon are in place when slotSettingsChanged reads the buttons.
QToolButton *FhViewerSettings::addToolButton(const QString &iconFile, const QString &toolTip, bool connectClick,
                                             bool checkable)
{
    auto *button = new QToolButton(this);
    setButtonIcon(button, iconFile);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QToolButton {  border:0px; }"));
    button->setToolTip(toolTip);
    button->setCheckable(checkable);
    if (connectClick)
        connect(button, &QToolButton::clicked, this, &FhViewerSettings::slotSettingsChanged);
    if (checkable)
        connect(button, &QToolButton::toggled, this, &FhViewerSettings::slotButtonToggled);
    m_layout->addWidget(button);
    return button;
}

// Keeps the file name as a property next to the icon, since an icon built from a pixmap no longer
// knows which file it came from.
void FhViewerSettings::setButtonIcon(QToolButton *button, const QString &iconFile)
{
    button->setIcon(QIcon(iconPixmapFromFile(this, iconFile, QSize(24, 24))));
    button->setProperty("iconFile", iconFile);
}

// Adds one colour to the grid's colour menu. The swatch is only what the menu shows: the action's
// data carries the real colour, also when the swatch is checkered.
QAction *FhViewerSettings::addGridColorAction(const QColor &color, bool checkered)
{
    QImage swatch(10, 10, QImage::Format_ARGB32);
    if (checkered) {
        // Qt's gray is told from white by its see-through checkering.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                swatch.setPixel(x, y, (x + y) % 2 ? qRgba(0, 0, 0, 0) : qRgba(255, 255, 255, 255));
    } else {
        swatch.fill(color);
    }
    auto *action = new QAction(QIcon(QPixmap::fromImage(swatch)), QString(), gridColorMenu);
    action->setIconVisibleInMenu(true);
    action->setData(uint(color.rgba()));
    // slotSettingsChanged recognises the action through sender() and gridColorActions, so the
    // action has to be in that list to have its colour stored.
    connect(action, &QAction::triggered, this, &FhViewerSettings::slotSettingsChanged);
    gridColorMenu->addAction(action);
    gridColorActions.append(action);
    return action;
}

// Adds an entry that selects one projection directly. Its data holds the projection number, and
// its place in projectionActions is how slotProjectionChanged tells it from the button.
QAction *FhViewerSettings::addProjectionAction(const QString &iconFile, const QString &toolTip, int projection)
{
    auto *action = new QAction(QIcon(iconFile), QString(), projectionMenu);
    action->setIconVisibleInMenu(true);
    action->setToolTip(toolTip);
    action->setData(projection);
    connect(action, &QAction::triggered, this, &FhViewerSettings::slotProjectionChanged);
    projectionMenu->addAction(action);
    projectionActions.append(action);
    return action;
}

// The line is a child of the row but is not placed in it; the caller adds it to the layout.
QFrame *FhViewerSettings::verticalLine()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Builds the bits from the buttons' present states, not from the stored value. With only compass,
// grid and ghost hotspots checked the result is 1 + 2048 = 2049.
short FhViewerSettings::collectSettings() const
{
    using namespace FhViewerSettingsBits;
    short bits = 0;
    if (compassButton->isChecked())
        bits |= ShowCompass;
    if (centerMarkerButton->isChecked())
        bits |= ShowCenterMarker;
    if (gridButton->isChecked())
        bits |= ShowGrid;
    if (ignoreLimitsButton->isChecked())
        bits |= IgnoreLimits;
    if (dragModeButton->isChecked())
        bits |= DragMode;
    // This bit is inverted: it is set while the button is off. Unchecking ghost hotspots turns
    // 2049 into 2049 + 4096 = 6145.
    if (!ghostHotspotsButton->isChecked())
        bits |= HideGhostHotspots;
    if (defaultViewButton->isChecked())
        bits |= OpenNodesInDefaultView;
    return bits;
}

// Brings the controls in line with the stored settings and announces the result once, without
// writing anything back.
void FhViewerSettings::loadSettings()
{
    using namespace FhViewerSettingsBits;
    // Setting the spin box emits valueChanged, which calls slotSettingsChanged. Without this flag
    // that slot would overwrite the stored bits with those of buttons that have not been set yet.
    m_loading = true;
    gridStepsSpinBox->setValue(FhSettings::value(FhSettingKeys::viewer::gridlines));
    // Unlike the view, the panel starts with every toggle off.
    const int bits = FhSettings::valueOr(FhSettingKeys::viewer::settings, 0);
    compassButton->setChecked(bits & ShowCompass);
    centerMarkerButton->setChecked(bits & ShowCenterMarker);
    gridButton->setChecked(bits & ShowGrid);
    ignoreLimitsButton->setChecked(bits & IgnoreLimits);
    dragModeButton->setChecked(bits & DragMode);
    // The inverse of the test in collectSettings. With nothing stored bits is 0, so this button
    // comes up checked while the others stay off.
    ghostHotspotsButton->setChecked(!(bits & HideGhostHotspots));
    defaultViewButton->setChecked(bits & OpenNodesInDefaultView);
    emit viewerSettingsChanged(collectSettings());
    m_loading = false;
}

// Runs after a click on a settings toggle, a new step count or a chosen grid colour. It stores the
// step count and all bits whichever of them changed, and emits last, so that receivers who read
// the settings find the new values.
void FhViewerSettings::slotSettingsChanged()
{
    if (m_loading)
        return;
    const short bits = collectSettings();
    FhSettings::setValue(FhSettingKeys::viewer::gridlines, gridStepsSpinBox->value());
    FhSettings::setValue(FhSettingKeys::viewer::settings, int(bits));
    // The colour is written only when a colour entry sent the signal, as the row keeps no current
    // colour of its own. The unsigned ARGB value is stored as an int, so opaque red, 0xffff0000,
    // becomes -65536.
    if (auto *action = qobject_cast<QAction *>(sender()); action && gridColorActions.contains(action))
        FhSettings::setValue(FhSettingKeys::viewer::gridcolor, int(action->data().toUInt()));
    emit viewerSettingsChanged(bits);
}

// Swaps the icon of the button that changed. It does not look at m_loading, so icons also follow
// while loadSettings sets the states.
void FhViewerSettings::slotButtonToggled(bool on)
{
    // A new toggle button needs a row here, or its icon stays as it was created.
    const std::pair<QToolButton *, ToggleIcons> table[] = {
        {compassButton, compassIcons},       {centerMarkerButton, centerMarkerIcons},
        {gridButton, gridIcons},             {ghostHotspotsButton, ghostIcons},
        {ignoreLimitsButton, limitsIcons},   {dragModeButton, dragIcons},
        {defaultViewButton, defaultViewIcons},
    };
    for (const auto &[button, icons] : table)
        if (button == sender())
            setButtonIcon(button, QLatin1String(on ? icons.on : icons.off));
}

// Serves both the button and its menu: a menu entry selects its own projection, a click on the
// button moves on to the next. The button's icon is left alone here; setCurrentProjection changes
// it.
void FhViewerSettings::slotProjectionChanged()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (auto *action = qobject_cast<QAction *>(sender()); action && projectionActions.contains(action)) {
        project->setCurrentProjection(action->data().toInt(), true);
        return;
    }
    // The cycle is rectilinear, stereographic, fisheye and back to rectilinear. A current value of
    // 0 is treated as rectilinear, and any other value leaves the projection as it is.
    switch (project->currentProjection()) {
    case 0:
    case ProjectionRectilinear: project->setCurrentProjection(ProjectionStereo, true); break;
    case ProjectionStereo: project->setCurrentProjection(ProjectionFisheye, true); break;
    case ProjectionFisheye: project->setCurrentProjection(ProjectionRectilinear, true); break;
    default: break;
    }
}

// Only shows a projection on the button and does not touch the project, so calling it in answer to
// a projection change cannot start another one. Values without an icon keep the previous one.
void FhViewerSettings::setCurrentProjection(Projection projection)
{
    const char *file = nullptr;
    switch (int(projection)) {
    case 0:
    case ProjectionRectilinear: file = rectilinearIcon; break;
    case ProjectionStereo: file = stereographicIcon; break;
    case ProjectionFisheye: file = fisheyeIcon; break;
    default: return;
    }
    projectionIconFile = QLatin1String(file);
    setButtonIcon(projectionButton, projectionIconFile);
}

// Moves the imageUpdated connection to the project's current node, then refreshes the exposure
// controls.
void FhViewerSettings::currentNodeChanged()
{
    // Without this, nodes visited earlier would go on calling imageChanged. Disconnecting an empty
    // connection, as on the first call, does nothing.
    disconnect(m_imageConnection);
    m_imageConnection = {};
    if (const HlvPanoramaProjectSPtr project = m_project.toStrongRef())
        if (const FhPanoramaNodeSPtr node = project->currentNode())
            m_imageConnection =
                connect(node.data(), &FhPanoramaNode::imageUpdated, this, &FhViewerSettings::imageChanged);
    // Called directly because the new node's image may already be there and send no further
    // update.
    imageChanged();
}

// Shows the exposure controls only for a panorama with image format 4. A missing node or panorama
// hides them, while a project that is gone leaves them as they are.
void FhViewerSettings::imageChanged()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->currentNode();
    const bool floatImage = node && node->panorama() && node->panorama()->imageFormat() == 4;
    exposureSeparator->setVisible(floatImage);
    exposureLabel->setVisible(floatImage);
    exposureSlider->setVisible(floatImage);
}

// Adapts the row to flat input. The projection button goes by the current node's own input, and a
// node without one counts as not flat; the limits button goes by the argument.
void FhViewerSettings::inputTypeChanged(HlvConfigPanoramaInput::InputType inputType)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (const FhPanoramaNodeSPtr node = project->currentNode()) {
        HlvConfigPanoramaInput *input = node->config() ? node->config()->input() : nullptr;
        projectionButton->setEnabled(!input || input->inputType() != InputTypeFlat);
    }
    const bool flat = inputType == InputTypeFlat;
    ignoreLimitsButton->setEnabled(!flat);
    if (flat) {
        // Only the icon follows; the view keeps the limits it was told.
        m_loading = true;
        ignoreLimitsButton->setChecked(false);
        m_loading = false;
    }
}

// The slider counts in tenths, so its range of -50 to 50 gives exposures from -5.0 to 5.0;
// position 15 sends 1.5. Gamma is always sent as 2.2.
void FhViewerSettings::slotTonemappingChanged()
{
    emit tonemappingSettingsChanged(2.2, exposureSlider->value() / 10.0);
}

QColor FhViewerSettings::defaultViewerColor(int index)
{
    return viewerColorKey(index).fallback;
}

// The order of this table is shared by the dialog's labels, the button arrays and the arguments of
// viewerColorsChanged, so they must change together. An index outside 0 to 3 gives a
// default-constructed key.
FhSettingKey<QColor> FhViewerSettings::viewerColorKey(int index)
{
    using namespace FhSettingKeys::viewer;
    const FhSettingKey<QColor> *keys[] = {&polyinactivecolor, &polyactivecolor, &soundcentercolor, &soundfalloffcolor};
    return index >= 0 && index < 4 ? *keys[index] : FhSettingKey<QColor>();
}

// Runs a modal dialog in which each change is stored and sent at once, so closing it in any way
// keeps the colours. The widgets made without a parent become the dialog's when their layouts are
// attached to it.
void FhViewerSettings::slotEditViewerColors()
{
    QDialog dialog;
    dialog.setWindowTitle(tr("Viewer Colors"));
    auto *outer = new QVBoxLayout(&dialog);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    const QString tips[4] = {tr("Polygon Hotspot Inactive Color"), tr("Polygon Hotspot Active Color"),
                             tr("Sounds Center Color"), tr("Sounds Falloff Color")};
    const QString labels[4] = {tr("Inactive:"), tr("Active:"), tr("Center:"), tr("Falloff:")};
    m_loading = true;
    for (int i = 0; i < 4; ++i) {
        auto *button = new FhColorButton;
        button->setAlphaEnabled(true);
        button->setToolTip(tips[i]);
        button->setColor(FhSettings::value(viewerColorKey(i)));
        connect(button, &FhColorButton::signalColorChanged, this, &FhViewerSettings::slotViewerColorsChanged);
        auto *reset = new QPushButton(QIcon(QStringLiteral(":/images/actions/undo.png")), QString());
        reset->setToolTip(tr("Reset"));
        reset->setDefault(false);
        // Push buttons in a dialog are auto-default, so without this the Enter key could reset a
        // colour instead of accepting the dialog.
        reset->setAutoDefault(false);
        connect(reset, &QPushButton::clicked, this, &FhViewerSettings::slotResetViewerColors);
        colorButtons[i] = button;
        resetButtons[i] = reset;
        auto *pair = new QHBoxLayout;
        pair->addWidget(button);
        pair->addWidget(reset);
        // Indexes 0 and 1 go to row 1 and 2 and 3 to row 3, below the headings in rows 0 and 2.
        // Index 3 gets its label in column 2 and its buttons in column 3.
        const int row = i < 2 ? 1 : 3;
        const int column = (i % 2) * 2;
        grid->addWidget(indentedLabel(labels[i]), row, column);
        grid->addLayout(pair, row, column + 1);
    }
    m_loading = false;
    grid->addWidget(new QLabel(tr("Polygon Hotspots:")), 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Sounds:")), 2, 0, 1, 3);
    outer->addSpacing(15);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    outer->addWidget(box);
    dialog.exec();
    // The dialog destroys its buttons when this method returns, so the pointers are cleared;
    // slotViewerColorsChanged takes a null first entry to mean that no dialog is open.
    for (int i = 0; i < 4; ++i) {
        colorButtons[i] = nullptr;
        resetButtons[i] = nullptr;
    }
}

// Stores and sends all four colours even if one changed, because the signal carries the whole set.
void FhViewerSettings::slotViewerColorsChanged()
{
    if (m_loading || !colorButtons[0])
        return;
    for (int i = 0; i < 4; ++i)
        FhSettings::setValue(viewerColorKey(i), colorButtons[i]->color());
    emit viewerColorsChanged(colorButtons[0]->color(), colorButtons[1]->color(), colorButtons[2]->color(),
                             colorButtons[3]->color());
}

void FhViewerSettings::slotResetViewerColors()
{
    // Holds back the store and signal that setColor may set off, so that a reset leads to exactly
    // one update through the call at the end.
    m_loading = true;
    for (int i = 0; i < 4; ++i)
        if (resetButtons[i] && resetButtons[i] == sender())
            colorButtons[i]->setColor(defaultViewerColor(i));
    m_loading = false;
    slotViewerColorsChanged();
}

// Qt also sends show and hide events when a parent is shown or hidden, so visibilityChanged
// reports those cases too.
void FhViewerSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void FhViewerSettings::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
