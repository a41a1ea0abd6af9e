#pragma once
// The category list of the components toolbox: one entry per library
// category (a CategoryWidget), selected with plain, Ctrl and Shift clicks, renamed in place by
// double-click, and a drop target that moves dragged library items into its
// category. It changes no file: the toolbox answers its signals.

#include "categorywidget.h"
#include "skinlibraryitems.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

class WidgetsCategoriesView : public QScrollArea
{
    Q_OBJECT
public:
    explicit WidgetsCategoriesView(QWidget *parent = nullptr);

    void setCategories(const QList<ComponentCategory> &categories);
    void setActiveCategories(const QStringList &categories);
    QStringList activeCategories() const { return m_active; }
    QStringList categoryNames() const { return m_names; }
    const QList<CategoryWidget *> &entries() const { return m_entries; }
    CategoryWidget *entry(const QString &name) const;
    CategoryWidget *addCategory(const QString &name, bool renameMode);
    void removeSelectedCategories();
    void renameCategory(const QString &oldName, const QString &newName);

public slots:
    void selectAllCategories();

signals:
    void activeCategoriesChanged(QStringList categories);
    void categoryRenamed(QString oldName, QString newName);
    void widgetMoved(QString filePath, QString category);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void emitActiveCategoriesChanged(QString category, bool ctrlPressed, bool shiftPressed);
    void emitCategoryRenamed(QString oldName, QString newName);
    void emitWidgetMoved(QString filename, QString category);

private:
    CategoryWidget *newEntry(const QString &name, bool builtIn);
    void fitInner();
    QWidget *m_inner;
    QVBoxLayout *m_layout;
    QStringList m_names;
    QList<CategoryWidget *> m_entries;
    int m_anchor = 0;
    QStringList m_active;
};
