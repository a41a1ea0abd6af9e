/*
 * Runs the animation panel, in which the clips of the current panorama node are edited and
 * previewed. Project signals rebuild the clip list and select the current clip; the track area
 * shows it, and its values are pushed into the viewer. Changes in the viewer flow back the other
 * way, so signal blockers and m_updatingFromProject keep the two directions from chasing each
 * other. Track and keyframe edits go through the project controller, grouped in undo macros where
 * several belong together. Playback, keyframe generation and clipping are left to helper objects,
 * while two timers spread out clipping passes and redraws.
 */
#include "dockwidgetanimation.h"

#include "fhanimateproperties2.h"
#include "fhanimatepropertyprojection2.h"
#include "fhanimationedits.h"
#include "fhanimationkeyframecurve.h"
#include "fhasker.h"
#include "fhcustompropertyedits.h"
#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhfilelabel.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaviewer.h"
#include "fhpropertiesheader2.h"
#include "fhsettings.h"
#include "fhtimeline2.h"
#include "fhvalueeditors.h"
#include "fhvideopanoramaqt6.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "hlvpanoramaprojectfile.h"
#include "skin.h"
#include "skinmodel2.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The name rules of skin variables and custom properties, with their warnings.
bool checkVariableName(HlvPanoramaProjectSPtr project, const QString &name, bool checkUnique)
{
    // Shows its own warning before it returns false, so a caller just stops and leaves the user's
    // input in place. A leading digit passes, as in 2nd.
    const QString title = QCoreApplication::translate("Check Variable Name", "Warning");
    // Emptiness needs its own test, because the pattern below also matches an empty name.
    if (name.isEmpty()) {
        FhAsker::warning(title, QCoreApplication::translate("Check Variable Name", "The variable name must not be empty!"));
        return false;
    }
    static const QRegularExpression rule(QStringLiteral("^[a-zA-Z0-9_]*?$"));
    if (!rule.match(name).hasMatch()) {
        FhAsker::warning(title, QCoreApplication::translate("Check Variable Name",
                                                            "Variable names may only contain letters, digits and _."));
        return false;
    }
    // Uniqueness is measured against the custom properties of the master node. Without a master
    // node or its configuration there is nothing to compare with, and the name passes.
    if (checkUnique && project && project->masterNode() && project->masterNode()->config()
        && project->masterNode()->config()->customPropertyByName(name)) {
        FhAsker::warning(title, QCoreApplication::translate("Check Variable Name",
                                                            "The variable name is already used in this project.\n"
                                                            "Variable names must be unique."));
        return false;
    }
    return true;
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

DockWidgetAnimation::DockWidgetAnimation(QSharedPointer<FhPanoProjectController> controller, FhPanoramaViewer *viewer,
                                         HlvPanoramaProjectSPtr project, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Animation"), QStringLiteral(":/images/Toolbar_Animation.png"), parent)
    , FhAnimationEditSink(controller)
    , m_projectRef(project)
    , m_viewer(viewer)
    , m_playback(std::make_unique<FhAnimationPlayback>(*this, viewer))
    , m_keyframes(std::make_unique<FhAnimationKeyframeGenerator>(*this))
{
    setObjectName(QStringLiteral("dockWidgetAnimation"));
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    // The member is filled by hand because activeAnimationChanged is connected further down, so
    // the call to setActiveAnimation here cannot reach this dock's slot. It may stay null when no
    // animation has the default title, and the code that uses it has to allow for that.
    if (project) {
        if (project->activeAnimation()) {
            m_activeAnimation = project->activeAnimation();
        } else {
            if (project->masterNode() && project->masterNode()->config())
                m_activeAnimation = project->masterNode()->config()->animationByTitle(QStringLiteral("Animation01"));
            project->setActiveAnimation(QStringLiteral("Animation01"));
        }
    }

    auto *group = new QWidget;
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_bwdButton = new QPushButton(QIcon(QStringLiteral(":/images/playback_begin.png")), QString(), group);
    m_playButton = new QPushButton(QIcon(QStringLiteral(":/images/playback_play.png")), QString(), group);
    m_fwdButton = new QPushButton(QIcon(QStringLiteral(":/images/playback_end.png")), QString(), group);
    for (QPushButton *b : {m_bwdButton, m_playButton, m_fwdButton}) {
        b->setIconSize(QSize(26, 26));
        groupLayout->addWidget(b);
    }
    titleButtonsLayout->addWidget(group);
    titleButtonsLayout->addStretch();
    // The buttons react to pressed rather than clicked, so playback responds when the mouse goes
    // down and not on release.
    connect(m_bwdButton, &QPushButton::pressed, this, &DockWidgetAnimation::bwdPlayback);
    connect(m_playButton, &QPushButton::pressed, this, &DockWidgetAnimation::playPausePlayback);
    connect(m_fwdButton, &QPushButton::pressed, this, &DockWidgetAnimation::fwdPlayback);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    setWidget(central);

    m_trackArea = new FhAnimateProperties2(controller, project, this);
    m_trackArea->setHeaderWidth(370);
    m_trackArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_trackArea->setCurrentClip(nullptr);
    connect(m_trackArea, &FhAnimateProperties2::currentValuesChanged, this,
            &DockWidgetAnimation::currentValuesChanged);
    connect(m_trackArea, &FhAnimateProperties2::panChanged, this, &DockWidgetAnimation::slotPanChanged);
    connect(m_trackArea, &FhAnimateProperties2::tiltChanged, this, &DockWidgetAnimation::slotTiltChanged);
    connect(m_trackArea, &FhAnimateProperties2::fovChanged, this, &DockWidgetAnimation::slotFovChanged);
    connect(m_trackArea, &FhAnimateProperties2::createClip, this, &DockWidgetAnimation::createClip);
    connect(m_trackArea, &FhAnimateProperties2::removeClip, this, &DockWidgetAnimation::removeClip);
    connect(m_trackArea, &FhAnimateProperties2::duplicateClip, this, &DockWidgetAnimation::duplicateClip);
    connect(m_trackArea, &FhAnimateProperties2::changeCurrentClip, this,
            qOverload<QString>(&DockWidgetAnimation::setCurrentClip));
    connect(m_trackArea, &FhAnimateProperties2::toggleKeyframes, this, &DockWidgetAnimation::createKeyframesAll);
    connect(m_trackArea, &FhAnimateProperties2::magicKeyframes, this, &DockWidgetAnimation::createKeyframesMagic);
    connect(m_trackArea, &FhAnimateProperties2::hotspotKeyframes, this,
            &DockWidgetAnimation::createKeyframesForHotspot);
    connect(m_trackArea, &FhAnimateProperties2::timelineMouseDown, this, &DockWidgetAnimation::slotTimelineMouseDown);
    // The dock also works without a viewer; the other members test the pointer before they use it
    // for the same reason.
    if (m_viewer) {
        connect(m_viewer, &GlPanoViewer::videoPanoTimeChanged, this, &DockWidgetAnimation::videoPanoTimeChanged);
        // The last frame of a video starts one frame before its end, so its
        // time never reads as the duration: the player's stop says it ended.
        // Queued, so that the player's media status has followed its state.
        if (FhVideoPanoramaQt6 *media = m_viewer->video())
            connect(media, &FhVideoPanoramaQt6::playbackFinished, this, &DockWidgetAnimation::videoPanoFinished,
                    Qt::QueuedConnection);
        connect(m_viewer, &FhPanoramaViewer::signalVideoPanoDurationAvailable, this,
                &DockWidgetAnimation::slotVideoDurationAvailable);
        // This is the way back from viewer to dock. Code here that sets several viewer values in a
        // row has to block the viewer's signals, or this slot would read a half-updated view.
        connect(m_viewer, &GlPanoViewer::changed, this, &DockWidgetAnimation::updateViewerValues);
        connect(m_viewer, &FhPanoramaViewer::returnPressed, this, &DockWidgetAnimation::createKeyframesMagic);
        connect(m_viewer, &FhPanoramaViewer::shiftReturnPressed, this, &DockWidgetAnimation::createKeyframesAll);
        connect(m_viewer, &FhPanoramaViewer::altReturnPressed, this,
                &DockWidgetAnimation::createKeyframesActiveHotspot);
    }
    layout->addWidget(m_trackArea);

    setFocusPolicy(Qt::StrongFocus);
    // The timer ticks all the time, but a tick does work only while m_clippingDirty is set.
    // Several edits within 50 ms therefore cost one clipping pass.
    m_clippingTimer.setInterval(50);
    connect(&m_clippingTimer, &QTimer::timeout, this, &DockWidgetAnimation::slotClippingTimer);
    m_clippingTimer.start();
    // Single shot, because it serves just to deliver the last redraw that updateGLView held back.
    m_viewRefreshTimer.setInterval(20);
    m_viewRefreshTimer.setSingleShot(true);
    connect(&m_viewRefreshTimer, &QTimer::timeout, this, &DockWidgetAnimation::updateGLView);

    // The project's change bus; the window creates the dock once, so the dock
    // makes these connections itself.
    if (project) {
        HlvPanoramaProject *p = project.data();
        connect(p, &HlvPanoramaProject::panoramaProjectInitialized, this, &DockWidgetAnimation::currentNodeChanged);
        connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, this, &DockWidgetAnimation::currentNodeChanged);
        connect(p, &HlvPanoramaProject::activeAnimationChanged, this, &DockWidgetAnimation::setActiveAnimation);
        connect(p, &HlvPanoramaProject::activeAnimationSequenceClipChanged, this,
                &DockWidgetAnimation::setActiveAnimationSequenceClip);
        connect(p, &HlvPanoramaProject::animationChanged, this, &DockWidgetAnimation::undoRedo);
        connect(p, &HlvPanoramaProject::animationUpdateClips, this, &DockWidgetAnimation::updateClips);
        connect(p, &HlvPanoramaProject::activePanoramaElementChanged, this,
                [this](FhPanoramaElement *el, bool) { activePanoramaElementChanged(el); });
        connect(p, &HlvPanoramaProject::pointHotspotNewAnimPos, this, &DockWidgetAnimation::pointHotspotNewAnimPos);
    }

    // The project may already have a current node whose change signal was sent before the
    // connections above existed, so the first fill is done by hand. It needs the track area and
    // the buttons, which is why it comes this late.
    currentNodeChanged();

    // A focus event goes to the widget that receives it and not to its parents, so the filter is
    // installed on the dock and on the parts a user can click. Each of them then leads to
    // slotFocusIn.
    m_focusFilter = new FocusEventFilter;
    connect(m_focusFilter, &FocusEventFilter::signalFocusIn, this, &DockWidgetAnimation::slotFocusIn);
    for (QObject *o : std::initializer_list<QObject *>{this, central, m_trackArea, m_bwdButton, m_playButton,
                                                        m_fwdButton})
        o->installEventFilter(m_focusFilter);
}

DockWidgetAnimation::~DockWidgetAnimation()
{
    // The timers stop first, so that no tick can arrive while the clips are being taken down.
    // Clips replaced earlier are no longer in m_clips; initClips has already scheduled their
    // deletion.
    m_clippingTimer.stop();
    m_viewRefreshTimer.stop();
    qDeleteAll(m_clips);
    m_clips.clear();
    delete m_focusFilter;
}

void DockWidgetAnimation::registerDock()
{
    // Makes the dock available under the key animation. The dock itself is built later, when the
    // factory runs the lambda with a context that supplies controller, viewer, project and window.
    FhDockFactory::registerDock(QStringLiteral("animation"), [](FhDockContext &context) -> FhDockWidget * {
        return new DockWidgetAnimation(context.dockController(), context.dockViewer(), context.project(),
                                       context.dockWindow());
    });
}

HlvConfigPanoramaAnimationClip *DockWidgetAnimation::currentClipView() const
{
    // Null both when no clip is current and when the current clip has no configuration record, so
    // callers need a single test.
    return m_currentClip ? m_currentClip->config.data() : nullptr;
}

void DockWidgetAnimation::setVideo(std::unique_ptr<FhAnimationVideo> video)
{
    m_playback->setVideo(std::move(video));
}

void DockWidgetAnimation::warn(const QString &text)
{
    FhAsker::warning(tr("Warning"), text);
}

// ---- clips of the current node ------------------------------------------------------------------

void DockWidgetAnimation::addClip(QString nodeId, QString clipTitle)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(nodeId);
    // A missing node or configuration gives a null view, yet a clip is still appended. Code that
    // reads config from a clip must therefore test it first.
    HlvConfigPanoramaAnimationClip *view = node && node->config() ? node->config()->clipByTitle(clipTitle) : nullptr;
    m_clips.append(new FhAnimationClip(this, node, view));
}

