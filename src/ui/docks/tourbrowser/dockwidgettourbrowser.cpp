/*
 * Builds a dock that shows a project's nodes as a grid of thumbnails, with tag filtering, tag
 * stamping and a tile size slider around it. Changes in the project arrive as signals and become
 * calls or pending flags on the thumbnail view, while user actions in the view go the other way,
 * through this dock to the controller, which carries out the edits. Tag changes only set
 * tagsDirty, and a polling timer then refreshes the filter and the stamp menu together. Stamp mode
 * and its tag are held here and copied to the view. The constructor depends on its order: widgets
 * first, then connections, then the stored settings.
 */
#include "dockwidgettourbrowser.h"

#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhnodelistedits.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhpropertyedits.h"
#include "fhsettings.h"
#include "fhtagsfilterwidget.h"
#include "fhtagswidget.h"
#include "fhuserdata.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "panothumbnail.h"
#include "panothumbnailview.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

namespace {

// An empty style leaves the button with the style it inherits. Default and auto-default are both
// switched off because a QDialog can trigger such a button on Enter, which would fire a tool the
// user did not click.
QPushButton *flatButton(const QString &icon, const QString &style, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(icon), QString(), parent);
    if (!style.isEmpty())
        button->setStyleSheet(style);
    button->setToolTip(toolTip);
    button->setFlat(true);
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

// Empties a layout without destroying what it showed. takeAt(0) hands over ownership of the item
// and returns null once the layout is empty, which ends the loop. Deleting a widget's layout item
// leaves the widget itself alive under its parent, so controlsWidget survives being cleared out of
// the title bar.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
}

} // namespace

