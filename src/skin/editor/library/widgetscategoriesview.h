#pragma once
// The category list of the components toolbox: one entry per library
// category, selected with plain, Ctrl and Shift clicks, renamed in place by
// double-click, and a drop target that moves dragged library items into its
// category. It changes no file: the toolbox answers its signals.

#include "skinlibraryitems.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

class CategoryWidget : public QWidget
{
    Q_OBJECT
public:
    CategoryWidget(const QString &name, bool builtIn, QWidget *parent);
    QString name() const { return m_name; }
    bool isBuiltIn() const { return m_builtIn; }
    void setName(const QString &name);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Hides the name and shows the line edit, empty when asked, focused.
    void startRenaming(bool empty);
    bool isRenaming() const;
    QLabel *nameLabel() const { return m_label; }
    QLineEdit *lineEdit() const { return m_edit; }

signals:
    void categoryClicked(QString name, bool ctrl, bool shift);
    void categoryRenamed(QString oldName, QString newName);
    void widgetMoved(QString filePath, QString category);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void categoryEdited();
    void showContextMenu(QPoint pos);
    void showFolder();

private:
    QString m_name;
    bool m_builtIn;
    bool m_selected = false;
    QLabel *m_icon;
    QLabel *m_label;
    QLineEdit *m_edit;
};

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