// Throws away the clip objects and builds new ones from the current node's configuration. Pointers
// to the old clips must not be kept across this call; the title is what survives it.
void DockWidgetAnimation::initClips()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    // Taken before the clips go, so that the same clip can be shown again after the rebuild.
    const QString remembered = m_currentClip ? m_currentClip->title : QString();
    // Deleted later rather than at once, because the call may come from code that is still working
    // with one of these clips, such as a clipping pass that lets events run.
    for (FhAnimationClip *c : std::as_const(m_clips))
        c->deleteLater();
    m_clips.clear();
    m_currentClip = nullptr;
    QString show;
    if (HlvConfigPanorama *config = node->config()) {
        for (HlvConfigPanoramaAnimationClip *view : config->clips()) {
            addClip(node->nodeId(), view->title());
            if (view->title() == remembered)
                show = view->title();
        }
    }
    // When the remembered title has gone, the first clip takes its place. With no clips the title
    // stays empty.
    if (show.isEmpty() && !m_clips.isEmpty())
        show = m_clips.first()->title;
    // The false keeps the rebuild from activating a clip in the project as if the user had picked
    // it.
    setCurrentClip(show, false);
}

void DockWidgetAnimation::updateClips()
{
    // The title is looked up once more after the rebuild. If it no longer exists, this second call
    // ends with no current clip, whereas initClips alone would settle on the first one.
    const QString title = m_currentClip ? m_currentClip->title : QString();
    initClips();
    setCurrentClip(title, false);
}

void DockWidgetAnimation::currentNodeChanged()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!project)
        return;
    // Rebuilding the rows would otherwise send value changes from the track area back into this
    // dock and on to the viewer, while the clip list is still being replaced.
    const QSignalBlocker blocker(m_trackArea);
    initClips();
    applyClippingRule();
    if (FhAnimatePropertyProjection2 *row = m_trackArea->projectionRow()) {
        const FhPanoramaNodeSPtr node = project->currentNode();
        // The projection row needs three things at once: a panorama that is not flat, the user's
        // setting, and a current clip that is not a video clip. With no clip at all the last
        // condition counts as met.
        const bool flat = node && node->panorama() && node->panorama()->panoramaType() == 4;
        const bool setting = FhSettings::value(FhSettingKeys::animation::showprojections);
        row->setVisible(!flat && setting && !(m_currentClip && m_currentClip->videoPano));
    }
    m_trackArea->setMinimumHeight(190);
}

