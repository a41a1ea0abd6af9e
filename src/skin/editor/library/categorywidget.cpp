/*
 * Shows one category of the skin library as a row with an icon, a name label and a hidden line
 * edit that takes the label's place during a rename. The row changes nothing in the library
 * itself: clicks, new names and drops are passed on as signals, and a new name shows only once
 * setName is called. m_name holds the raw name used in signals and paths, while the label and the
 * edit hold the shown, possibly translated one.
 */
#include "categorywidget.h"

#include "fhasker.h"
#include "fhiconpixmap.h"
#include "fhsystem.h"
#include "fhwidgetresources.h"
#include "skincomponentlibrary.h"
#include "skinlibraryresources.h"
#include "widgetscategoriesview.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

using namespace SkinLibraryTexts;

namespace {

// For display only; the result must not end up in m_name, which is compared with userDefined and
// with folder names.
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
    // The stretch takes up the rest of the fixed 2000 pixel width, so the icon and the name stay
    // at the left.
    layout->addStretch();
    setFixedHeight(32);
    setFixedWidth(2000);
    setAcceptDrops(true);
    // Without this the background role chosen in setSelected would not be painted.
    setAutoFillBackground(true);
    // customContextMenuRequested is emitted under this policy only.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edit, &QLineEdit::editingFinished, this, &CategoryWidget::categoryEdited);
    connect(this, &QWidget::customContextMenuRequested, this, &CategoryWidget::showContextMenu);
    setSelected(false);
}

// Label and edit have to change together, since categoryEdited compares the two to tell whether
// the name was edited.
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

// The label keeps the old name while hidden, and categoryEdited falls back on it. With empty set,
// leaving the field blank therefore cancels the rename.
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
    // Asks about the edit relative to this row, so the answer stays right while the row itself or
    // a parent is hidden, where isVisible() would be false.
    return m_edit->isVisibleTo(const_cast<CategoryWidget *>(this));
}

void CategoryWidget::mousePressEvent(QMouseEvent *event)
{
    emit categoryClicked(m_name, event->modifiers().testFlag(Qt::ControlModifier),
                         event->modifiers().testFlag(Qt::ShiftModifier));
}

void CategoryWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    // The check is made here, not in startRenaming, so other callers have to make it themselves.
    if (m_builtIn || m_name == QLatin1String(userDefined))
        return;
    startRenaming(false);
}

void CategoryWidget::categoryEdited()
{
    // editingFinished comes on Return and again when the edit loses focus, which hiding it causes.
    // As the edit is hidden first, the second call ends here and the rename is emitted once.
    if (!isRenaming())
        return;
    m_edit->hide();
    m_label->show();
    const QString text = m_edit->text();
    const QString old = m_label->text();
    // The edit goes back to the old name before the signal, so a rename that is not carried out
    // leaves the row as it was. Changing "Icons" to "Buttons" emits "Buttons" while the label
    // still reads "Icons".
    m_edit->setText(old);
    if (text != old && !text.isEmpty())
        emit categoryRenamed(m_name, text);
}

void CategoryWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Only the format is checked at this point; the path is read on the drop.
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
    // Index of the format found, which also picks the message below, so the format list and both
    // message arrays must keep the same order: component 0, icon 1, lottie animation 2. With no
    // known format it ends at 2, but the path is then empty and the method returns.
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
    // The source category is the folder directly above the dropped path: "lib/Buttons/play" gives
    // "Buttons". A drop on its own category is ignored.
    const QString source = QFileInfo(path).absoluteDir().dirName();
    if (source == m_name)
        return;
    // The macro only marks the texts for translation; tr() looks them up when a warning is shown.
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
    // The action is set before accepting, so that the drag's source is told of a move.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit widgetMoved(path, m_name);
}

void CategoryWidget::showContextMenu(QPoint pos)
{
    QMenu menu(this);
    menu.addAction(QCoreApplication::translate("System", "Show Category Folder in Explorer"), this,
                   &CategoryWidget::showFolder);
    // The requested position is relative to the row, while exec() expects screen coordinates. It
    // blocks until the menu closes, so the menu can live on the stack.
    menu.exec(mapToGlobal(pos));
}

void CategoryWidget::showFolder()
{
    QDir dir = SkinComponentLibrary::componentsDir();
    QString path = dir.absolutePath();
    // Built-in categories lie one folder deeper than the user's own.
    if (m_builtIn)
        path += QLatin1Char('/') + skinBuiltInComponentsFolder();
    showInExplorer(path + QLatin1Char('/') + m_name);
}
