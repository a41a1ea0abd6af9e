#pragma once
// The tour node picker of the action editor.

#include <QComboBox>
#include <QWeakPointer>

class HlvPanoramaProject;

// Tour nodes as "{id}" values under their titles, after fixed extra
// entries; with free entry any typed text is the value.
class ActionNodesComboBox : public QComboBox
{
    Q_OBJECT
public:
    ActionNodesComboBox(QSharedPointer<HlvPanoramaProject> project, QWidget *parent = nullptr);

    void addExtraItem(const QString &label, const QString &value);
    // The prompt shown while nothing is chosen ("Enter ID").
    void setExtraValue(const QString &text);
    // The chosen entry's value, else the typed text.
    QString currentValue() const;
    // Chooses the entry with that value, else shows the text ("-" shows empty).
    void setCurrentValue(const QString &text);

private:
    void refill();

    QWeakPointer<HlvPanoramaProject> m_project;
    QList<QPair<QString, QString>> m_extra;
};