void DockWidgetAnimation::setCurrentClip(FhAnimationClip *clip, bool setProjectClip)
{
    // Without a project or a current node the call has no effect, and the clip that was current
    // stays so.
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!project || !project->currentNode())
        return;
    // Has to be assigned first, because setAnimLength and applyClippingRule below read the member
    // and not the argument.
    m_currentClip = clip;
    m_trackArea->setCurrentClip(clip);
    project->setCurrentClip(clip ? clip->title : QString());
    setAnimLength();
    // Playback has nothing to run on without a clip, so the three buttons follow its presence.
    for (QPushButton *b : {m_bwdButton, m_playButton, m_fwdButton})
        b->setEnabled(clip != nullptr);
    // Drops the video length of the clip shown before. createClip sets the new one after this
    // call, and the other way round it would be lost here.
    m_trackArea->header()->ruler()->setVideoDuration(-1);
    applyClippingRule();
    // While the change comes from the project, m_updatingFromProject is set and nothing is
    // reported back; without it the selection would bounce between project and dock. A null clip
    // clears the active element instead of activating a title.
    if (!m_updatingFromProject && setProjectClip) {
        if (clip)
            project->activateClip(project->currentNodeId(), clip->title);
        else
            project->setActivePanoramaElement(nullptr, true);
    }
}

void DockWidgetAnimation::setCurrentClip(QString clipTitle, bool setProjectClip)
{
    if (!m_projectRef.toStrongRef())
        return;
    // The first clip with the title wins, so titles have to be unique within a node for this
    // lookup to be exact.
    for (FhAnimationClip *c : std::as_const(m_clips)) {
        if (c->title == clipTitle) {
            setCurrentClip(c, setProjectClip);
            return;
        }
    }
    // The typed null selects the pointer overload, so an unknown title ends with no clip selected.
    setCurrentClip(static_cast<FhAnimationClip *>(nullptr), setProjectClip);
}

// The length is held in three places, namely this dock, the edit sink it inherits from, and the
// track area. They are set together here, since edits and drawing would disagree if one were left
// behind.
void DockWidgetAnimation::setAnimLength()
{
    if (!m_projectRef.toStrongRef())
        return;
    // With no clip the time line shows a default length of 100.
    m_clipLength = m_currentClip ? m_currentClip->length : 100;
    setSinkClipLength(m_clipLength);
    m_trackArea->setAnimLength(m_clipLength);
    // A playhead beyond the end is pulled back: at time 95, a change to a clip of length 80 puts
    // it at 80.
    if (m_clipLength < m_trackArea->currentTime())
        m_trackArea->setCurrentTime(m_clipLength);
}

void DockWidgetAnimation::setActiveAnimation()
{
    if (const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef())
        m_activeAnimation = project->activeAnimation();
}

void DockWidgetAnimation::setActiveAnimationSequenceClip()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!project || !project->activeAnimationSequenceClip())
        return;
    HlvConfigPanoramaAnimationSequenceElement *element = project->activeAnimationSequenceClip();
    // The title is copied before the node changes, since that change sets off further updates in
    // the project and the element need not be touched again.
    const QString clipTitle = element->clipTitle();
    // Changing the node comes back through currentNodeChanged, which rebuilds m_clips. The search
    // below must follow it, or it would look through the clips of the previous node.
    project->setCurrentNode(project->nodeById(element->nodeId()));
    for (FhAnimationClip *c : std::as_const(m_clips)) {
        if (c->title == clipTitle) {
            setCurrentClip(c, true);
            return;
        }
    }
}

void DockWidgetAnimation::activePanoramaElementChanged(FhPanoramaElement *el)
{
    // The cast also covers a null element and elements of other kinds; both leave the current clip
    // alone. A clip that is already current is skipped to avoid needless work.
    auto *clipElement = dynamic_cast<FhPanoramaElementClip *>(el);
    if (!clipElement || (m_currentClip && clipElement->title() == m_currentClip->title))
        return;
    // The flag stops setCurrentClip from activating the same clip in the project again. It must be
    // lowered afterwards, or later choices made in the dock would not reach the project.
    m_updatingFromProject = true;
    setCurrentClip(clipElement->title(), true);
    m_updatingFromProject = false;
}

void DockWidgetAnimation::slotFocusIn()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!project || !project->currentNode())
        return;
    // Focus moves the project's selection to what this dock shows. Without a clip, a selection in
    // the animation sequence is dropped instead.
    if (m_currentClip) {
        project->activateClip(project->currentNodeId(), m_currentClip->title);
        project->setCurrentClip(m_currentClip->title);
    } else {
        project->setActiveAnimationSequenceClip(nullptr);
    }
    // A sequence element may stay selected only if it stands for the very clip shown here, in the
    // same node. Comparing titles alone is not enough, as two nodes can both have a clip of one
    // title.
    if (HlvConfigPanoramaAnimationSequenceElement *e = project->activeAnimationSequenceClip()) {
        if (!m_currentClip || e->clipTitle() != m_currentClip->title || e->nodeId() != project->currentNodeId())
            project->setActiveAnimationSequenceClip(nullptr);
    }
}

void DockWidgetAnimation::closeEvent(QCloseEvent *event)
{
    if (const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef(); project && project->currentNode())
        project->activateClip(project->currentNodeId(), QString());
    FhPanoDockWidget::closeEvent(event);
}

// Brings the dock back in line after the animation data changed, whether through undo, redo or
// another edit that emits animationChanged. Clips are rebuilt only if the set of titles differs;
// otherwise the existing objects are refreshed, which keeps pointers to them valid.
void DockWidgetAnimation::undoRedo()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->config())
        return;
    // Raised for the whole refresh so that clip selection on the way is not reported to the
    // project. The function has no return between here and the line that lowers it.
    m_updatingFromProject = true;
    if (node->config()->clips().size() != m_clips.size())
        initClips();
    // Equal counts do not prove equal clips: after a rename the number is the same, but one title
    // is no longer found.
    for (FhAnimationClip *c : std::as_const(m_clips)) {
        if (!node->config()->clipByTitle(c->title)) {
            initClips();
            // Leaving the loop at once is essential, because initClips has just replaced the list
            // it was walking through.
            break;
        }
    }
    if (m_currentClip) {
        m_currentClip->updateClip();
        currentValuesChanged();
    }
    setAnimLength();
    m_trackArea->update();
    applyClippingRule();
    m_updatingFromProject = false;
}

HlvConfigPanoramaAnimation *DockWidgetAnimation::activeAnimation() const
{
    return m_activeAnimation;
}

void DockWidgetAnimation::applyClippingRule()
{
    // Clipping does not apply to video clips, so old results are dropped and the display is
    // redrawn at once. For other clips only the flag is set, which keeps this cheap enough to call
    // after each edit; slotClippingTimer picks it up.
    if (!m_currentClip || m_currentClip->videoPano) {
        resetClipping();
        m_trackArea->update();
    } else {
        m_clippingDirty = true;
    }
}

void DockWidgetAnimation::slotSelectionChanged()
{
    m_trackArea->update();
}

void DockWidgetAnimation::updatePainter()
{
    m_trackArea->update();
}

void DockWidgetAnimation::selectAllKeyframes()
{
    if (m_currentClip)
        m_currentClip->selectAllKeyframes();
}

void DockWidgetAnimation::deselectKeyframes()
{
    if (m_currentClip)
        m_currentClip->deselectKeyframes();
}

void DockWidgetAnimation::pointHotspotNewAnimPos(QString id, double pan, double tilt)
{
    m_trackArea->setHotspotViewerValues(id, pan, tilt);
}

void DockWidgetAnimation::showWarning(QString text)
{
    warn(text);
}

// ---- edits --------------------------------------------------------------------------------------

