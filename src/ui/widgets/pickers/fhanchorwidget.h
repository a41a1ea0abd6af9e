#pragma once
// A 23 x 23 picker of one of nine anchor points in a 3 x 3 grid: id =
// column + 3 x row (0 top-left, 4 centre, 8 bottom-right), -1 for none.

#include <QWidget>

class FhAnchorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FhAnchorWidget(QWidget *parent = nullptr);

    // Ids outside 0..8 clear the selection.
    void setAnchorId(int id);
    int anchorId() const { return m_id; }

    // A disallowed centre column (middle row) is not drawn, and a click in
    // it picks the left column (top row): an axis placed by CSS has no centre.
    void setHorizontalCenterAllowed(bool allowed);
    void setVerticalCenterAllowed(bool allowed);

signals:
    void idChanged(int v);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pick(const QPoint &pos);

    int m_id = -1;
    bool m_horizontalCenter = true;
    bool m_verticalCenter = true;
};
