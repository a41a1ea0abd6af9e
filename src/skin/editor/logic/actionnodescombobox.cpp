/*
 * Rebuilds the node list from the extra entries and the project's nodes while carrying the chosen
 * value across. currentValue() and setCurrentValue() are the two halves of that round trip, and
 * both accept text that matches no entry.
 */
#include "actionnodescombobox.h"

#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

ActionNodesComboBox::ActionNodesComboBox(QSharedPointer<HlvPanoramaProject> project, QWidget *parent)
    : QComboBox(parent)
    , m_project(project)
{
    // Must precede refill(), since the line edit and setEditText() need an editable box.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    refill();
}

void ActionNodesComboBox::addExtraItem(const QString &label, const QString &value)
{
    // A repeated label is ignored and the first value stays.
    for (const auto &e : std::as_const(m_extra))
        if (e.first == label)
            return;
    m_extra.append({label, value});
    refill();
}

void ActionNodesComboBox::setExtraValue(const QString &text)
{
    lineEdit()->setPlaceholderText(text);
    refill();
}

void ActionNodesComboBox::refill()
{
    // Read before clear() wipes it. If the chosen node has gone, its "{id}" reappears as plain
    // text.
    const QString value = currentValue();
    const QSignalBlocker blocker(this);
    clear();
    for (const auto &e : std::as_const(m_extra))
        addItem(e.first, e.second);
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef())
        for (const FhPanoramaNodeSPtr &node : project->allNodes())
            addItem(node->nodeTitle(), QStringLiteral("{%1}").arg(node->nodeId()));
    setCurrentValue(value);
}

QString ActionNodesComboBox::currentValue() const
{
    const int i = currentIndex();
    // Typing can leave the index on the old entry: "Lobby" edited to "Lobby 2" must yield the
    // typed text, not Lobby's id.
    if (i >= 0 && itemText(i) == currentText())
        return itemData(i).toString();
    return currentText();
}

void ActionNodesComboBox::setCurrentValue(const QString &text)
{
    const int i = findData(text);
    if (i >= 0) {
        setCurrentIndex(i);
        return;
    }
    // Clearing the index also empties the line edit, so the text is set afterwards.
    setCurrentIndex(-1);
    setEditText(text == QLatin1String("-") ? QString() : text);
}
