#include "categorywidget.h"
#include "widgetscategoriesview.h"

#include "fhasker.h"
#include "skincomponentlibrary.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace SkinLibraryTexts;

WidgetsCategoriesView::WidgetsCategoriesView(QWidget *parent)
    : QScrollArea(parent)
{
    m_inner = new QWidget(this);
    m_layout = new QVBoxLayout(m_inner);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setWidget(m_inner);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CategoryWidget *WidgetsCategoriesView::newEntry(const QString &name, bool builtIn)
{
    auto *entry = new CategoryWidget(name, builtIn, m_inner);
    connect(entry, &CategoryWidget::categoryClicked, this, &WidgetsCategoriesView::emitActiveCategoriesChanged);
    connect(entry, &CategoryWidget::categoryRenamed, this, &WidgetsCategoriesView::emitCategoryRenamed);
    connect(entry, &CategoryWidget::widgetMoved, this, &WidgetsCategoriesView::emitWidgetMoved);
    return entry;
}

void WidgetsCategoriesView::fitInner()
{
    int height = 0;
    for (const CategoryWidget *e : std::as_const(m_entries))
        height += e->height();
    m_inner->setFixedSize(2000, height);
}

void WidgetsCategoriesView::setCategories(const QList<ComponentCategory> &categories)
{
    qDeleteAll(m_entries);
    m_entries.clear();
    m_names.clear();
    QList<ComponentCategory> ordered;
    for (const ComponentCategory &c : categories) {
        if (c.builtIn)
            ordered << c;
    }
    for (const ComponentCategory &c : categories) {
        if (!c.builtIn && c.name == QLatin1String(userDefined))
            ordered << c;
    }
    for (const ComponentCategory &c : categories) {
        if (!c.builtIn && c.name != QLatin1String(userDefined))
            ordered << c;
    }
    for (const ComponentCategory &c : std::as_const(ordered)) {
        CategoryWidget *entry = newEntry(c.name, c.builtIn);
        m_layout->addWidget(entry);
        m_entries << entry;
        m_names << c.name;
    }
    fitInner();
    setActiveCategories(m_active);
}

CategoryWidget *WidgetsCategoriesView::entry(const QString &name) const
{
    for (CategoryWidget *e : m_entries) {
        if (e->name() == name)
            return e;
    }
    return nullptr;
}

void WidgetsCategoriesView::setActiveCategories(const QStringList &categories)
{
    m_active = categories;
    for (CategoryWidget *e : std::as_const(m_entries))
        e->setSelected(categories.contains(e->name()));
    update();
}

void WidgetsCategoriesView::selectAllCategories()
{
    setActiveCategories(m_names);
    emit activeCategoriesChanged(m_active);
}

void WidgetsCategoriesView::emitActiveCategoriesChanged(QString category, bool ctrlPressed, bool shiftPressed)
{
    QStringList list = m_active;
    if (shiftPressed) {
        const int i = int(m_names.indexOf(category));
        if (i >= 0 && m_anchor >= 0 && m_anchor < m_names.size()) {
            const int step = i >= m_anchor ? 1 : -1;
            for (int k = m_anchor; k != i; k += step)
                list << m_names.at(k);
        }
        list << category;
        list.removeDuplicates();
    } else if (!ctrlPressed) {
        list = QStringList{category};
        m_anchor = int(m_names.indexOf(category));
    } else if (!list.contains(category)) {
        list << category;
    } else if (list.size() > 1) {
        list.removeAll(category);
    }
    emit activeCategoriesChanged(list);
}

void WidgetsCategoriesView::emitCategoryRenamed(QString oldName, QString newName)
{
    emit categoryRenamed(oldName, newName);
}

void WidgetsCategoriesView::emitWidgetMoved(QString filename, QString category)
{
    emit widgetMoved(filename, category);
}

CategoryWidget *WidgetsCategoriesView::addCategory(const QString &name, bool renameMode)
{
    CategoryWidget *entry = newEntry(name, false);
    m_layout->addWidget(entry);
    m_entries << entry;
    m_names << name;
    entry->setFixedWidth(viewport()->width());
    m_inner->setFixedSize(viewport()->width(), m_inner->height() + entry->height());
    QCoreApplication::processEvents();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (renameMode)
        entry->startRenaming(true);
    return entry;
}

void WidgetsCategoriesView::removeSelectedCategories()
{
    const QStringList selected = m_active;
    for (const QString &name : selected) {
        CategoryWidget *e = entry(name);
        if (!e)
            continue;
        m_names.removeAll(name);
        m_entries.removeAll(e);
        delete e;
    }
}

void WidgetsCategoriesView::renameCategory(const QString &oldName, const QString &newName)
{
    const int i = int(m_names.indexOf(oldName));
    if (i >= 0)
        m_names.replace(i, newName);
    if (CategoryWidget *e = entry(oldName))
        e->setName(newName);
    const int a = int(m_active.indexOf(oldName));
    if (a >= 0)
        m_active.replace(a, newName);
    update();
}

void WidgetsCategoriesView::resizeEvent(QResizeEvent *event)
{
    const int w = viewport()->width() - 2 * m_layout->contentsMargins().left();
    for (CategoryWidget *e : std::as_const(m_entries))
        e->setFixedWidth(w);
    QScrollArea::resizeEvent(event);
}