DockWidgetTourBrowser::DockWidgetTourBrowser(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Tour Browser"), QStringLiteral(":/images/Toolbar_TourBrowser.png"), parent)
{
    initTourBrowserResources();
    // QMainWindow's saveState and restoreState match docks by object name, so changing this string
    // makes a previously saved position no longer apply to the dock.
    setObjectName(QStringLiteral("dockWidgetTourBrowser"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setFocusPolicy(Qt::StrongFocus);
    // May be null. The dock is still built in that case, but the project signals below are left
    // unconnected. Otherwise they are bound to this one project object, and a freshly initialized
    // project is noticed through that object's own signal.
    const HlvPanoramaProjectSPtr p = project();

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // Both bars stay off because this area only makes its content fill the dock; the thumbnail
    // view inside it has a viewport of its own.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget(scroll);
    m_body = new QVBoxLayout(inner);
    m_body->setContentsMargins(5, 5, 5, 5);
    m_body->setSpacing(3);
    scroll->setWidget(inner);
    setWidget(scroll);

    filterLabel = new QLabel(tr("Filter: "), this);
    filterLabel->setAlignment(Qt::AlignVCenter);
    tagsFilterWidget = new FhTagsFilterWidget(p ? p->filter() : nullptr, this);
    tagsFilterWidget->setProject(p);
    tagsFilterWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    stampTagsButton = flatButton(QStringLiteral(":/images/stampTags.png"), QString(), tr("Stamp Tags"), this);
    stampTagsButton->setStatusTip(tr("Stamp tags to tour nodes."));
    stampTagsMenu = new QMenu(stampTagsButton);
    // Needs stampTagsMenu to exist already. Running it here means the button never opens an empty
    // menu, since the entry for a new tag is added even when the project has no tags.
    rebuildStampTagsMenu();
    stampTagsButton->setMenu(stampTagsMenu);
    stampTagCaption = new QLabel(QStringLiteral(" %1 ").arg(tr("Tag:")), this);
    // The caption, the tag label and the three buttons after it start hidden, matching stamp mode
    // being off. toggleStampTagsMode shows and hides them as one group, so a control added to that
    // group has to be handled there too.
    stampTagCaption->hide();
    stampTagLabel = new QLabel(this);
    stampTagLabel->hide();
    stampAllButton = flatButton(QStringLiteral(":/images/stampTagsAll.png"),
                                QStringLiteral("QPushButton {margin: 0px 0px 0px 5px;}"), tr("Stamp All Nodes"), this);
    stampAllButton->setStatusTip(tr("Stamp tag to all nodes currently visible in the Tour Browser."));
    stampAllButton->hide();
    connect(stampAllButton, &QPushButton::clicked, this, &DockWidgetTourBrowser::slotStampAll);
    unstampAllButton = flatButton(QStringLiteral(":/images/stampTagsNone.png"), QStringLiteral("QPushButton {margin: 0px;}"),
                                  tr("Remove Tag from all Nodes"), this);
    unstampAllButton->setStatusTip(tr("Remove tag from all nodes currently visible in the Tour Browser."));
    unstampAllButton->hide();
    connect(unstampAllButton, &QPushButton::clicked, this, &DockWidgetTourBrowser::slotUnstampAll);
    exitStampModeButton = flatButton(QStringLiteral(":/images/actions/cancel.png"),
                                     QStringLiteral("QPushButton {margin-left: 10px;}"), tr("Exit Stamp Tags Mode"), this);
    exitStampModeButton->hide();
    connect(exitStampModeButton, &QPushButton::clicked, this, &DockWidgetTourBrowser::toggleStampTagsMode);

    cellSizeSlider = new QSlider(Qt::Horizontal, this);
    // The range also guards the stored setting, because QSlider clamps setValue: a saved 500 would
    // come back as 300 and a saved 20 as 80.
    cellSizeSlider->setRange(80, 300);
    cellSizeSlider->setPageStep(20);
    cellSizeSlider->setValue(120);
    cellSizeSlider->setFixedWidth(120);
    cellSizeSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Slider and pictures share one row widget, so that slotSwitchLayout can move them between
    // arrangements as a single unit.
    m_sliderRow = new QWidget(this);
    auto *sliderBox = new QHBoxLayout(m_sliderRow);
    sliderBox->setContentsMargins(0, 0, 0, 0);
    sliderBox->setSpacing(4);
    const bool small = FhApplicationServices::instance() && FhApplicationServices::instance()->useSmallIcons();
    const QPixmap picture(QStringLiteral(":/images/image_icon.png"));
    auto *smallPicture = new QLabel(m_sliderRow);
    smallPicture->setPixmap(picture.scaled(small ? QSize(12, 12) : QSize(16, 16), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *largePicture = new QLabel(m_sliderRow);
    largePicture->setPixmap(picture.scaled(small ? QSize(18, 18) : QSize(26, 26), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    sliderBox->addWidget(smallPicture, 0, Qt::AlignVCenter);
    sliderBox->addWidget(cellSizeSlider, 0, Qt::AlignVCenter);
    sliderBox->addWidget(largePicture, 0, Qt::AlignVCenter);

    stampBar = new QWidget(this);
    auto *stampBox = new QHBoxLayout(stampBar);
    stampBox->setContentsMargins(0, 0, 0, 0);
    stampBox->setSpacing(0);
    // The element type is spelled out because the list mixes buttons and labels, from which no
    // common pointer type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{stampTagsButton, stampTagCaption, stampTagLabel, stampAllButton,
                                                        unstampAllButton, exitStampModeButton})
        stampBox->addWidget(w);
    stampBox->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));

    controlsWidget = new QWidget(this);
    thumbnailView = new PanoThumbnailView(p, controller, inner);
    // The view keeps a plain pointer to the filter widget, so the view has to be gone before the
    // filter is. The destructor sees to that by deleting the view itself.
    thumbnailView->filterWidget = tagsFilterWidget;
    m_body->addWidget(thumbnailView, 1);
    // The horizontal arrangement in the title bar first; a restored vertical
    // orientation moves it.
    slotSwitchLayout(Qt::Horizontal);

    connect(cellSizeSlider, &QSlider::valueChanged, this, &DockWidgetTourBrowser::sliderValueChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetTourBrowser::slotVisibilityChanged);
    if (p) {
        // Only a raw pointer goes into the connections, so they do not keep the project alive. Qt
        // drops them when either end is destroyed.
        HlvPanoramaProject *proj = p.data();
        connect(proj, &HlvPanoramaProject::nodeAdded, this, &DockWidgetTourBrowser::addPano);
        connect(proj, &HlvPanoramaProject::nodeInserted, this, &DockWidgetTourBrowser::insertPano);
        connect(proj, &HlvPanoramaProject::nodeMoved, this, &DockWidgetTourBrowser::movePano);
        connect(proj, &HlvPanoramaProject::nodesSwapped, this, &DockWidgetTourBrowser::swapPanos);
        connect(proj, &HlvPanoramaProject::nodeDeleted, this, &DockWidgetTourBrowser::removePano);
        connect(proj, &HlvPanoramaProject::nodeReplaced, this, &DockWidgetTourBrowser::replacePano);
        connect(proj, &HlvPanoramaProject::afterCurrentNodeChanged, this, &DockWidgetTourBrowser::nodeChanged);
        connect(proj, &HlvPanoramaProject::startNodeChanged, this, &DockWidgetTourBrowser::changeStartNode);
        connect(proj, &HlvPanoramaProject::highlightNodeChanged, this, &DockWidgetTourBrowser::highlightNodeChanged);
        connect(proj, &HlvPanoramaProject::nodeSelectionChanged, this, &DockWidgetTourBrowser::nodeSelectionChanged);
        connect(proj, &HlvPanoramaProject::panoramaProjectInitialized, this, &DockWidgetTourBrowser::projectChanged);
        connect(proj, &HlvPanoramaProject::connectionsChanged, this, &DockWidgetTourBrowser::updateConnections);
        // Tag signals can come in bursts, for instance one for each edited node. The slot only
        // sets a flag, so a burst costs one rebuild at the next timer tick rather than one per
        // signal.
        connect(proj, &HlvPanoramaProject::tagsUpdated, this, &DockWidgetTourBrowser::updateTags);
        // A committed title (or its undo) shows under the node's tile at once.
        connect(proj, &HlvPanoramaProject::userdataUpdated, this, &DockWidgetTourBrowser::nodeUserdataChanged);
        connect(proj, &HlvPanoramaProject::mutedTagsChanged, this, &DockWidgetTourBrowser::updateTags);
        connect(proj, &HlvPanoramaProject::tagColorsChanged, this, &DockWidgetTourBrowser::slotTagColorsChanged);
        connect(proj, &HlvPanoramaProject::repaintThumbnails, thumbnailView, &PanoThumbnailView::layoutThumbnails);
        if (p->filter())
            connect(p->filter(), &FhPanoramaProjectFilter::filterChanged, thumbnailView,
                    &PanoThumbnailView::filterThumbnails);
    }
    PanoThumbnailView *v = thumbnailView;
    connect(v, &PanoThumbnailView::signalPanoSelected, this, &DockWidgetTourBrowser::slotPanoSelected);
    connect(v, &PanoThumbnailView::signalRearrangePanos, this, &DockWidgetTourBrowser::slotRearrangePanos);
    connect(v, &PanoThumbnailView::signalSetStartPano, this, &DockWidgetTourBrowser::slotSetStartPano);
    connect(v, &PanoThumbnailView::signalEditMasterNode, this, &DockWidgetTourBrowser::slotEditMasterNode);
    connect(v, &PanoThumbnailView::signalBeginUndoMacro, this, &DockWidgetTourBrowser::slotEmitBeginUndoMacro);
    connect(v, &PanoThumbnailView::signalEndUndoMacro, this, &DockWidgetTourBrowser::slotEmitEndUndoMacro);
    connect(v, &PanoThumbnailView::userdataEdited, this, &DockWidgetTourBrowser::slotEmitUserdataEdited);
    connect(v, &PanoThumbnailView::signalAddPano, this, &DockWidgetTourBrowser::slotAddPano);
    connect(v, &PanoThumbnailView::signalAddProject, this, &DockWidgetTourBrowser::slotAddProject);
    connect(v, &PanoThumbnailView::droppedFile, this, &DockWidgetTourBrowser::slotDroppedFile);
    connect(v, &PanoThumbnailView::signalSwitchLayout, this, &DockWidgetTourBrowser::slotSwitchLayout);
    connect(v, &PanoThumbnailView::signalMultiSelection, this, &DockWidgetTourBrowser::slotMultiSelection);
    // removeSelectedPanos has two overloads, so the one taking a node must be picked explicitly. A
    // null node from this signal means the whole selection.
    connect(v, &PanoThumbnailView::signalRemoveSelectedPanos, this,
            qOverload<FhPanoramaNodeSPtr>(&DockWidgetTourBrowser::removeSelectedPanos));

    // Comes after the connections so that whatever the slider and the view emit while settings are
    // restored already reaches the slots of this dock.
    restoreSettings();
    thumbnailView->setProject(p);
    // Marks the filter's tag list as stale, so the first timer tick fills it; nothing before this
    // point has done so.
    tagsDirty = true;
    if (stampTagsMode)
        toggleStampTagsMode();
    thumbnailView->warningsPending = true;
    thumbnailView->viewport()->update();
    // Drives timerEvent every 50 ms for the life of the dock. An idle tick costs one flag test,
    // and a tag change shows up after about 50 ms at most while the event loop is free.
    startTimer(50);
}

DockWidgetTourBrowser::~DockWidgetTourBrowser()
{
    FhSettings::setValue(FhSettingKeys::tourbrowser::geometry, saveGeometry());
    FhSettings::setValue(FhSettingKeys::tourbrowser::orientation,
                         thumbnailView->orientation == Qt::Horizontal ? QStringLiteral("horizontal")
                                                                      : QStringLiteral("vertical"));
    FhSettings::setValue(FhSettingKeys::tourbrowser::cellsize, cellSizeSlider->value());
    // The grid's tiles read the view while they go; delete it before the
    // layouts and the filter it points at.
    delete thumbnailView;
    thumbnailView = nullptr;
}

void DockWidgetTourBrowser::restoreSettings()
{
    const QByteArray geometry = FhSettings::value(FhSettingKeys::tourbrowser::geometry);
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    // Only the exact word "horizontal" selects the horizontal layout. An empty or unknown value
    // falls to vertical, so the strings written by the destructor and the one compared here must
    // stay in step.
    thumbnailView->setOrientation(FhSettings::value(FhSettingKeys::tourbrowser::orientation) == QLatin1String("horizontal")
                                      ? Qt::Horizontal
                                      : Qt::Vertical);
    cellSizeSlider->setValue(FhSettings::value(FhSettingKeys::tourbrowser::cellsize));
    // QSlider emits valueChanged only when the value really changes. If the stored size equals the
    // 120 set in the constructor, no signal arrives, so the view is given its width directly.
    thumbnailView->setCellWidth(cellSizeSlider->value());
}

// Rebuilds the arrangement around the same control widgets: in the title bar when horizontal,
// above the thumbnails when vertical. It can be called repeatedly, and on the first call
// controlsWidget has no layout yet, so there is nothing to take apart.
void DockWidgetTourBrowser::slotSwitchLayout(Qt::Orientation orientation)
{
    // Take the controls out of whatever arrangement holds them now.
    if (QLayout *old = controlsWidget->layout()) {
        for (QWidget *w : {stampBar, static_cast<QWidget *>(filterLabel), static_cast<QWidget *>(tagsFilterWidget),
                           m_sliderRow})
            old->removeWidget(w);
        // A widget can hold only one layout and Qt refuses a second, so the old one must be
        // deleted before the new box is created. Its nested layout goes with it, but the widgets
        // stay.
        delete old;
    }
    QBoxLayout *box;
    if (orientation == Qt::Horizontal) {
        box = new QHBoxLayout(controlsWidget);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(stampBar);
        box->addWidget(filterLabel);
        // Stretch 100 against 1 for the trailing spacer gives the filter nearly all the spare
        // width, roughly 100 parts in 101.
        box->addWidget(tagsFilterWidget, 100, Qt::AlignVCenter);
        box->addStretch(1);
        auto *column = new QVBoxLayout;
        column->addWidget(m_sliderRow);
        box->addLayout(column);
        // Does nothing if the controls are not in the body, as on the first call. Otherwise it
        // removes the stale item before the title bar layout takes the widget over.
        m_body->removeWidget(controlsWidget);
        clearLayout(titleButtonsLayout);
        titleButtonsLayout->addSpacing(25);
        titleButtonsLayout->addWidget(controlsWidget);
        titleButtonsLayout->addSpacing(25);
    } else {
        box = new QVBoxLayout(controlsWidget);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(stampBar, 0, Qt::AlignLeft);
        box->addWidget(filterLabel);
        box->addWidget(tagsFilterWidget, 100);
        auto *holder = new QHBoxLayout;
        holder->insertWidget(0, m_sliderRow);
        holder->addStretch();
        box->addLayout(holder);
        titleButtonsLayout->removeWidget(controlsWidget);
        clearLayout(titleButtonsLayout);
        // With the controls gone, the stretch takes up the space they left in the title bar.
        titleButtonsLayout->addStretch();
        m_body->insertWidget(0, controlsWidget);
    }
    // Adding the controls to a layout of another parent reparents them, and Qt hides a widget when
    // its parent changes. They therefore have to be shown again once they are in place.
    controlsWidget->show();
}

void DockWidgetTourBrowser::clearThumbnails() { thumbnailView->clearThumbnails(); }
void DockWidgetTourBrowser::ensureNodeVisible(FhPanoramaNodeSPtr node) { thumbnailView->ensureNodeVisible(node); }
void DockWidgetTourBrowser::applyUnits()
{
    if (tagsFilterWidget->distanceField())
        tagsFilterWidget->distanceField()->applyUnits();
}
void DockWidgetTourBrowser::addPano(FhPanoramaNodeSPtr node) { thumbnailView->addThumbnail(node); }
void DockWidgetTourBrowser::insertPano(FhPanoramaNodeSPtr node, int index) { thumbnailView->insertThumbnail(node, index); }
void DockWidgetTourBrowser::movePano(FhPanoramaNodeSPtr node, int index, bool after)
{
    thumbnailView->moveThumbnail(node, index, after);
}
void DockWidgetTourBrowser::swapPanos(FhPanoramaNodeSPtr a, FhPanoramaNodeSPtr b) { thumbnailView->swapThumbnails(a, b); }
void DockWidgetTourBrowser::removePano(FhPanoramaNodeSPtr node) { thumbnailView->removeThumbnail(node); }
void DockWidgetTourBrowser::replacePano(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode)
{
    thumbnailView->replaceThumbnailNode(node, newNode);
}

void DockWidgetTourBrowser::nodeChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    thumbnailView->ensureNodeVisible(p->currentNode());
    // Without a distance in the filter, a new current node only needs scrolling and a repaint.
    // With one set, the view is also asked to filter and lay out again, since the set of matching
    // nodes may shift with the current node.
    if (p->filter() && !p->filter()->distance().isEmpty()) {
        thumbnailView->filterPending = true;
        thumbnailView->layoutPending = true;
    }
    thumbnailView->viewport()->update();
}

// This slot and the three after it ask for a repaint and nothing more: the tiles keep their order
// and number, so no new layout is requested.
void DockWidgetTourBrowser::changeStartNode(FhPanoramaNodeSPtr) { thumbnailView->viewport()->update(); }
void DockWidgetTourBrowser::highlightNodeChanged() { thumbnailView->viewport()->update(); }
void DockWidgetTourBrowser::nodeSelectionChanged() { thumbnailView->viewport()->update(); }
void DockWidgetTourBrowser::nodeUserdataChanged() { thumbnailView->viewport()->update(); }

void DockWidgetTourBrowser::projectChanged()
{
    tagsDirty = true;
    if (stampTagsMode)
        toggleStampTagsMode();
    thumbnailView->warningsPending = true;
    thumbnailView->viewport()->update();
}

void DockWidgetTourBrowser::updateConnections() { thumbnailView->warningsPending = true; }
void DockWidgetTourBrowser::updateTags() { tagsDirty = true; }
// Colours do not alter which tags exist, so both widgets are just repainted and tagsDirty is left
// alone.
void DockWidgetTourBrowser::slotTagColorsChanged()
{
    tagsFilterWidget->update();
    thumbnailView->viewport()->update();
}
void DockWidgetTourBrowser::slotVisibilityChanged(bool) {}

// Like the forwarding slots below, this fetches the controller on each call and quietly drops the
// request when there is none. The grid is not touched here; it follows once the project reports
// the change.
void DockWidgetTourBrowser::slotPanoSelected(QString id)
{
    if (const auto c = controller())
        c->slotPanoSelectedId(id);
}
void DockWidgetTourBrowser::slotRearrangePanos(FhPanoramaNodeSPtr targetNode, bool after)
{
    if (const auto c = controller())
        c->nodeListEdits().slotRearrangeNodes(targetNode, after);
}
void DockWidgetTourBrowser::slotSetStartPano(FhPanoramaNodeSPtr node)
{
    if (const auto c = controller())
        c->nodeListEdits().slotSetStartPano(node);
}
void DockWidgetTourBrowser::slotEditMasterNode()
{
    if (const auto c = controller())
        c->nodeListEdits().slotEditMasterNode();
}
void DockWidgetTourBrowser::slotEmitBeginUndoMacro(QString text)
{
    if (const auto c = controller())
        c->slotBeginUndoMacro(text);
}
void DockWidgetTourBrowser::slotEmitEndUndoMacro()
{
    if (const auto c = controller())
        c->slotEndUndoMacro();
}
// Takes over a raw pointer from the view. With a controller the object is passed on to the edit;
// without one no other code would receive it, so it is deleted here to avoid a leak.
void DockWidgetTourBrowser::slotEmitUserdataEdited(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text)
{
    if (const auto c = controller())
        c->propertyEdits().slotModifyUserdata(node, editedUserdata, text);
    else
        delete editedUserdata;
}
void DockWidgetTourBrowser::slotAddPano() { emit signalAddPano(); }
void DockWidgetTourBrowser::slotAddProject()
{
    emit signalAddProject();
    // Set after the signal, so that with a directly connected handler the next tick already sees
    // the tags of the nodes it added.
    tagsDirty = true;
}
// The false arrives in the handler set up by registerDock as its fromViewer argument, marking the
// drop as made on this dock.
void DockWidgetTourBrowser::slotDroppedFile(QStringList filename) { emit droppedFile(filename, false); }

void DockWidgetTourBrowser::slotMultiSelection(bool multi)
{
    stampAllButton->setStatusTip(multi ? tr("Stamp tag to all currently selected nodes.")
                                       : tr("Stamp tag to all nodes currently visible in the tour browser."));
    unstampAllButton->setStatusTip(multi ? tr("Remove tag from all currently selected nodes.")
                                         : tr("Remove tag from all nodes currently visible in the tour browser."));
    if (const HlvPanoramaProjectSPtr p = project())
        emit p->nodeSelectionChanged();
}

void DockWidgetTourBrowser::removeSelectedPanos() { removeSelectedPanos(FhPanoramaNodeSPtr()); }

// Asks for confirmation, chooses the node to select afterwards, removes, then selects. A given
// node is removed alone; a null one stands for the selection, with the current node as the
// starting point of the search. The choice has to come before the removal, while the tiles still
// show the old neighbours.
void DockWidgetTourBrowser::removeSelectedPanos(FhPanoramaNodeSPtr node)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    const FhPanoramaNodeSPtr asked = node ? node : p->currentNode();
    if (!asked)
        return;
    const QString text = p->selectedNodes().size() < 2
        ? tr("Remove '%1' from the tour.\nAre you sure?").arg(asked->nodeTitle(40))
        : tr("Remove selected nodes from the tour.\nAre you sure?");
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = tr("Remove Panorama");
    request.text = text;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    if (FhAsker::ask(request) != FhAsker::Yes)
        return;

    // A reference to the view's live list, not a copy, so it is read only before the removal
    // changes the tiles.
    const QList<PanoThumbnail *> &visible = thumbnailView->visibleThumbnails;
    // Returns the node behind a visible tile if it can take over the selection, or null if it is
    // unknown to the project, selected, or the very node being removed.
    auto unselected = [&](int i) {
        const FhPanoramaNodeSPtr n = p->nodeById(visible.at(i)->nodeId());
        return n && !n->isSelected() && n != asked ? n : FhPanoramaNodeSPtr();
    };
    FhPanoramaNodeSPtr candidate;
    const int position = int(visible.indexOf(thumbnailView->thumbnailForNodeId(asked->nodeId())));
    if (position >= 0) {
        // Looks backwards first, then forwards. With visible tiles A B C D, where B and C are
        // selected and C is asked for, the search starts at index 2, rejects C and B, and settles
        // on A. If A is removed alone and nothing else is selected, the backward pass finds
        // nothing and the forward pass gives B.
        for (int i = position; i >= 0 && !candidate; --i)
            candidate = unselected(i);
        for (int i = position + 1; i < visible.size() && !candidate; ++i)
            candidate = unselected(i);
    } else {
        // The node has no visible tile, for example because the filter hides it, so there is no
        // neighbour to prefer and the first suitable tile wins.
        for (int i = 0; i < visible.size() && !candidate; ++i)
            candidate = unselected(i);
    }
    // Remembered by id and looked up again after the removal, so a node that has left the project
    // by then is not selected. An empty id means no visible tile qualified, and no selection is
    // made.
    const QString candidateId = candidate ? candidate->nodeId() : QString();
    if (node)
        c->nodeListEdits().slotRemoveNode(node);
    else
        c->nodeListEdits().slotRemoveSelectedNodes();
    if (!candidateId.isEmpty())
        if (const FhPanoramaNodeSPtr next = p->nodeById(candidateId))
            c->nodeListEdits().selectNode(next);
    thumbnailView->filterPending = true;
    thumbnailView->layoutPending = true;
}

void DockWidgetTourBrowser::sliderValueChanged(int value) { thumbnailView->setCellWidth(value); }

void DockWidgetTourBrowser::keyPressEvent(QKeyEvent *event)
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // A tour whose single node has no image is already as empty as it can be, so the delete
        // keys leave it alone.
        const bool lonelyEmpty = p->nodeCount() == 1 && p->nodeAt(0) && p->nodeAt(0)->isImageNull();
        // Goes through the view's own signal, so the keyboard and the view share one path with the
        // same confirmation.
        if (p->isTour() && !lonelyEmpty)
            emit thumbnailView->signalRemoveSelectedPanos(FhPanoramaNodeSPtr());
        // The delete keys are consumed even when nothing may be removed, and do not travel on to
        // the base class.
        return;
    }
    if (event->key() == Qt::Key_Escape && stampTagsMode) {
        toggleStampTagsMode();
        return;
    }
    FhPanoDockWidget::keyPressEvent(event);
}