void DockWidgetAnimation::createClip(QString clipTitle, AnimationType animType, bool flyIn, bool videoPano)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const QSharedPointer<FhPanoProjectController> controller = editController();
    if (!project || !project->currentNode() || !controller)
        return;
    qDebug("creating Animation Clip");
    // The controller is given the text <?> as animation title when no animation is active.
    const QString animationTitle = m_activeAnimation ? m_activeAnimation->title() : QStringLiteral("<?>");
    // Video time is turned into clip time with ten steps per unit, cut to a whole number: 12.34
    // becomes 123.
    controller->slotAnimationCreateClip(project->currentNodeId(), clipTitle, animType, animationTitle, flyIn,
                                        videoPano, int(m_playback->videoDuration() * 10));
    qDebug("set current clip");
    // The clip is looked up by title in m_clips, so the list must already contain it by now. If it
    // did not, this would leave the dock without a current clip.
    setCurrentClip(clipTitle, true);
    HlvConfigPanorama *config = project->currentNode()->config();
    // Only a node whose input has a video file takes its clip length from the video; for the rest
    // the length chosen at creation stands.
    if (config && config->input() && !config->input()->videoFile().isEmpty()) {
        const double duration = m_playback->clipVideoDuration();
        // No positive duration means there is no usable length yet, and the clip keeps the one it
        // has.
        if (duration > 0) {
            const int length = int(duration * 10);
            if (m_currentClip) {
                if (m_currentClip->config)
                    m_currentClip->config->setLength(length);
                // Record, clip object, dock, sink, track area and ruler must end up with the same
                // number. The record is written here directly, not through an edit of the
                // controller.
                m_currentClip->length = length;
                emit project->animationChanged();
            }
            m_clipLength = length;
            setSinkClipLength(length);
            m_trackArea->setAnimLength(length);
            m_trackArea->header()->ruler()->setVideoDuration(length);
            calculateClipping();
        }
    }
}

void DockWidgetAnimation::duplicateClip(QString clipTitle, QString newClipTitle)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const QSharedPointer<FhPanoProjectController> controller = editController();
    if (!project || !controller)
        return;
    controller->animationEdits().slotAnimationDuplicateClip(project->currentNodeId(), clipTitle, newClipTitle,
                                                            m_activeAnimation ? m_activeAnimation->title()
                                                                              : QStringLiteral("<?>"));
    // The copy becomes current by its new title, which again requires that the edit above has
    // already brought it into m_clips.
    setCurrentClip(newClipTitle, true);
}

void DockWidgetAnimation::removeClip(QString clipTitle)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const QSharedPointer<FhPanoProjectController> controller = editController();
    if (!project || !controller)
        return;
    setFocus();
    controller->animationEdits().slotAnimationRemoveClip(project->currentNodeId(), clipTitle);
}

void DockWidgetAnimation::slotCreateKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe, bool emitSignal)
{
    FhAnimationEditSink::slotCreateKeyframe(clip, keyframe, emitSignal);
}

void DockWidgetAnimation::slotModifyKeyframe(QString modTitle, FhAnimationClip *clip, FhKeyframe *keyframeOld,
                                             FhKeyframe *keyframeNew, bool emitSignal)
{
    FhAnimationEditSink::slotModifyKeyframe(modTitle, clip, keyframeOld, keyframeNew, emitSignal);
}

// Removing a keyframe changes the curve between its neighbours, so the viewer values at the
// playhead and the clipped ranges are both out of date afterwards.
void DockWidgetAnimation::slotDeleteKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe)
{
    FhAnimationEditSink::slotDeleteKeyframe(clip, keyframe);
    currentValuesChanged();
    applyClippingRule();
}

void DockWidgetAnimation::animLengthChanged(FhAnimationClip *clip, int length)
{
    // Stops a report of the length already in force, which would otherwise create an undo step
    // that changes nothing.
    if (length == m_clipLength)
        return;
    m_clipLength = length;
    setSinkClipLength(length);
    m_trackArea->setAnimLength(length);
    // The dock's own length is updated even if the edit cannot be sent. The edit needs the clip's
    // node, since a clip is addressed by node id and title.
    if (const auto controller = editController(); controller && clip && clip->node)
        controller->animationEdits().slotAnimationChangeClipLength(clip->node->nodeId(), clip->title, length);
    applyClippingRule();
}

void DockWidgetAnimation::slotChangeClipLength(FhAnimationClip *clip, int length)
{
    FhAnimationEditSink::slotChangeClipLength(clip, length);
}

void DockWidgetAnimation::slotBeginUndoMacro(QString text)
{
    FhAnimationEditSink::slotBeginUndoMacro(text);
}

void DockWidgetAnimation::slotEndUndoMacro()
{
    FhAnimationEditSink::slotEndUndoMacro();
}

// ---- viewer synchronisation ---------------------------------------------------------------------

void DockWidgetAnimation::currentValuesChanged()
{
    // Takes the values at the playhead and shows them in the viewer. Pan, tilt, field of view and
    // projection apply to normal clips; for a video clip those are skipped and only the video is
    // moved to the playhead.
    if (!m_currentClip || !m_trackArea)
        return;
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    // Without the block, setting pan would emit changed, and updateViewerValues would overwrite
    // m_tilt and m_fov with the viewer's old values before they had been passed on. The blocker
    // accepts a null viewer.
    QSignalBlocker blocker(m_viewer);
    if (!m_currentClip->videoPano) {
        m_trackArea->getCurrentValues(m_pan, m_tilt, m_fov);
        // During playback the time comes from the running playhead, otherwise from the position
        // the user has set.
        const double t = m_trackArea->isPlaying() ? m_trackArea->playheadTime() : m_trackArea->currentTime();
        // A change of projection has a source, a target and a blend between them. With no
        // projection keyframes both ends are projection 0.
        if (FhKeyframeTrack *track = m_currentClip->track(KeyframePropertyProjection); track && !track->isEmpty()) {
            projectionAtTime(*track, t, m_projectionFrom, m_projectionTo, m_projectionBlend);
        } else {
            m_projectionFrom = 0;
            m_projectionTo = 0;
        }
        if (m_viewer) {
            m_viewer->setProjection(m_projectionTo, m_projectionFrom, m_projectionBlend);
            m_viewer->setPanUnwrapped(m_pan);
            m_viewer->setTilt(m_tilt);
            m_viewer->setFov(m_fov);
            m_viewer->updateFrustrum();
            const FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
            HlvConfigPanoramaViewingparameter *vp =
                node && node->config() ? node->config()->viewingparameter() : nullptr;
            if (vp && vp->fov()) {
                // Each projection has its own largest field of view. When leaving a projection
                // other than 0, the tighter of the two limits holds: 150 and 120 give 120.
                double max = vp->fov()->maxForProjection(m_projectionFrom);
                if (m_projectionFrom != 0)
                    max = qMin(max, vp->fov()->maxForProjection(m_projectionTo));
                // The unit decides which minimum is read, and the last argument tells the viewer
                // whether that number is in pixels. The two must be switched together.
                if (vp->fov()->fovMinUnit() == 0)
                    m_viewer->setFovLimits(vp->fov()->minimum(), max, false);
                else
                    m_viewer->setFovLimits(vp->fov()->minimumPixels(), max, true);
            }
        }
        m_trackArea->setPan(m_pan);
        m_trackArea->setTilt(m_tilt);
        m_trackArea->setFov(m_fov);
    }
    m_playback->seekVideoToPlayhead();
    // Lifted before the final redraw, so the viewer reports again as soon as its values are
    // consistent.
    blocker.unblock();
    m_trackArea->updateAdditionalTrackValues();
    updateGLView();
}

