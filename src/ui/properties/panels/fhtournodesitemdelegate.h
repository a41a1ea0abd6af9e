#pragma once
// FhTourNodesItemDelegate: paints the tour node box's popup: tinted heading
// and node rows, indented nodes, and the hint of the free-entry row.

#include <QItemDelegate>
#include <QString>

class FhTourNodesItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What a node row's text ends with; the painter moves the row in by its width.
    static QString nodeIndent();
};
