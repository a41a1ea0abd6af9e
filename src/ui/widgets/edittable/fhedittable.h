#pragma once
// FhEditTable: the one row table of the program, painted by hand. A bold
// header, one row per entry with a drag handle on the left and a delete
// button on the right, and a last "add" row. The table owns geometry, hover,
// selection, row dragging, column resizing, tool tips, the keys and painting;
// subclasses supply the data through the virtual operations and place one of
// the cell editors (fhedittableeditors.h) over a clicked cell.

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QTimer;

class FhEditTable : public QWidget
{
    Q_OBJECT
public:
    explicit FhEditTable(QWidget *parent);
    ~FhEditTable() override;

    struct Column {
        int width = 0;
        float share = 0.0f;
        QString title;
    };

    void addColumn(const QString &title, int width);
    void insertColumn(const QString &title, int width, int index);
    void removeColumn(int index);
    // Fixed height for rowCount rows, the header, the add row and the empty row.
    void updateHeight();
    void clearHover();

    QList<int> selectedRows() const { return selection; }
    int columnWidth(int column) const;
    // Left edge of a column in widget coordinates.
    int columnX(int column) const;

public slots:
    virtual void showContextMenu(const QPoint &pos);

signals:
    void selectionChanged();

protected slots:
    void scrollParent();

protected:
    virtual QString cellText(int row, int column) = 0;
    virtual bool isRowMarked(int row);
    // placement 1: icon left of the text; 4: like 1 with text, centred without;
    // anything else: icon at the right.
    virtual QPixmap cellPixmap(int row, int column, int &placement, QString &toolTip);
    // -1 no check box, 1 checked, anything else unchecked.
    virtual int cellCheckState(int row, int column);
    virtual bool isCellCheckable(int row, int column);
    // rowCount from the add button, a row index from a double click.
    virtual void activateRow(int row) = 0;
    virtual void deleteRow(int row) = 0;
    // to: insertion index counted before the dragged row is taken out (0 to rowCount).
    virtual void moveRow(int from, int to);
    virtual void cellClicked(int row, int column);
    virtual void pixmapClicked(int row, int column);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

    QWidget *scrollParentWidget;
    QTimer *scrollTimer;
    bool scrollUp = false;
    bool scrollDown = false;
    int scrollDistance = 0;
    QString rowNoun;
    bool multiSelection = false;
    bool showAddRow = true;
    bool showDeleteButtons = true;
    bool showRowHandles = true;
    bool showEmptyRow = false;
    bool keepSelectionOnFocusOut = false;
    QList<Column *> columns;
    QList<int> selection;
    int anchorRow = -1;
    int columnCount = 0;
    int rowCount = 0;
    int rowHeight = 24;
    int tableWidth = 29;
    int handleWidth = 12;
    int buttonWidth = 16;
    int cellPadding = 5;
    bool contextMenuOpen = false;
    int hoverRow = -1;
    int actionRow = -1;
    bool hoverOnButton = false;

private:
    void recomputeWidths();
    // The row the keys act on: the one selected row, the add row
    // (rowCount) when the arrows went there, else -1.
    int keyRow() const;
    void setKeyRow(int row);
    int rowAt(int y) const { return y / rowHeight - 1; }
    int columnAt(int x) const;
    // Column whose right border (not the last column's) lies within 3 pixels.
    int borderAt(int x) const;
    int iconOffset(int width, int iconWidth, int placement, bool hasText) const;
    void paintCells(QPainter &painter, int row, int y, bool dragged);

    QImage m_handle;
    QImage m_handleFaded;
    QImage m_delete;
    QImage m_deleteFaded;
    QImage m_deleteActive;
    QImage m_add;
    QImage m_addActive;

    bool m_resizing = false;
    int m_resizeColumn = -1;
    int m_resizePressX = 0;
    int m_resizeStartWidth = 0;
    int m_resizeLastStartWidth = 0;

    bool m_keyAddRow = false;
    bool m_editorKey = false; // the key pressed now went to a cell editor first
    bool m_dragging = false;
    int m_dragPressY = 0;
    int m_dragY = 0;
    int m_dragRow = -1;
};