void DockWidgetAnimation::slotPanChanged(double pan)
{
    // The track area reports one value at a time. It is stored and then sent with the other two,
    // so the viewer receives the dock's complete view.
    m_pan = pan;
    updateViewer();
}

void DockWidgetAnimation::slotTiltChanged(double tilt)
{
    m_tilt = tilt;
    updateViewer();
}

void DockWidgetAnimation::slotFovChanged(double fov)
{
    m_fov = fov;
    updateViewer();
}

void DockWidgetAnimation::updateViewer()
{
    if (!m_viewer)
        return;
    {
        // Blocked for the same reason as in currentValuesChanged: a report after the first setter
        // would replace the values still waiting to be sent. The inner scope ends the block before
        // the redraw is asked for.
        const QSignalBlocker blocker(m_viewer);
        m_viewer->setPanUnwrapped(m_pan);
        m_viewer->setTilt(m_tilt);
        m_viewer->setFov(m_fov);
        m_viewer->updateFrustrum();
    }
    updateGLView();
}

void DockWidgetAnimation::updateViewerValues()
{
    if (!m_viewer)
        return;
    // The direction from viewer to dock. The values are shown in the rows, but no keyframe is
    // created; that takes an explicit command.
    m_pan = m_viewer->pan();
    m_tilt = m_viewer->tilt();
    m_fov = m_viewer->fov();
    m_trackArea->setPan(m_pan);
    m_trackArea->setTilt(m_tilt);
    m_trackArea->setFov(m_fov);
}

void DockWidgetAnimation::updateGLView()
{
    // Limits redraws to one in about 20 ms without losing the last. A call at 1000 draws; one at
    // 1010 starts the timer; one at 1015 finds it running and does nothing; the timer fires at
    // about 1030 and, 30 ms after the last redraw, draws the newest state.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastViewRefresh > 20) {
        if (m_viewer)
            m_viewer->markDirty();
        ++m_viewRefreshCount;
        m_lastViewRefresh = now;
    } else if (!m_viewRefreshTimer.isActive()) {
        m_viewRefreshTimer.start();
    }
}

// ---- playback -----------------------------------------------------------------------------------

bool DockWidgetAnimation::isVideoPanoramaPlaying() const { return m_playback->isVideoPanoramaPlaying(); }

// The playback slots stay in the dock because buttons, viewer and track area are connected to it.
// The work is done by m_playback, which was constructed with a reference to this dock.
void DockWidgetAnimation::playVideoPanorama() { m_playback->playVideoPanorama(); }

void DockWidgetAnimation::playPausePlayback() { m_playback->playPausePlayback(); }

void DockWidgetAnimation::bwdPlayback() { m_playback->bwdPlayback(); }

void DockWidgetAnimation::fwdPlayback() { m_playback->fwdPlayback(); }

void DockWidgetAnimation::slotTimelineMouseDown(double time) { m_playback->slotTimelineMouseDown(time); }

void DockWidgetAnimation::videoPanoTimeChanged(double time) { m_playback->videoPanoTimeChanged(time); }

// Separate from the time slot, since the time of a video does not reach its full duration and so
// cannot show that it has ended.
void DockWidgetAnimation::videoPanoFinished() { m_playback->videoPanoFinished(); }

void DockWidgetAnimation::slotVideoDurationAvailable() { m_playback->slotVideoDurationAvailable(); }

// ---- keys ---------------------------------------------------------------------------------------

void DockWidgetAnimation::keyPressEvent(QKeyEvent *event)
{
    // Copy counts as handled even when no clip is current, so the shortcut does not travel on to
    // another widget.
    if (event->matches(QKeySequence::Copy)) {
        if (m_currentClip)
            m_currentClip->copyKeyframe();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        m_trackArea->slotPasteKeyframe();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The same split as in the viewer, where Return creates the chosen keyframes and Shift
        // with Return creates them for all.
        if (event->modifiers() & Qt::ShiftModifier)
            createKeyframesAll();
        else
            createKeyframesMagic();
        break;
    case Qt::Key_Left:
        // Playback is halted before the step, as a running playhead would move on from the
        // position set here.
        if (isPlaying())
            playPausePlayback();
        // Steps by one and stays between 0 and the clip length. At either end the key is still
        // consumed, but the playhead does not move.
        if (m_trackArea->currentTime() > 0)
            m_trackArea->setCurrentTime(m_trackArea->currentTime() - 1);
        break;
    case Qt::Key_Right:
        if (isPlaying())
            playPausePlayback();
        if (m_trackArea->currentTime() < m_clipLength)
            m_trackArea->setCurrentTime(m_trackArea->currentTime() + 1);
        break;
    default:
        // Ignoring the event passes it on to the parent widget, so shortcuts this dock does not
        // know keep working.
        event->ignore();
        return;
    }
}

// ---- keyframe generation ------------------------------------------------------------------------

void DockWidgetAnimation::createKeyframesAll() { m_keyframes->createKeyframesAll(); }

// Reached from the Return key here, from the viewer and from the track area, so the three ways
// give the same result. The generator was constructed with a reference to this dock.
void DockWidgetAnimation::createKeyframesMagic() { m_keyframes->createKeyframesMagic(); }

void DockWidgetAnimation::createKeyframesActiveHotspot() { m_keyframes->createKeyframesActiveHotspot(); }

void DockWidgetAnimation::createKeyframesForHotspot(QString hotspotId)
{
    m_keyframes->createKeyframesForHotspot(hotspotId);
}

// ---- clipping -----------------------------------------------------------------------------------

bool DockWidgetAnimation::isClippedAt(int property, int time) const { return m_clipping.isClippedAt(property, time); }

bool DockWidgetAnimation::isTrackClipped(int property) const { return m_clipping.isTrackClipped(property); }

void DockWidgetAnimation::calculateClipping()
{
    // Despite its name nothing is computed here. The result is marked as out of date, and for a
    // normal clip the new one appears after a later timer tick.
    applyClippingRule();
}

void DockWidgetAnimation::slotClippingTimer()
{
    if (m_clippingDirty)
        clippingCalculationAsync();
}

void DockWidgetAnimation::resetClipping() { m_clipping.reset(); }

void DockWidgetAnimation::clippingCalculationAsync()
{
    // The pass lets events run, so the clipping timer can fire in the middle of it and call this
    // function again. The running flag turns that nested call away.
    if (m_clippingRunning || !m_currentClip || m_currentClip->videoPano)
        return;
    // Cleared before the pass and not after it. An edit made meanwhile sets it again, which the
    // pass can see through its second callback, and the next tick then starts afresh.
    m_clippingDirty = false;
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!isVisible() || !project || !m_currentClip->node)
        return;
    m_clippingRunning = true;
    // The pass lets events run between its steps; the clip may be removed or
    // replaced meanwhile, so it holds its clip and ends once that is no longer current.
    const QPointer<FhAnimationClip> clip = m_currentClip;
    // The cast comes before the division, which would otherwise drop the fraction: 1500 by 1000
    // gives 1.5 and not 1. No viewer, or one without height, counts as square.
    const double aspect = m_viewer && m_viewer->height() > 0 ? double(m_viewer->width()) / m_viewer->height()
                                                             : 1.0;
    // The callbacks tell the pass, in this order, whether its clip is still the current one,
    // whether new edits have made it stale, and whether the dock can still be seen. They are asked
    // while it runs, so they read the members afresh.
    const FhAnimationClipping::Pass pass = m_clipping.run(
        clip, m_clipLength, aspect, [this, &clip] { return clip == m_currentClip; },
        [this] { return m_clippingDirty; }, [this] { return isVisible(); });
    // Lowered whatever the outcome, because a flag left standing would block later passes for
    // good.
    m_clippingRunning = false;
    if (pass != FhAnimationClipping::Pass::Hidden)
        m_trackArea->update();
}

