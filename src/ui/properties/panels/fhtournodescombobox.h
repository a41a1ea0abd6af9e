#pragma once
// FhTourNodesCombobox: picks a tour node, shown by title under a heading and
// valued "{id}". Can carry extra labelled entries above the nodes and, when
// allowed, a free-entry row for a URL, an id or a placeholder. Accepts nodes
// dragged from the tour browser and tags from tag chips. The list is rebuilt
// lazily: owners mark it dirty when the tour changes.

#include "fhtournodesitemdelegate.h"
#include "hlvpanoramaproject.h"

#include <QComboBox>
#include <QStringList>
#include <QWeakPointer>

class QStandardItem;

class FhTourNodesCombobox : public QComboBox
{
    Q_OBJECT
public:
    FhTourNodesCombobox(HlvPanoramaProjectSPtr project, bool freeEntryAllowed, QWidget *parent = nullptr);

    void setCurrentValue(const QString &value);
    QString currentValue() const;
    bool isNodeSelected() const;
    void addExtraValue(const QString &label, const QString &value);
    void setFreeEntryHint(const QString &text);
    void setEmptyEditHint(const QString &text);

    bool freeEntryAllowed() const { return m_freeEntry; }
    QString storedText() const { return m_storedText; }
    bool isDirty() const { return m_dirty; }

    void showPopup() override;

public slots:
    void setComboboxDirty() { m_dirty = true; }

signals:
    void panoSelected(bool b);
    void editingFinished();

protected slots:
    void itemSelected(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuildList();
    // Editable with the free-entry row current: the field shows text.
    void makeFreeEntryEditable(const QString &text);

    QWeakPointer<HlvPanoramaProject> m_project;
    bool m_freeEntry = false;
    QString m_hint;
    QMap<QString, QString> m_extraValues;
    QStringList m_extraLabels;
    QString m_storedText;
    bool m_dirty = true;
    FhTourNodesItemDelegate *m_delegate = nullptr;
};
