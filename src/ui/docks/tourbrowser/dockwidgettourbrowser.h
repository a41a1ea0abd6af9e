/*
 * Declares a dock with two bases, FhPanoDockWidget and the FhTourBrowserDockCalls interface, whose
 * virtual calls it takes as slots. Its other slots mostly carry a node, a pair of nodes or a node
 * id, and its three signals pass on requests to add panoramas, projects or dropped files. The
 * widgets are public raw pointers, and the stamping state beside them is one flag plus one tag.
 */
#pragma once
// DockWidgetTourBrowser: the project window's tour browser. Every tour node
// is a tile of the grid; around it sit the tag filter, the tag stamping row
// and the tile size slider. It follows the project's change signals and
// forwards the grid's requests to the controller, asking before removals.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"

#include <QMap>

// Forward declarations are enough here because these types appear only as pointers; code that
// calls into them has to include their headers.
class FhTagsFilterWidget;
class FhUserdata;
class PanoThumbnailView;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QVBoxLayout;

class DockWidgetTourBrowser : public FhPanoDockWidget, public FhTourBrowserDockCalls
{
    Q_OBJECT
public:
    // Makes the project window build this dock by its kind's name.
    static void registerDock();
    DockWidgetTourBrowser(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetTourBrowser() override;

    // All widget pointers start out null, so code that can run before they are assigned has to
    // check them.
    PanoThumbnailView *thumbnailView = nullptr;
    FhTagsFilterWidget *tagsFilterWidget = nullptr;
    QLabel *filterLabel = nullptr;
    QPushButton *stampTagsButton = nullptr;
    QMenu *stampTagsMenu = nullptr;
    // Keyed by the action's address without owning it: an entry must go when its action is
    // deleted, or the key dangles.
    QMap<QAction *, QString> stampMenuTags;
    QAction *newTagAction = nullptr;
    QLabel *stampTagCaption = nullptr;
    QLabel *stampTagLabel = nullptr;
    QPushButton *stampAllButton = nullptr;
    QPushButton *unstampAllButton = nullptr;
    QPushButton *exitStampModeButton = nullptr;
    QSlider *cellSizeSlider = nullptr;
    QWidget *stampBar = nullptr;
    QWidget *controlsWidget = nullptr;
    bool stampTagsMode = false;
    QString stampTag;
    bool tagsDirty = false;

    void rebuildStampTagsMenu();

signals:
    // Has one argument more than slotDroppedFile(), so whoever emits it has to supply fromViewer.
    void droppedFile(QStringList filename, bool fromViewer);
    void signalAddPano();
    void signalAddProject();

public slots:
    void clearThumbnails() override;
    void showThumbnails(const QList<FhPanoramaNodeSPtr> &nodes) override;
    void ensureNodeVisible(FhPanoramaNodeSPtr node) override;
    void applyUnits() override;
    void addPano(FhPanoramaNodeSPtr node);
    void insertPano(FhPanoramaNodeSPtr node, int index);
    void movePano(FhPanoramaNodeSPtr node, int index, bool after);
    void swapPanos(FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB);
    void removePano(FhPanoramaNodeSPtr node);
    void replacePano(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr newNode);
    void nodeChanged();
    void changeStartNode(FhPanoramaNodeSPtr node);
    void highlightNodeChanged();
    void nodeSelectionChanged();
    void nodeUserdataChanged();
    void projectChanged();
    void updateConnections();
    void updateTags();
    void slotTagColorsChanged();
    void slotVisibilityChanged(bool visible);
    // Takes the node's id as text, matching the argument of PanoThumbnail::signalPanoSelected().
    void slotPanoSelected(QString id);
    void slotRearrangePanos(FhPanoramaNodeSPtr targetNode, bool after);
    void slotSetStartPano(FhPanoramaNodeSPtr node);
    void slotEditMasterNode();
    void slotEmitBeginUndoMacro(QString text);
    void slotEmitEndUndoMacro();
    void slotEmitUserdataEdited(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text);
    void slotAddPano();
    void slotAddProject();
    void slotDroppedFile(QStringList filename);
    void slotSwitchLayout(Qt::Orientation orientation);
    void slotMultiSelection(bool multi);
    // Overloaded with the version without arguments below, so a connect() by member pointer has to
    // name the wanted one, for example with qOverload.
    void removeSelectedPanos(FhPanoramaNodeSPtr node);
    void removeSelectedPanos();
    void sliderValueChanged(int value);

protected slots:
    void toggleStampTagsMode();
    void slotStampTagSelected();
    void slotStampNewTag();
    void slotStampAll();
    void slotUnstampAll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void restoreSettings();
    void setStampTag(const QString &tag);

    QVBoxLayout *m_body = nullptr;
    QWidget *m_sliderRow = nullptr;
};
