#pragma once
// FhFlowLayout: lays its items out left to right and wraps them into lines,
// as tag chips flow. It asks for the size its last layout pass needed.

#include <QLayout>
#include <QList>

class FhFlowLayout : public QLayout
{
public:
    FhFlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing);
    ~FhFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Moves the item at from to index to; the items between shift by one.
    void moveItem(int from, int to);
    // One layout pass; places the items unless testOnly. Returns the size used.
    QSize doLayout(const QRect &rect, bool testOnly) const;

private:
    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
    QSize m_lastSize;
};
