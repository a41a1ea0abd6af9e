#pragma once
// The bar above the editor's panes that shows which container is opened:
// "Skin", the enclosing scroll areas and cloners, and the opened container.
// The earlier crumbs are links that open their level; "Skin" closes every
// opened container. Hidden while nothing is opened. Rebuilt from the
// document on every change.

#include "skinmodel2.h"

#include <QMap>
#include <QWidget>

class QHBoxLayout;
class QLabel;

class BreadcrumbsWidget : public QWidget
{
    Q_OBJECT
public:
    BreadcrumbsWidget(QSharedPointer<SkinModel2> model, QWidget *parent);

    // The crumb labels in order (separators left out).
    QList<QLabel *> crumbLabels() const;

public slots:
    void updateBreadcrumbs();

private slots:
    void breadcrumbElementClicked();

private:
    QHBoxLayout *m_layout = nullptr;
    QWeakPointer<SkinModel2> m_model;
    QMap<QLabel *, SkinElementSPtr> m_crumbs;
    QList<QLabel *> m_order;
};
