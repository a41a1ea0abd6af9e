#include "widgetscategoriesview.h"

#include "fhasker.h"
#include "fhiconpixmap.h"
#include "fhsystem.h"
#include "fhwidgetresources.h"
#include "skincomponentlibrary.h"
#include "skinlibraryresources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace SkinLibraryTexts;

namespace {

QString shownName(const QString &name)
{
    return name == QLatin1String(userDefined) ? QCoreApplication::translate("DialogSkinWidgets", "User Defined")
                                              : name;
}

} // namespace

CategoryWidget::CategoryWidget(const QString &name, bool builtIn, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_builtIn(builtIn)
{
    initSkinLibraryResources();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 0, 5);
    m_icon = new QLabel(this);
    m_icon->setPixmap(iconPixmapFromFile(this,
                                         builtIn ? QStringLiteral(":/images/element_container_starred.png")
                                                 : QStringLiteral(":/images/element_container.png"),
                                         QSize(22, 22)));
    m_label = new QLabel(shownName(name), this);
    m_edit = new QLineEdit(shownName(name), this);
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    m_edit->setFont(font);
    m_label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_edit->hide();
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    layout->addWidget(m_edit, 0, Qt::AlignVCenter);
    layout->addStretch();
    setFixedHeight(32);
    setFixedWidth(2000);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edit, &QLineEdit::editingFinished, this, &CategoryWidget::categoryEdited);
    connect(this, &QWidget::customContextMenuRequested, this, &CategoryWidget::showContextMenu);
    setSelected(false);
}

void CategoryWidget::setName(const QString &name)
{
    m_name = name;
    m_label->setText(shownName(name));
    m_edit->setText(shownName(name));
}

void CategoryWidget::setSelected(bool selected)
{
    m_selected = selected;
    if (selected) {
        setBackgroundRole(darkTheme() ? QPalette::Base : QPalette::Dark);
        m_label->setStyleSheet(QStringLiteral("QLabel { color : white; }"));
    } else {
        setBackgroundRole(QPalette::NoRole);
        m_label->setStyleSheet(QStringLiteral("QLabel { }"));
    }
    update();
}

void CategoryWidget::startRenaming(bool empty)
{
    m_label->hide();
    if (empty)
        m_edit->clear();
    m_edit->show();
    m_edit->setFocus();
}

bool CategoryWidget::isRenaming() const
{
    return m_edit->isVisibleTo(const_cast<CategoryWidget *>(this));
}

void CategoryWidget::mousePressEvent(QMouseEvent *event)
{
    emit categoryClicked(m_name, event->modifiers().testFlag(Qt::ControlModifier),
                         event->modifiers().testFlag(Qt::ShiftModifier));
}

void CategoryWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    if (m_builtIn || m_name == QLatin1String(userDefined))
        return;
    startRenaming(false);
}

void CategoryWidget::categoryEdited()
{
    if (!isRenaming())
        return;
    m_edit->hide();
    m_label->show();
    const QString text = m_edit->text();
    const QString old = m_label->text();
    m_edit->setText(old);
    if (text != old && !text.isEmpty())
        emit categoryRenamed(m_name, text);
}

void CategoryWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if ((mime->hasFormat(QLatin1String(widgetFormat)) || mime->hasFormat(QLatin1String(iconFormat))
         || mime->hasFormat(QLatin1String(lottieFormat)))
        && !m_builtIn) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void CategoryWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    int kind = -1;
    QString path;
    for (const char *format : {widgetFormat, iconFormat, lottieFormat}) {
        ++kind;
        if (mime->hasFormat(QLatin1String(format))) {
            path = QString::fromUtf8(mime->data(QLatin1String(format)));
            break;
        }
    }
    if (path.isEmpty())
        return;
    const QString source = QFileInfo(path).absoluteDir().dirName();
    if (source == m_name)
        return;
    static const char *const toBuiltIn[] = {
        QT_TRANSLATE_NOOP("CategoryWidget", "You cannot move components to any of the built-in categories!"),
        QT_TRANSLATE_NOOP("CategoryWidget", "You cannot move icons to any of the built-in categories!"),
        QT_TRANSLATE_NOOP("CategoryWidget", "You cannot move lottie animations to any of the built-in categories!")};
    static const char *const fromBuiltIn[] = {
        QT_TRANSLATE_NOOP("CategoryWidget", "You cannot move components from any of the built-in categories!"),
        QT_TRANSLATE_NOOP("CategoryWidget", "You cannot move icons from any of the built-in categories!"),
        QT_TRANSLATE_NOOP("CategoryWidget", "You cannot move lottie animations from any of the built-in categories!")};
    if (m_builtIn) {
        FhAsker::warning(tr("Warning"), tr(toBuiltIn[kind]));
        return;
    }
    if (path.contains(QLatin1String(builtInPrefix))) {
        FhAsker::warning(tr("Warning"), tr(fromBuiltIn[kind]));
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit widgetMoved(path, m_name);
}

void CategoryWidget::showContextMenu(QPoint pos)
{
    QMenu menu(this);
    menu.addAction(QCoreApplication::translate("System", "Show Category Folder in Explorer"), this,
                   &CategoryWidget::showFolder);
    menu.exec(mapToGlobal(pos));
}

void CategoryWidget::showFolder()
{
    QDir dir = SkinComponentLibrary::componentsDir();
    QString path = dir.absolutePath();
    if (m_builtIn)
        path += QLatin1Char('/') + skinBuiltInComponentsFolder();
    showInExplorer(path + QLatin1Char('/') + m_name);
}

// ---- the list ----------------------------------------------------------------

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