// ---- additional tracks --------------------------------------------------------------------------

void DockWidgetAnimation::toggleProjectionsTrack(bool show)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->currentNode();
    // A flat panorama returns before the setting is stored, so the choice made for other nodes is
    // kept.
    if (node && node->panorama() && node->panorama()->panoramaType() == 4)
        return;
    // Stored first, because currentNodeChanged reads the setting when it decides about the row for
    // the next node. A video clip keeps the row hidden even with the setting on.
    FhSettings::setValue(FhSettingKeys::animation::showprojections, show);
    if (FhAnimatePropertyProjection2 *row = m_trackArea->projectionRow()) {
        FhAnimationClip *clip = m_trackArea->currentClip();
        row->setVisible(show && !(clip && clip->videoPano));
    }
    m_trackArea->setMinimumHeight(190);
}

void DockWidgetAnimation::toggleAdditionalTracks(bool show)
{
    FhSettings::setValue(FhSettingKeys::animation::showadditional, show);
    m_trackArea->showAdditionalTrackRows(show);
}

void DockWidgetAnimation::addEditAdditionalTrack(QString description, QString propId, int propType, bool editTrack)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    if (!m_currentClip || !project)
        return;
    // One dialog serves both adding and editing. Its fields are kept in members because the slots
    // for type changes and for OK read them while exec() is running.
    auto *dialog = new QDialog;
    m_trackDialog = dialog;
    dialog->setModal(true);
    dialog->setWindowTitle(editTrack ? tr("Edit Track") : tr("Add Track"));
    // Remembers which track is being edited, so that the name checks can let it keep its own name.
    m_editedTrackId = propId;
    auto *layout = new QVBoxLayout(dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *box = new QGroupBox(tr("Track Parameters"), dialog);
    auto *grid = new QGridLayout(box);
    layout->addWidget(box);

    m_trackTypeLabel = new QLabel(tr("Track Type:"), box);
    m_trackTypeCombo = new QComboBox(box);
    m_trackTypeCombo->addItem(tr("Skin Variable"));
    m_trackTypeCombo->addItem(tr("Hotspot"));
    // Subtitles are offered for video clips only. The entry is added last, so the indexes 0 for
    // variable and 1 for hotspot hold in both cases; the slots depend on them.
    if (m_currentClip->videoPano)
        m_trackTypeCombo->addItem(tr("Subtitle Track"));
    // Type 3 is what toggleHotspotAdditionalTracks gives its tracks, and it maps to the hotspot
    // entry. Other types are variables.
    m_trackTypeCombo->setCurrentIndex(propType == 3 ? 1 : 0);
    grid->addWidget(m_trackTypeLabel, 0, 0);
    grid->addWidget(m_trackTypeCombo, 0, 1);

    m_hotspotLabel = new QLabel(tr("Hotspot ID:"), box);
    m_hotspotCombo = new QComboBox(box);
    if (const FhPanoramaNodeSPtr node = project->currentNode()) {
        for (FhPanoramaElement *e : node->elements()) {
            auto *hs = dynamic_cast<FhPanoramaElementPointHotspot *>(e);
            // Hotspots that already have tracks in this clip are left out. This matters when the
            // dialog is accepted, because the toggle used there would remove existing tracks.
            if (hs && !(m_currentClip->config && m_currentClip->config->hasElementTrack(hs->id())))
                m_hotspotCombo->addItem(hs->id());
        }
    }
    m_hotspotCombo->setCurrentText(propId);
    grid->addWidget(m_hotspotLabel, 1, 0);
    grid->addWidget(m_hotspotCombo, 1, 1);

    m_subtitleLabel = new QLabel(tr("Subtitle File:"), box);
    m_subtitleFile = new FhFileLabelEdit(QString(), box);
    m_subtitleFile->dialogCaption = tr("Subtitle File");
    m_subtitleFile->fileFilter = tr("SRT (*.srt)");
    // File picking starts beside the project file, or in the documents folder while the project
    // has no file name.
    m_subtitleFile->basePath = !project->fileName().isEmpty()
        ? QFileInfo(project->fileName()).absolutePath()
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_subtitleFile->existingFileOnly = true;
    m_subtitleFile->clearAllowed = true;
    m_subtitleFile->absolutePaths = true;
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_subtitleFile);
    if (m_subtitleFile->openButton) {
        m_subtitleFile->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
        m_subtitleFile->openButton->setText(QString());
        fileRow->addWidget(m_subtitleFile->openButton);
    }
    fileRow->addStretch();
    grid->addWidget(m_subtitleLabel, 2, 0);
    grid->addLayout(fileRow, 2, 1);

    m_descriptionLabel = new QLabel(tr("Description:"), box);
    m_descriptionEdit = new QLineEdit(description, box);
    grid->addWidget(m_descriptionLabel, 3, 0);
    grid->addWidget(m_descriptionEdit, 3, 1);
    m_variableNameLabel = new QLabel(tr("Variable Name:"), box);
    m_variableNameEdit = new QLineEdit(propId, box);
    grid->addWidget(m_variableNameLabel, 4, 0);
    grid->addWidget(m_variableNameEdit, 4, 1);
    m_variableTypeLabel = new QLabel(tr("Variable Type:"), box);
    m_variableTypeCombo = new QComboBox(box);
    // The entries are not in the order of their numbers, so the type is stored as item data.
    // Reading the index instead would swap types 0 and 1.
    for (int type : {1, 0, 2})
        m_variableTypeCombo->addItem(SkinVocabulary::displayName(SkinEnum::VariableType, type), type);
    // A type that is not in the list, such as 3 for hotspots, gives index -1 and leaves the box
    // without a selection.
    m_variableTypeCombo->setCurrentIndex(m_variableTypeCombo->findData(propType));
    // The type of an existing track is fixed; editTrackDialogAccepted takes over the old one and
    // does not read this box.
    m_variableTypeCombo->setEnabled(!editTrack);
    auto *typeRow = new QHBoxLayout;
    typeRow->addStretch();
    typeRow->addWidget(m_variableTypeCombo);
    grid->addWidget(m_variableTypeLabel, 5, 0);
    grid->addLayout(typeRow, 5, 1);
    if (editTrack) {
        m_trackTypeLabel->hide();
        m_trackTypeCombo->hide();
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    // OK leads to the dock's slot and not straight to accept(). That slot closes the dialog itself
    // once the checks have passed, so a rejected name leaves the input open for correction.
    connect(buttons, &QDialogButtonBox::accepted, this,
            editTrack ? &DockWidgetAnimation::editTrackDialogAccepted : &DockWidgetAnimation::addTrackDialogAccepted);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(m_trackTypeCombo, &QComboBox::currentIndexChanged, this, &DockWidgetAnimation::addTrackTypeChanged);
    // Called once by hand, since the signal comes only with a later change and the fields of the
    // other types would all be visible at first.
    addTrackTypeChanged();
    // Blocks until the dialog closes, but events keep running. The accept slots therefore test
    // project, controller and clip again.
    dialog->exec();
    delete dialog;
    // An id left behind would make the name checks treat a later track as this one.
    m_editedTrackId.clear();
}

