#pragma once
// PanoramaElementsTable: one row per panorama element of the current node
// (or of the master node), in the node's list order. Selecting rows makes
// the element the project's active element; deleting, rearranging, copying
// and pasting go through the controller. The table keeps no copy of the
// elements: it is fetched anew from the project for every operation.

#include "fhedittable.h"
#include "hlvpanoramaproject.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QWeakPointer>

class FhPanoProjectController;
class FhPanoramaElement;
class QTimer;

class PanoramaElementsTable : public FhEditTable
{
    Q_OBJECT
public:
    PanoramaElementsTable(QSharedPointer<FhPanoProjectController> controller, bool master, QWidget *parent);
    ~PanoramaElementsTable() override;

    bool isMasterTable() const { return m_master; }
    int rows() const { return rowCount; }
    int anchor() const { return anchorRow; }
    bool isInfoWindowShown() const { return m_infoShown; }
    QFrame *infoWindow() const { return m_infoWindow; }
    void setSelectedRows(const QList<int> &rows);
    // The direction a double click turns the view to; false when it turns nowhere.
    static bool patchDirection(double pan, double tilt, bool applyAfterLevelling, double levelRoll,
                               double levelPitch, double &outPan, double &outTilt);

    void copySelectedElements();
    void pasteElements();
    void deleteSelectedElements();

signals:
    void signalFollowLink(QString id);

public slots:
    void updatePanoramaElementsTable();
    void activePanoramaElementChanged(bool clearSelection);
    void activePanoramaElementChanged() { activePanoramaElementChanged(false); }
    void hideTooltip();
    void showContextMenu(const QPoint &pos) override;

private slots:
    void setActivePanoramaElement();

protected:
    QString cellText(int row, int column) override;
    QPixmap cellPixmap(int row, int column, int &placement, QString &toolTip) override;
    bool isRowMarked(int row) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    FhPanoramaNodeSPtr tableNode(const HlvPanoramaProjectSPtr &project) const;
    FhPanoramaElement *elementAt(const FhPanoramaNodeSPtr &node, int row) const;
    QList<FhPanoramaElement *> selectedElements(const FhPanoramaNodeSPtr &node) const;
    void deleteElement(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element, const QString &text);
    FhPanoramaNodeSPtr linkedNode(const HlvPanoramaProjectSPtr &project, FhPanoramaElement *element) const;
    QPixmap kindIcon(int kind) const;

    QWeakPointer<FhPanoProjectController> m_controller;
    bool m_master = false;
    QMap<int, QPixmap> m_icons;
    QPointer<QFrame> m_infoWindow;
    QTimer *m_hideTimer = nullptr;
    bool m_infoShown = false;
    bool m_activating = false;
};