void DockWidgetTourBrowser::timerEvent(QTimerEvent *)
{
    if (!tagsDirty)
        return;
    // Cleared before the work, so that a tag change signalled during the refresh sets it again and
    // is picked up by the next tick.
    tagsDirty = false;
    if (const HlvPanoramaProjectSPtr p = project())
        fillTagItems(tagsFilterWidget, p, true);
    else
        tagsFilterWidget->setTags(QStringList());
    rebuildStampTagsMenu();
    thumbnailView->viewport()->update();
}

// Collects the tags of all nodes afresh, skipping empty ones and duplicates: nodes tagged "b, a"
// and "a" give the entries a and b. Sorting compares character codes, so "Zoo" comes before
// "attic".
void DockWidgetTourBrowser::rebuildStampTagsMenu()
{
    // Clearing the menu deletes the actions it owns, so the map keyed by them and newTagAction
    // must be reset along with it or they would hold dangling pointers.
    stampTagsMenu->clear();
    stampMenuTags.clear();
    newTagAction = nullptr;
    QStringList tags;
    if (const HlvPanoramaProjectSPtr p = project()) {
        for (const FhPanoramaNodeSPtr &n : p->nodeList()) {
            HlvConfigPanorama *config = n ? n->config() : nullptr;
            if (!config || !config->userdata())
                continue;
            for (const QString &tag : config->userdata()->tagList())
                if (!tag.isEmpty() && !tags.contains(tag))
                    tags << tag;
        }
    }
    std::sort(tags.begin(), tags.end());
    for (const QString &tag : std::as_const(tags)) {
        QAction *action = stampTagsMenu->addAction(tag);
        connect(action, &QAction::triggered, this, &DockWidgetTourBrowser::slotStampTagSelected);
        // The exact tag is stored per action, so slotStampTagSelected does not depend on the text
        // the menu displays.
        stampMenuTags.insert(action, tag);
    }
    if (!tags.isEmpty())
        stampTagsMenu->addSeparator();
    newTagAction = stampTagsMenu->addAction(tr("New Tag"));
    connect(newTagAction, &QAction::triggered, this, &DockWidgetTourBrowser::slotStampNewTag);
}

