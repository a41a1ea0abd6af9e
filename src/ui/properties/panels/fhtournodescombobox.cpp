#include "fhtournodescombobox.h"

#include "fhpanoramanode.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardItemModel>

namespace {

const QString kNodeFormat = QStringLiteral("halvora/node");
const QString kTagFormat = QStringLiteral("halvora/tag");
const QString kTextFormat = QStringLiteral("text/plain");

} // namespace

FhTourNodesCombobox::FhTourNodesCombobox(HlvPanoramaProjectSPtr project, bool freeEntryAllowed, QWidget *parent)
    : QComboBox(parent), m_project(project), m_freeEntry(freeEntryAllowed), m_hint(tr("Enter URL"))
{
    setMaximumWidth(250);
    setEditable(m_freeEntry);
    setAcceptDrops(true);
    if (lineEdit())
        lineEdit()->setAcceptDrops(false);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    m_delegate = new FhTourNodesItemDelegate(this);
    setItemDelegate(m_delegate);
    setEditText(QString());
    connect(this, &QComboBox::activated, this, &FhTourNodesCombobox::itemSelected);
    rebuildList();
}

void FhTourNodesCombobox::rebuildList()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    m_dirty = false;
    const QSignalBlocker blocker(this);
    clear();
    if (m_freeEntry) {
        addItem(QString());
        setItemData(count() - 1, m_hint, Qt::AccessibleTextRole);
        setItemData(count() - 1, QStringLiteral("emptyedit"), Qt::AccessibleDescriptionRole);
        if (m_extraLabels.isEmpty())
            insertSeparator(count());
    }
    if (!m_extraLabels.isEmpty()) {
        for (const QString &label : std::as_const(m_extraLabels)) {
            addItem(label, m_extraValues.value(label));
            setItemData(count() - 1, QStringLiteral("customentry"), Qt::AccessibleDescriptionRole);
        }
        insertSeparator(count());
    }
    addItem(tr("Tour Panoramas"));
    const int heading = count() - 1;
    setItemData(heading, QStringLiteral("parent"), Qt::AccessibleDescriptionRole);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setItemData(heading, bold, Qt::FontRole);
    if (auto *m = qobject_cast<QStandardItemModel *>(model()))
        if (QStandardItem *item = m->item(heading))
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        addItem(node->nodeTitle(50) + FhTourNodesItemDelegate::nodeIndent(),
                QStringLiteral("{%1}").arg(node->nodeId()));
        setItemData(count() - 1, QStringLiteral("child"), Qt::AccessibleDescriptionRole);
    }
}

void FhTourNodesCombobox::makeFreeEntryEditable(const QString &text)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    if (lineEdit()) {
        lineEdit()->setAcceptDrops(false);
        lineEdit()->setText(text);
    }
}

void FhTourNodesCombobox::setCurrentValue(const QString &value)
{
    if (m_dirty)
        rebuildList();
    const bool wasNode = isNodeSelected();
    const int row = findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    bool found = false;
    if (row >= 0) {
        setCurrentIndex(row);
        setEditable(false);
        found = true;
    } else if (m_freeEntry) {
        setCurrentIndex(0);
        makeFreeEntryEditable(value);
        m_storedText = value == QLatin1String("-") ? QString() : value;
    }
    if (isNodeSelected() != wasNode)
        emit panoSelected(found);
}

QString FhTourNodesCombobox::currentValue() const
{
    const int index = currentIndex();
    if (!m_freeEntry && m_extraLabels.isEmpty() && index == 0)
        return QString();
    if (index != 0 || !m_freeEntry)
        return itemData(index).toString();
    return isEditable() && lineEdit() ? lineEdit()->text() : QString();
}

bool FhTourNodesCombobox::isNodeSelected() const
{
    const int extras = int(m_extraLabels.size());
    return m_freeEntry ? currentIndex() > extras : currentIndex() >= extras;
}

void FhTourNodesCombobox::addExtraValue(const QString &label, const QString &value)
{
    if (m_extraValues.contains(label))
        return;
    m_extraValues.insert(label, value);
    m_extraLabels.append(label);
    rebuildList();
}

void FhTourNodesCombobox::setFreeEntryHint(const QString &text)
{
    m_hint = text;
    rebuildList();
}

void FhTourNodesCombobox::setEmptyEditHint(const QString &text)
{
    if (m_freeEntry && count() > 0)
        setItemData(0, text, Qt::AccessibleTextRole);
}

void FhTourNodesCombobox::showPopup()
{
    if (m_dirty)
        rebuildList();
    QComboBox::showPopup();
}

void FhTourNodesCombobox::itemSelected(int index)
{
    const int extras = int(m_extraLabels.size());
    bool node;
    if (m_freeEntry) {
        if (index == 0)
            makeFreeEntryEditable(m_storedText);
        else
            setEditable(false);
        node = index > extras;
    } else {
        node = index >= extras;
    }
    emit panoSelected(node);
    emit editingFinished();
}

void FhTourNodesCombobox::focusOutEvent(QFocusEvent *event)
{
    if (isEditable() && lineEdit()) {
        const QString before = m_storedText;
        m_storedText = lineEdit()->text();
        if (m_storedText != before)
            emit editingFinished();
    }
    QComboBox::focusOutEvent(event);
}

void FhTourNodesCombobox::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(kTextFormat) || mime->hasFormat(kNodeFormat) || mime->hasFormat(kTagFormat)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void FhTourNodesCombobox::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void FhTourNodesCombobox::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(kTextFormat)) {
        setCurrentValue(mime->text());
        emit panoSelected(false);
    } else if (mime->hasFormat(kTagFormat)) {
        setCurrentValue(QString::fromUtf8(mime->data(kTagFormat)));
        emit panoSelected(false);
    } else if (mime->hasFormat(kNodeFormat)) {
        setCurrentValue(QString::fromUtf8(mime->data(kNodeFormat)));
        emit panoSelected(true);
    } else {
        return;
    }
    emit editingFinished();
    event->acceptProposedAction();
}