void DockWidgetAnimation::addTrackTypeChanged()
{
    if (!m_trackDialog)
        return;
    const int i = m_trackTypeCombo->currentIndex();
    m_hotspotLabel->setVisible(i == 1);
    m_hotspotCombo->setVisible(i == 1);
    // A subtitle track is also stored under a variable name, so it shares these fields. Its type
    // box stays hidden because that type is fixed when the dialog is accepted.
    for (QWidget *w : std::initializer_list<QWidget *>{m_descriptionLabel, m_descriptionEdit, m_variableNameLabel,
                                                        m_variableNameEdit})
        w->setVisible(i == 0 || i == 2);
    m_variableTypeLabel->setVisible(i == 0);
    m_variableTypeCombo->setVisible(i == 0);
    m_subtitleLabel->setVisible(i == 2);
    m_subtitleFile->setVisible(i == 2);
    if (m_subtitleFile->openButton)
        m_subtitleFile->openButton->setVisible(i == 2);
}

bool DockWidgetAnimation::checkAdditionalVariableTrackParameters(QString trackTitle, QString variableName,
                                                                 bool edited)
{
    if (trackTitle.isEmpty()) {
        warn(tr("The track title must not be empty!"));
        return false;
    }
    // Looks for the variable name and not the description. When editing, the track's own name is
    // exempt, as it is bound to be found in the clip.
    if (m_currentClip && m_currentClip->config && m_currentClip->config->additionalTrackTitles().contains(variableName)
        && !(edited && variableName == m_editedTrackId)) {
        warn(tr("There is already a track for variable '%1' in the current clip!").arg(variableName));
        return false;
    }
    // The project-wide test is skipped for the name being edited, since its custom property
    // normally exists already. A changed name must be new to the project.
    return checkVariableName(m_projectRef.toStrongRef(), variableName, variableName != m_editedTrackId);
}

bool DockWidgetAnimation::checkAdditionalHotspotTrackParameters(QString hotspotId)
{
    if (hotspotId.isEmpty()) {
        warn(tr("The hotspot ID must not be empty!"));
        return false;
    }
    return true;
}

// Looks for the starting value of a new track in the skins of the HTML outputs. The first skin
// that has a variable of this name and type ends the search; without a match the keyframe keeps
// the value the caller gave it.
void DockWidgetAnimation::defaultFromSkins(HlvPanoramaProjectSPtr project, const QString &variableName,
                                           int variableType, FhKeyframe &keyframe)
{
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    if (!master || !master->output())
        return;
    for (HlvConfigPanoramaOutputItem *item : master->output()->items()) {
        auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
        if (!html)
            continue;
        QString path = QDir::fromNativeSeparators(html->skinFile());
        resolveSkinFilename(project.data(), path, false);
        // A skin file that cannot be found is passed over, so one stale path does not keep the
        // other outputs from being searched.
        if (!QFileInfo::exists(path))
            continue;
        // A temporary model for reading alone; it is created anew for each skin, so variables of
        // one skin cannot be mistaken for those of the next.
        auto model = QSharedPointer<SkinModel2>::create(project);
        model->resetSkin(model);
        model->loadSkin(path, false);
        bool found = false;
        for (const SkinVariable *v : std::as_const(model->variables)) {
            // Name and type must both match, because a value of another type would land in the
            // wrong field of the keyframe.
            if (v->name != variableName || v->variableType != variableType)
                continue;
            found = true;
            // Type 1 is numeric and fills value, with 0 for text that is no number. The other
            // types fill valueString.
            if (variableType == 1) {
                // Initial values such as 2.5 are numbers too; reading them as
                // integers would turn them into 0.
                bool ok = false;
                const double d = v->initValue.trimmed().toDouble(&ok);
                keyframe.value = ok ? d : 0;
            } else {
                keyframe.valueString = v->initValue;
            }
        }
        if (found)
            break;
    }
}

void DockWidgetAnimation::addTrackDialogAccepted()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const QSharedPointer<FhPanoProjectController> controller = editController();
    if (!m_trackDialog || !project || !controller || !m_currentClip)
        return;
    const int index = m_trackTypeCombo->currentIndex();
    // The combo lists hotspots without tracks, so the toggle adds here. It opens its own undo
    // macro, which is why this path leaves before the one below begins.
    if (index == 1) {
        const QString id = m_hotspotCombo->currentText();
        if (id.isEmpty()) {
            warn(tr("The hotspot ID must not be empty!"));
            return;
        }
        toggleHotspotAdditionalTracks(id);
        m_trackDialog->accept();
        toggleAdditionalTracks(true);
        return;
    }
    const QString trackTitle = m_descriptionEdit->text();
    // Spaces are removed before the check, so my var becomes myvar instead of being refused.
    const QString variableName = m_variableNameEdit->text().remove(QLatin1Char(' '));
    // Subtitles are text, so their track has type 0 whatever the hidden type box holds.
    const int variableType = index == 2 ? 0 : m_variableTypeCombo->currentData().toInt();
    if (!checkAdditionalVariableTrackParameters(trackTitle, variableName, false))
        return;
    // The path stays as picked: separators turned into backslashes would not
    // open on every system.
    const QString subtitlePath = m_subtitleFile->filePath;
    // Tested before the macro begins, like the checks above; a return after that point would leave
    // the macro open.
    if (index == 2 && subtitlePath.isEmpty()) {
        warn(tr("Please pick a subtitle file first."));
        return;
    }
    // Node id and title are copied because the edits below can make the dock rebuild its clips,
    // after which m_currentClip may be another object.
    const QString nodeId = m_currentClip->node ? m_currentClip->node->nodeId() : QString();
    const QString clipTitle = m_currentClip->title;
    // The first keyframe, the subtitles, the track and the custom property form one undo step.
    controller->slotBeginUndoMacro(tr("Add Animation Track"));
    FhKeyframe k;
    k.clipTitle = clipTitle;
    k.time = 0;
    k.property = 4;
    k.type = 3;
    k.additionalTrackId = variableName;
    // The default for type 2 has to be set before defaultFromSkins, which replaces it when a skin
    // defines the variable.
    if (variableType == 2)
        k.valueString = QStringLiteral("false");
    defaultFromSkins(project, variableName, variableType, k);
    controller->animationEdits().slotAnimationCreateKeyframe(nodeId, clipTitle, &k, true);
    if (index == 2)
        controller->animationEdits().slotAnimationCreateKeyframesFromSRTFile(nodeId, clipTitle, variableName,
                                                                             subtitlePath);
    controller->animationEdits().slotAnimationAddAdditionalTrack(nodeId, clipTitle, trackTitle, variableName,
                                                                 variableType);
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    // The master node gets a custom property of this name only if it has none, so the variable
    // exists for the project and not just in this clip.
    if (master && !master->customPropertyByName(variableName))
        controller->customPropertyEdits().slotCustomPropertiesAddProp(variableName, variableType, trackTitle, 2,
                                                                      QString());
    controller->slotEndUndoMacro();
    // The delay gives the new row time to be created and laid out. With the dock as context
    // object, the call is dropped if the dock is destroyed first.
    QTimer::singleShot(50, this, [this] {
        const auto &rows = m_trackArea->additionalRows();
        if (!rows.isEmpty())
            m_trackArea->scrollArea()->ensureWidgetVisible(rows.last(), 0, 0);
    });
    if (m_trackDialog)
        m_trackDialog->accept();
    toggleAdditionalTracks(true);
}