// Flips the mode and brings the view and the controls in line with it. The current stampTag is
// copied as it stands, so callers entering the mode must set it first.
void DockWidgetTourBrowser::toggleStampTagsMode()
{
    stampTagsMode = !stampTagsMode;
    thumbnailView->stampMode = stampTagsMode;
    thumbnailView->stampTag = stampTag;
    stampTagCaption->setVisible(stampTagsMode);
    // The label shows rich text, so the tag is escaped; a tag "a<b" would otherwise be read as
    // markup.
    stampTagLabel->setText(QStringLiteral("<b>%1</b>").arg(stampTag.toHtmlEscaped()));
    stampTagLabel->setVisible(stampTagsMode);
    stampAllButton->setVisible(stampTagsMode);
    unstampAllButton->setVisible(stampTagsMode);
    exitStampModeButton->setVisible(stampTagsMode);
}

// Assigns the tag before entering the mode, because toggleStampTagsMode reads it. If the mode is
// already on, toggling would leave it, so only the label and the view's copy are refreshed.
void DockWidgetTourBrowser::setStampTag(const QString &tag)
{
    stampTag = tag;
    if (stampTagsMode) {
        stampTagLabel->setText(QStringLiteral("<b>%1</b>").arg(tag.toHtmlEscaped()));
        thumbnailView->stampTag = tag;
    } else {
        toggleStampTagsMode();
    }
}

