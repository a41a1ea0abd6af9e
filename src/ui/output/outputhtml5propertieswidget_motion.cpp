// The HTML5 output panel's sections "Auto Rotation & Animation" and
// "Control": fly-in, automatic rotation and node change, the animation that
// can play instead, the context menu and how mouse and wheel move the view.

#include "fhelementedits.h"
#include "outputhtml5propertieswidget.h"

#include "animsequencecombobox.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "menulinksedittable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Builds a decimal box without a parent. The callers put it in a row that ends up inside a group
// box, and they connect it themselves.
FhDoubleSpinBox *decimalBox(double min, double max, int decimals, const QString &suffix = QString())
{
    auto *b = new FhDoubleSpinBox;
    b->setRange(min, max);
    b->setDecimals(decimals);
    b->setSuffix(suffix);
    return b;
}

// A group box made checkable starts out checked, so the title's check mark means nothing until
// refreshAutoRotation() sets it. Unchecking it disables the widgets inside, which is why each
// feature's on/off flag is the group itself and not a separate check box.
QGroupBox *checkableGroup(const QString &title)
{
    auto *g = new QGroupBox(title);
    g->setCheckable(true);
    return g;
}

} // namespace

// Creates the widgets that m_rot points to. refreshAutoRotation(), compareAutoRotation(),
// autoRotUseAnimationChanged() and updateAutoRotNodeFilter() use those pointers without a null
// check, so this has to run before any of them.
void OutputHtml5PropertiesWidget::createAutoRotationWidgets()
{
    // The literal is needed twice: translated for display, and untranslated as a second argument
    // that stays the same in every interface language. QT_TR_NOOP marks it for translation, since
    // tr() below gets only a variable.
    const char *const sectionTitle = QT_TR_NOOP("Auto Rotation & Animation");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false);
    AutoRotation &r = m_rot;

    r.flyIn = checkableGroup(tr("Fly In"));
    auto *fg = new QGridLayout(r.flyIn);
    r.flyInInfo = new FhInfoIcon(tr("You can set specific fly in parameters for each node in the Viewing Parameters "
                                    "panel.\nClick the info icon to switch to the start node and show the Viewing "
                                    "Parameters panel."),
                                 QString(), QString());
    fg->addWidget(outputRowBox({r.flyInInfo}), 0, 0);
    r.flyInSpeed = new QDoubleSpinBox;
    r.flyInSpeed->setRange(0.01, 9.99);
    r.flyInSpeed->setDecimals(2);
    r.flyInSpeed->setSingleStep(0.1);
    // Typed decimals are committed on Return or focus loss: a commit per
    // keystroke refreshes the panel, which would cut "3." back to 3.
    r.flyInSpeed->setKeyboardTracking(false);
    r.flyInSpeed->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    fg->addWidget(new QLabel(tr("Speed:")), 1, 0);
    fg->addWidget(r.flyInSpeed, 1, 1);

    r.rotation = checkableGroup(tr("Auto Rotation"));
    auto *rg = new QGridLayout(r.rotation);
    // The degree sign is inserted by code point, so the translatable text stays plain ASCII and
    // the suffix reads "°/Frame". Negative speeds are allowed down to -100.
    r.panSpeed = decimalBox(-100, 100, 2, tr("%1/Frame").arg(QChar(0x00B0)));
    r.panSpeed->setSingleStep(0.1);
    rg->addWidget(new QLabel(tr("Pan Speed:")), 0, 0);
    rg->addWidget(outputRowBox({r.panSpeed}), 0, 1);
    r.delay = decimalBox(0, 99999, 1, QStringLiteral("s"));
    rg->addWidget(new QLabel(tr("Delay:")), 1, 0);
    rg->addWidget(outputRowBox({r.delay}), 1, 1);
    r.returnToHorizon = decimalBox(0, 10, 1);
    auto *horizonInfo = new FhInfoIcon(tr("Values from 0.0 to 10.0\n0.0 ... do not return to horizon\n10.0 ... "
                                          "return to horizon immediately"),
                                       QString(), QString());
    rg->addWidget(new QLabel(tr("Return to Horizon:")), 2, 0);
    rg->addWidget(outputRowBox({r.returnToHorizon, horizonInfo}), 2, 1);
    // Radio buttons that share a parent exclude each other, so checking one unchecks the other.
    // The refresh relies on this and only ever checks one of the two, and the comparison reads
    // only defaultView.
    r.horizon = new QRadioButton(tr("Horizon"));
    r.defaultView = new QRadioButton(tr("Default View"));
    rg->addWidget(new QLabel(tr("Horizon Tilt:")), 3, 0);
    rg->addWidget(outputRowBox({r.horizon, r.defaultView}), 3, 1);
    r.afterLoaded = new QCheckBox(tr("Start after fully loaded"));
    rg->addWidget(r.afterLoaded, 4, 1);
    r.nodeDelay = decimalBox(0, 1000, 2, tr("s"));
    r.nodeDelay->setToolTip(tr("Automatically change the node of the tour"));
    // Qt shows the special text in place of the number when the box is at its minimum. The minimum
    // is 0, so a stored delay of 0 reads "Never" and 0.01 is the shortest delay that can be
    // entered.
    r.nodeDelay->setSpecialValueText(tr("Never"));
    r.nodeRandom = new QCheckBox(tr("Random"));
    rg->addWidget(new QLabel(tr("Change Node:")), 5, 0);
    rg->addWidget(outputRowBox({r.nodeDelay, r.nodeRandom}), 5, 1);
    auto *filterBox = new QHBoxLayout;
    r.nodeFilterLabel = new QLabel(tr("Node Filter Tag:"));
    r.nodeFilter = new QComboBox;
    // Editable, so the filter may be a tag that is not in the list. For that reason the refresh
    // and the comparison work with the text of the box and not with its index.
    r.nodeFilter->setEditable(true);
    r.nodeFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filterBox->addWidget(r.nodeFilterLabel);
    filterBox->addWidget(r.nodeFilter);
    rg->addLayout(filterBox, 6, 1);

    r.animation = checkableGroup(tr("Animation"));
    auto *ag = new QGridLayout(r.animation);
    auto *animInfo = new FhInfoIcon(tr("When Animation is enabled, the animation defined in the Animation Editor "
                                       "will play instead of Auto Rotation."),
                                    QString(), QString());
    ag->addWidget(outputRowBox({animInfo}), 0, 0);
    r.sequence = new AnimSequenceComboBox(controller());
    // The label is translated, while the item data holds the fixed title that is written to the
    // configuration. Lookups and comparisons must use the data, or the stored sequence would
    // depend on the interface language.
    r.sequence->addItem(tr("Default Sequence"), QStringLiteral("Animation01"));
    ag->addWidget(new QLabel(tr("Sequence:")), 1, 0);
    ag->addWidget(outputRowBox({r.sequence}), 1, 1);
    r.clipsRandom = new QCheckBox(tr("Randomize clips"));
    ag->addWidget(r.clipsRandom, 2, 1);
    r.syncVideo = new QCheckBox(tr("Synchronize animation"));
    ag->addWidget(new QLabel(tr("Video Panoramas:")), 3, 0);
    ag->addWidget(r.syncVideo, 3, 1);

    grid->addWidget(r.flyIn, 0, 0);
    grid->addWidget(r.rotation, 1, 0);
    grid->addWidget(r.animation, 2, 0);

    // Connected only after all ranges are set. setRange() can itself change a value, as when 0 is
    // moved up to the fly-in minimum of 0.01, and that would otherwise count as an edit while the
    // panel is still being built.
    auto edited = &OutputHtml5PropertiesWidget::outputEdited;
    for (QGroupBox *g : {r.flyIn, r.rotation, r.animation})
        connect(g, &QGroupBox::toggled, this, edited);
    connect(r.flyInInfo, &FhInfoIcon::clicked, this, &OutputHtml5PropertiesWidget::transitionFlyInInfoClicked);
    connect(r.flyInSpeed, &QDoubleSpinBox::valueChanged, this, edited);
    for (FhDoubleSpinBox *b : {r.panSpeed, r.delay, r.returnToHorizon, r.nodeDelay})
        connect(b, &QDoubleSpinBox::valueChanged, this, edited);
    for (QRadioButton *b : {r.horizon, r.defaultView})
        connect(b, &QRadioButton::toggled, this, edited);
    for (QCheckBox *c : {r.afterLoaded, r.nodeRandom, r.clipsRandom, r.syncVideo})
        connect(c, &QCheckBox::stateChanged, this, edited);
    // Emitted for each typed character as well as for a choice from the list, so outputEdited runs
    // during typing. updateAutoRotNodeFilter() blocks this signal while it rebuilds the list.
    connect(r.nodeFilter, &QComboBox::currentTextChanged, this, edited);
    // activated is emitted only when the user picks an entry. The refresh can therefore add items
    // and call setCurrentIndex() on this box without starting an edit; the signals connected above
    // also fire for changes made by code.
    connect(r.sequence, &QComboBox::activated, this, edited);
}