void DockWidgetAnimation::editTrackDialogAccepted()
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const QSharedPointer<FhPanoProjectController> controller = editController();
    if (!m_trackDialog || !project || !controller || !m_currentClip)
        return;
    const QString oldId = m_editedTrackId;
    const QString trackTitle = m_descriptionEdit->text();
    const QString variableName = m_variableNameEdit->text().remove(QLatin1Char(' '));
    if (!checkAdditionalVariableTrackParameters(trackTitle, variableName, true))
        return;
    const QString nodeId = m_currentClip->node ? m_currentClip->node->nodeId() : QString();
    const QString clipTitle = m_currentClip->title;
    controller->slotBeginUndoMacro(tr("Edit Animation Track"));
    // With the name unchanged only the title needs an edit. A new name means replacing the
    // property and moving the keyframes over to the new id.
    if (variableName == oldId) {
        controller->customPropertyEdits().slotCustomPropertiesModifyProp(variableName, trackTitle, QString(), true);
    } else {
        HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
        if (HlvConfigPanoramaCustomProperty *prop = master ? master->customPropertyByName(oldId) : nullptr) {
            // Read before the property is deleted, because prop must not be used after that edit.
            // The property added next takes over the type.
            const int type = prop->valueType();
            controller->customPropertyEdits().slotCustomPropertiesDeleteProp(oldId);
            controller->customPropertyEdits().slotCustomPropertiesAddProp(variableName, type, trackTitle, 2, QString());
        }
        FhKeyframe *k = m_currentClip ? m_currentClip->keyframeAt(KeyframePropertyAdditional, 0, oldId) : nullptr;
        int guard = 0;
        // Each pass gives one keyframe the new id, so the search for the old id finds fewer until
        // none is left. The counter ends the loop if an edit should have no effect.
        while (k && guard++ < 100000) {
            // Both states are local copies. The edit may replace the stored keyframe, so k is not
            // used again until the search has set it anew.
            FhKeyframe old = *k;
            FhKeyframe copy = *k;
            copy.additionalTrackId = variableName;
            controller->animationEdits().slotAnimationModifyKeyframe(QString(), nodeId, clipTitle, &old, &copy, true);
            // The search starts from -1 on each pass, so a keyframe at time 0 is found as well.
            k = m_currentClip ? m_currentClip->findNextKeyframe(KeyframePropertyAdditional, -1, oldId) : nullptr;
        }
    }
    // Comes after the keyframes have moved and within the same macro, so one undo restores name,
    // title and keyframes together.
    controller->slotAnimationEditAdditionalTrack(nodeId, clipTitle, oldId, trackTitle, variableName);
    controller->slotEndUndoMacro();
    if (m_trackDialog)
        m_trackDialog->accept();
}

void DockWidgetAnimation::removeAdditionalTrack(QString trackId)
{
    const QSharedPointer<FhPanoProjectController> controller = editController();
    // An id without a track in this clip returns here, before an empty undo step could be created.
    if (!m_currentClip || !m_currentClip->config || !controller
        || !m_currentClip->config->additionalTrackTitles().contains(trackId))
        return;
    const QString nodeId = m_currentClip->node ? m_currentClip->node->nodeId() : QString();
    const QString clipTitle = m_currentClip->title;
    controller->slotBeginUndoMacro(tr("Remove Animation Track"));
    int guard = 0;
    // Deletes one keyframe per pass and searches again from the start, because a deletion can
    // change the list and the clip object behind it. The track test covers the case that the last
    // additional keyframe is gone.
    while (m_currentClip && m_currentClip->track(KeyframePropertyAdditional) && guard++ < 100000) {
        FhKeyframe *k = m_currentClip->findNextKeyframe(KeyframePropertyAdditional, -1, trackId);
        if (!k)
            break;
        // The edit works on a copy, so its data stays valid while the stored keyframe disappears.
        FhKeyframe record = *k;
        controller->animationEdits().slotAnimationDeleteKeyframe(nodeId, clipTitle, &record);
    }
    controller->animationEdits().slotAnimationRemoveAdditionalTrack(nodeId, clipTitle, trackId);
    controller->slotEndUndoMacro();
}

// Adds the pan and tilt tracks of a hotspot, or removes them if the clip has them already. The two
// belong together and are handled as one undo step in both directions.
void DockWidgetAnimation::toggleHotspotAdditionalTracks(QString hotspotId)
{
    const HlvPanoramaProjectSPtr project = m_projectRef.toStrongRef();
    const QSharedPointer<FhPanoProjectController> controller = editController();
    if (!project || !controller)
        return;
    const bool has = m_currentClip && m_currentClip->config && m_currentClip->config->hasElementTrack(hotspotId);
    // The dock is brought to the front only when tracks are about to be added, so that the user
    // sees the new rows or the warning below.
    if (!has) {
        show();
        activateWindow();
        raise();
    }
    if (!m_currentClip) {
        warn(tr("You have to first create an animation clip!"));
        return;
    }
    const QString nodeId = project->currentNodeId();
    const QString clipTitle = m_currentClip->config ? m_currentClip->config->title() : QStringLiteral("Clip01");
    if (!has) {
        FhPanoramaElementPointHotspot *hotspot = nullptr;
        if (const FhPanoramaNodeSPtr node = project->currentNode()) {
            for (FhPanoramaElement *e : node->elements()) {
                auto *hs = dynamic_cast<FhPanoramaElementPointHotspot *>(e);
                if (hs && hs->id() == hotspotId) {
                    hotspot = hs;
                    break;
                }
            }
        }
        controller->slotBeginUndoMacro(tr("Add Animation Track"));
        for (int i = 0; i < 2; ++i) {
            // The hotspot id and the axis are joined with a bar: for hotspot P1 the tracks are
            // P1|pan and P1|tilt. The removal below takes the id apart at the same character.
            const QString id = QStringLiteral("%1|%2").arg(hotspotId, i == 0 ? QStringLiteral("pan")
                                                                              : QStringLiteral("tilt"));
            FhKeyframe k;
            k.clipTitle = clipTitle;
            k.time = 0;
            k.property = 4;
            k.type = 0;
            k.additionalTrackId = id;
            // The first keyframe holds the hotspot's present position, so adding the tracks does
            // not move it. An id that is not found in the node starts at 0.
            k.value = hotspot ? (i == 0 ? hotspot->pan() : hotspot->tilt()) : 0;
            controller->animationEdits().slotAnimationCreateKeyframe(nodeId, clipTitle, &k, true);
            controller->animationEdits().slotAnimationAddAdditionalTrack(
                nodeId, clipTitle, i == 0 ? QStringLiteral("HotspotPan") : QStringLiteral("HotspotTilt"), id, 3);
        }
        controller->slotEndUndoMacro();
        // Scrolls to the bottom, where the new rows are, after a short wait that lets the scroll
        // range grow.
        QTimer::singleShot(50, this, [this] {
            QScrollBar *bar = m_trackArea->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum());
        });
        return;
    }
    controller->slotBeginUndoMacro(tr("Remove Animation Track"));
    controller->animationEdits().slotAnimationRemoveAdditionalTrack(nodeId, clipTitle,
                                                                    hotspotId + QStringLiteral("|pan"));
    controller->animationEdits().slotAnimationRemoveAdditionalTrack(nodeId, clipTitle,
                                                                    hotspotId + QStringLiteral("|tilt"));
    // The keyframes are copied before one is deleted, since deleting changes the list this loop
    // reads.
    QList<FhKeyframe> records;
    if (m_currentClip && m_currentClip->config) {
        for (const HlvConfigPanoramaAnimationKeyframe *view : m_currentClip->config->keyframes()) {
            // Comparing the part before the bar catches both axes at once and leaves other
            // hotspots alone, even if one id begins with the other: P1|pan does not match P10.
            if (view->keyframeProperty() == KeyframePropertyAdditional
                && view->additionalTrackId().split(QLatin1Char('|')).value(0) == hotspotId) {
                FhKeyframe record;
                record.readConfig(view);
                record.clipTitle = clipTitle;
                records << record;
            }
        }
    }
    for (FhKeyframe &record : records)
        controller->animationEdits().slotAnimationDeleteKeyframe(nodeId, clipTitle, &record);
    controller->slotEndUndoMacro();
}