void DockWidgetTourBrowser::slotStampTagSelected()
{
    // sender() is valid only while a signal is being delivered, so this slot must not be called
    // directly. An action not in the map would yield an empty tag.
    setStampTag(stampMenuTags.value(qobject_cast<QAction *>(sender())));
}

void DockWidgetTourBrowser::slotStampNewTag()
{
    QString tag = FhAsker::getText(tr("New Tag"), tr("Tag:"));
    if (tag.isEmpty())
        return;
    removeInvalidIdChars(tag);
    // Checked a second time because removing invalid characters edits the string in place and may
    // leave nothing of it.
    if (tag.isEmpty())
        return;
    setStampTag(tag);
    // Puts keyboard focus on the dock after the prompt, so that Escape reaches keyPressEvent and
    // ends stamp mode.
    setFocus();
}

void DockWidgetTourBrowser::slotStampAll() { thumbnailView->addTagToNodes(stampTag, true); }
void DockWidgetTourBrowser::slotUnstampAll() { thumbnailView->removeTagFromNodes(stampTag, true); }

void DockWidgetTourBrowser::registerDock()
{
    FhDockFactory::registerDock(QStringLiteral("tourbrowser"), [](FhDockContext &context) -> FhDockWidget * {
        auto *dock = new DockWidgetTourBrowser(context.dockController(), context.dockWindow());
        // The lambdas below keep this pointer, so the context must stay alive as long as the
        // connections do. Those end when the dock or the dock window, which serves as their
        // receiver, is destroyed.
        FhDockContext *window = &context;
        connect(dock, &DockWidgetTourBrowser::droppedFile, context.dockWindow(),
                [window](QStringList files, bool fromViewer) { window->loadDroppedFile(files, fromViewer); });
        connect(dock, &DockWidgetTourBrowser::signalAddPano, context.dockWindow(), [window] { window->addPanoramas(); });
        connect(dock, &DockWidgetTourBrowser::signalAddProject, context.dockWindow(), [window] { window->addProject(); });
        return dock;
    });
}

void DockWidgetTourBrowser::showThumbnails(const QList<FhPanoramaNodeSPtr> &nodes)
{
    for (const FhPanoramaNodeSPtr &node : nodes)
        thumbnailView->addThumbnail(node);
    // New tiles mark every node until told its links, which did not change.
    thumbnailView->updateWarnings();
}