// Creates the widgets behind m_ctl and must run before refreshControl() and compareControl(),
// which use the pointers unchecked.
void OutputHtml5PropertiesWidget::createControlWidgets()
{
    const char *const sectionTitle = QT_TR_NOOP("Control");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false);
    Control &c = m_ctl;

    auto *menu = new QGroupBox(tr("Context Menu"));
    auto *mg = new QGridLayout(menu);
    mg->setColumnStretch(1, 2);
    // Created without a parent; adding it to the layout of the group box below makes that group
    // its parent and owner.
    c.menuLinks = new MenuLinksEditTable(nullptr);
    mg->addWidget(new QLabel(tr("Menu Links:")), 0, 0, Qt::AlignTop);
    mg->addWidget(c.menuLinks, 0, 1);
    c.projections = new QCheckBox(tr("Add projection items"));
    mg->addWidget(new QLabel(tr("Default Items:")), 1, 0);
    mg->addWidget(c.projections, 1, 1);
    c.fullscreen = new QCheckBox(tr("Add 'Fullscreen' item"));
    mg->addWidget(c.fullscreen, 2, 1);
    c.vr = new QCheckBox(tr("Add 'VR' item"));
    mg->addWidget(c.vr, 3, 1);
    c.hideAbout = new QCheckBox(tr("Hide 'Created with Halvora'"));
    mg->addWidget(c.hideAbout, 4, 1);

    auto *control = new QGroupBox(tr("Control"));
    auto *cg = new QGridLayout(control);
    c.sensitivity = new QSpinBox;
    c.sensitivity->setRange(1, 20);
    c.sensitivitySlider = new QSlider(Qt::Horizontal);
    // The slider takes its limits from the spin box so that the two cannot drift apart. With a
    // narrower slider, a typed value would be clamped there and then written back to the spin box.
    c.sensitivitySlider->setRange(c.sensitivity->minimum(), c.sensitivity->maximum());
    cg->addWidget(new QLabel(tr("Sensitivity:")), 0, 0);
    cg->addWidget(outputRowBox({c.sensitivity, new QLabel(tr("low")), c.sensitivitySlider, new QLabel(tr("high"))}),
                  0, 1);
    c.inertia = new QCheckBox(tr("Enable"));
    cg->addWidget(new QLabel(tr("Inertia:")), 1, 0);
    cg->addWidget(c.inertia, 1, 1);
    c.mouseOff = new QCheckBox(tr("Disable"));
    c.dragMode = new QCheckBox(tr("Drag Mode"));
    c.dragMode->setToolTip(tr("If enabled, the touch screen metaphor like Google Streetview is used."));
    cg->addWidget(new QLabel(tr("Mouse:")), 2, 0);
    cg->addWidget(outputRowBox({c.mouseOff, c.dragMode}), 2, 1);
    c.rubberBand = new QCheckBox(tr("Rubber band effect at limits"));
    cg->addWidget(c.rubberBand, 3, 1);
    c.zoomAtCursor = new QCheckBox(tr("Zoom center at cursor"));
    cg->addWidget(c.zoomAtCursor, 4, 1);
    c.dblClick = new QCheckBox(tr("Toggle fullscreen"));
    cg->addWidget(new QLabel(tr("Double-Click:")), 5, 0);
    cg->addWidget(c.dblClick, 5, 1);
    c.wheelOff = new QCheckBox(tr("Disable"));
    c.wheelInvert = new QCheckBox(tr("Invert"));
    c.wheelSpeed = decimalBox(0, 100, 1);
    cg->addWidget(new QLabel(tr("Mouse Wheel:")), 6, 0);
    cg->addWidget(outputRowBox({c.wheelOff, c.wheelInvert, new QLabel(tr("Speed:")), c.wheelSpeed}), 6, 1);

    grid->addWidget(menu, 0, 0, 1, 2);
    grid->addWidget(control, 1, 0, 1, 2);

    auto edited = &OutputHtml5PropertiesWidget::outputEdited;
    // Menu links do not go through outputEdited or compareControl(). The table delivers a complete
    // modified output, which slotMenuLinkModifiedOrAdded() passes on.
    connect(c.menuLinks, &MenuLinksEditTable::signalAddOrModifyMenuLink, this,
            &OutputHtml5PropertiesWidget::slotMenuLinkModifiedOrAdded);
    for (QCheckBox *b : {c.projections, c.fullscreen, c.vr, c.hideAbout, c.inertia, c.mouseOff, c.dragMode,
                         c.rubberBand, c.zoomAtCursor, c.dblClick, c.wheelOff, c.wheelInvert})
        connect(b, &QCheckBox::stateChanged, this, edited);
    // The two-way link ends by itself, because setValue() with an unchanged value emits nothing.
    // Dragging the slider to 7 sets the spin box to 7, which sets the slider to 7 again without a
    // signal.
    connect(c.sensitivitySlider, &QSlider::valueChanged, c.sensitivity, &QSpinBox::setValue);
    connect(c.sensitivity, &QSpinBox::valueChanged, c.sensitivitySlider, &QSlider::setValue);
    // Only the spin box reports the edit, so moving the slider does not report it a second time.
    // As this is connected after the slider link, both widgets already agree when outputEdited
    // runs.
    connect(c.sensitivity, &QSpinBox::valueChanged, this, edited);
    connect(c.wheelSpeed, &QDoubleSpinBox::valueChanged, this, edited);
}

// Copies the stored settings into the widgets; compareAutoRotation() is the reverse direction. A
// setting added to one needs its counterpart in the other, or it would be shown but not saved, or
// saved from a widget that was never filled.
void OutputHtml5PropertiesWidget::refreshAutoRotation(const HlvConfigPanoramaOutputHtmlCss &h)
{
    AutoRotation &r = m_rot;
    const HlvConfigPanoramaOutputHtmlCssAutorotate *a = h.autorotate();
    const HlvConfigPanoramaOutputFlyInTransition *f = h.flyInTransition();
    r.flyIn->setChecked(f->enabled());
    setSpinValueRounded(r.flyInSpeed, f->speed());
    r.rotation->setChecked(a->enabled());
    setSpinValueRounded(r.panSpeed, a->speed());
    setSpinValueRounded(r.delay, a->delay());
    setSpinValueRounded(r.returnToHorizon, a->returnToHorizon());
    (a->horizonFromDefView() ? r.defaultView : r.horizon)->setChecked(true);
    r.afterLoaded->setChecked(a->afterLoaded());
    setSpinValueRounded(r.nodeDelay, a->nodeDelay());
    r.nodeRandom->setChecked(a->nodeRandom());
    // On an editable box this sets the text even when no list entry matches, so a stored filter
    // whose tag is not listed stays visible and does not count as changed.
    r.nodeFilter->setCurrentText(a->nodeFilter());
    r.animation->setChecked(a->useAnimation());
    // A stored title may be missing from the list. For "Intro", findData() gives -1, an item with
    // "Intro" as label and data is added, and the second search finds it. Later refreshes find
    // that item and add no duplicate.
    const QString sequence = a->animSequence();
    if (r.sequence->findData(sequence, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        r.sequence->addItem(sequence, sequence);
    r.sequence->setCurrentIndex(r.sequence->findData(sequence, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    r.clipsRandom->setChecked(a->clipsRandom());
    r.syncVideo->setChecked(a->syncAnimWithVideo());
}

void OutputHtml5PropertiesWidget::refreshControl(const HlvConfigPanoramaOutputHtmlCss &h)
{
    Control &c = m_ctl;
    // The spin box clamps to 1 to 20. A stored 25 would be shown as 20, and the next comparison
    // would then see 20 against 25 and write 20.
    c.sensitivity->setValue(h.sensitivity());
    c.inertia->setChecked(h.massSimulation());
    c.mouseOff->setChecked(h.locked());
    c.dragMode->setChecked(h.invertControl());
    c.rubberBand->setChecked(h.rubberBand());
    c.zoomAtCursor->setChecked(h.zoomCenterCursor());
    c.dblClick->setChecked(h.dblclickFullscreen());
    c.wheelOff->setChecked(h.lockedWheel());
    c.wheelInvert->setChecked(h.invertWheel());
    setSpinValueRounded(c.wheelSpeed, h.speedWheel());
    c.projections->setChecked(h.projectionsContext());
    c.fullscreen->setChecked(h.fullscreenContext());
    c.vr->setChecked(h.vrContext());
    c.hideAbout->setChecked(h.hideAboutBox());
}

// Compares each widget with the settings in was and writes only the differences to copy. The
// caller's code is left alone when nothing differs. When several settings differ, all are written
// but code keeps the last one: if speed and delay both changed, it ends as OutputAutoRotateDelay.
void OutputHtml5PropertiesWidget::compareAutoRotation(const HlvConfigPanoramaOutputHtmlCss &was,
                                                      HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const AutoRotation &r = m_rot;
    const HlvConfigPanoramaOutputHtmlCssAutorotate *a = was.autorotate();
    HlvConfigPanoramaOutputHtmlCssAutorotate *to = copy.autorotate();
    // The setter is passed as a member pointer, so value, setter and property code stand together
    // in one call and the setter runs only for a real difference.
    auto flag = [&](bool shown, bool stored, void (HlvConfigPanoramaOutputHtmlCssAutorotate::*set)(bool), int c) {
        if (shown != stored) {
            (to->*set)(shown);
            code = c;
        }
    };
    // Decimals are compared with sameDecimal() and not with !=, because the box holds a value
    // limited to its decimals while the stored number may carry more digits.
    auto decimal = [&](double shown, double stored, void (HlvConfigPanoramaOutputHtmlCssAutorotate::*set)(double),
                       int c) {
        if (!sameDecimal(shown, stored)) {
            (to->*set)(shown);
            code = c;
        }
    };
    flag(r.rotation->isChecked(), a->enabled(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setEnabled,
         OutputAutoRotateEnabled);
    decimal(r.panSpeed->value(), a->speed(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setSpeed,
            OutputAutoRotateSpeed);
    decimal(r.delay->value(), a->delay(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setDelay, OutputAutoRotateDelay);
    decimal(r.returnToHorizon->value(), a->returnToHorizon(),
            &HlvConfigPanoramaOutputHtmlCssAutorotate::setReturnToHorizon, OutputAutoRotateReturnToHorizon);
    flag(r.defaultView->isChecked(), a->horizonFromDefView(),
         &HlvConfigPanoramaOutputHtmlCssAutorotate::setHorizonFromDefView, OutputAutoRotateHorizonFromDefView);
    flag(r.afterLoaded->isChecked(), a->afterLoaded(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setAfterLoaded,
         OutputAutoRotateAfterLoaded);
    decimal(r.nodeDelay->value(), a->nodeDelay(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setNodeDelay,
            OutputAutoRotateNodeDelay);
    flag(r.nodeRandom->isChecked(), a->nodeRandom(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setNodeRandom,
         OutputAutoRotateNodeRandom);
    if (r.nodeFilter->currentText() != a->nodeFilter()) {
        to->setNodeFilter(r.nodeFilter->currentText());
        code = OutputAutoRotateNodeFilter;
    }
    flag(r.animation->isChecked(), a->useAnimation(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setUseAnimation,
         OutputAutoRotateUseAnimation);
    // The refresh always selects the stored title (adding it when missing), so
    // an empty selection only happens before any refresh.
    if (r.sequence->currentIndex() >= 0 && r.sequence->currentData().toString() != a->animSequence()) {
        // Stores the item data, not the label: "Default Sequence" is saved as "Animation01".
        to->setAnimSequence(r.sequence->currentData().toString());
        code = OutputAutoRotateAnimSequence;
    }
    flag(r.clipsRandom->isChecked(), a->clipsRandom(), &HlvConfigPanoramaOutputHtmlCssAutorotate::setClipsRandom,
         OutputAutoRotateClipsRandom);
    flag(r.syncVideo->isChecked(), a->syncAnimWithVideo(),
         &HlvConfigPanoramaOutputHtmlCssAutorotate::setSyncAnimWithVideo, OutputAutoRotateSyncVideo);
    // The fly-in settings are a separate object next to the auto rotation settings, so the two
    // helpers above, whose setters belong to the auto rotation class, cannot be used for them.
    const HlvConfigPanoramaOutputFlyInTransition *f = was.flyInTransition();
    if (r.flyIn->isChecked() != f->enabled()) {
        copy.flyInTransition()->setEnabled(r.flyIn->isChecked());
        code = OutputFlyInEnabled;
    }
    if (!sameDecimal(r.flyInSpeed->value(), f->speed())) {
        // The value is narrowed to float. 0.3 becomes about 0.30000001, which an exact comparison
        // with the box's 0.3 would report as a change every time.
        copy.flyInTransition()->setSpeed(float(r.flyInSpeed->value()));
        code = OutputFlyInSpeed;
    }
}

// Works like compareAutoRotation(): differences go to copy, and code names the last setting that
// differed. Menu links are not compared here.
void OutputHtml5PropertiesWidget::compareControl(const HlvConfigPanoramaOutputHtmlCss &was,
                                                 HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const Control &c = m_ctl;
    using H = HlvConfigPanoramaOutputHtmlCss;
    using P = HlvConfigPanoramaOutputPlayer;
    // The setter parameter is auto because the setters come from two classes. Those of the player
    // class can be called on copy because the HTML output class derives from it.
    auto flag = [&](const QCheckBox *box, bool stored, auto set, int k) {
        if (box->isChecked() != stored) {
            (copy.*set)(box->isChecked());
            code = k;
        }
    };
    if (c.sensitivity->value() != was.sensitivity()) {
        copy.setSensitivity(c.sensitivity->value());
        code = OutputSensitivity;
    }
    flag(c.inertia, was.massSimulation(), &H::setMassSimulation, OutputMassSimulation);
    flag(c.mouseOff, was.locked(), &H::setLocked, OutputMouseLocked);
    flag(c.dragMode, was.invertControl(), &H::setInvertControl, OutputInvertControl);
    flag(c.rubberBand, was.rubberBand(), &H::setRubberBand, OutputRubberBand);
    flag(c.zoomAtCursor, was.zoomCenterCursor(), &H::setZoomCenterCursor, OutputZoomCenterCursor);
    flag(c.dblClick, was.dblclickFullscreen(), &H::setDblclickFullscreen, OutputDblClickFullscreen);
    flag(c.wheelOff, was.lockedWheel(), &H::setLockedWheel, OutputWheelLocked);
    flag(c.wheelInvert, was.invertWheel(), &H::setInvertWheel, OutputWheelInvert);
    if (!sameDecimal(c.wheelSpeed->value(), was.speedWheel())) {
        copy.setSpeedWheel(float(c.wheelSpeed->value()));
        code = OutputWheelSpeed;
    }
    flag(c.hideAbout, was.hideAboutBox(), &P::setHideAboutBox, OutputHideAboutBox);
    flag(c.fullscreen, was.fullscreenContext(), &P::setFullscreenContext, OutputFullscreenContext);
    flag(c.vr, was.vrContext(), &P::setVrContext, OutputVrContext);
    flag(c.projections, was.projectionsContext(), &P::setProjectionsContext, OutputProjectionsContext);
}

void OutputHtml5PropertiesWidget::transitionFlyInInfoClicked()
{
    // The fly-in of each node is set in its viewing parameters: leave the
    // output so that the window can show them.
    if (const HlvPanoramaProjectSPtr pr = project())
        pr->setActiveOutput(nullptr, false);
    // Emitted even when there is no project. With a project, the active output has already been
    // cleared when the receivers run.
    emit signalFlyInView();
}

// Greys out the settings that have no use while the animation plays, and the sequence settings
// while it does not. The result depends on the check marks of both groups, so it has to run again
// after either one changes. Delay and "Start after fully loaded" are not in the list and stay
// usable with an animation.
void OutputHtml5PropertiesWidget::autoRotUseAnimationChanged()
{
    const AutoRotation &r = m_rot;
    // An unchecked group box disables its child widgets one by one and is not disabled itself.
    // Without this return, setEnabled(true) below could make single widgets usable again inside a
    // group that is switched off.
    if (!r.rotation->isChecked())
        return;
    const bool anim = r.animation->isChecked();
    // The list type is spelled out because the pointers have different widget types, from which a
    // plain braced list cannot deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{r.panSpeed, r.returnToHorizon, r.horizon, r.defaultView,
                                                       r.nodeDelay, r.nodeRandom, r.nodeFilterLabel, r.nodeFilter})
        w->setEnabled(!anim);
    r.sequence->setEnabled(anim);
    r.syncVideo->setEnabled(anim);
}

// Rebuilds the tag list but keeps the text of the box. With "roof" entered and the tags "yard" and
// "attic", the list becomes empty, "attic", "yard", and the box still shows "roof".
void OutputHtml5PropertiesWidget::updateAutoRotNodeFilter()
{
    QComboBox *box = m_rot.nodeFilter;
    // Clearing the list also empties the text. Unblocked, that would reach outputEdited, and the
    // comparison would take the empty text for a change of the filter.
    const QSignalBlocker blocker(box);
    const QString current = box->currentText();
    box->clear();
    // The empty first entry lets the user remove the filter from the list. It is the only entry
    // when there is no project.
    box->addItem(QString());
    if (const HlvPanoramaProjectSPtr pr = project()) {
        // A local list, so sorting does not touch the project's own order. The sort is
        // case-sensitive and puts capitals before small letters.
        QStringList tags = pr->allTags();
        tags.sort();
        box->addItems(tags);
    }
    box->setCurrentText(current);
}

void OutputHtml5PropertiesWidget::linkActivated(QString link)
{
    // Tolerant parsing accepts small errors in the address, such as a space, which is encoded as
    // %20. The system's handler for the scheme opens it, and the result is not checked.
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void OutputHtml5PropertiesWidget::slotMenuLinkModifiedOrAdded(HlvConfigPanoramaOutputItem *outputConfig,
                                                              HlvConfigPanoramaOutputItem *modifiedOutputConfig,
                                                              QString text)
{
    // The panel switches to the modified output first, and this happens even without a controller.
    // In that case no edit is passed on.
    setOutput(modifiedOutputConfig);
    // The shared pointer is held in a local variable, so the controller cannot be destroyed while
    // the edit runs. Both states are handed over, the one before and the one after the change,
    // along with the table's text.
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(outputConfig, modifiedOutputConfig, OutputMenuLinks, text);
}
