#pragma once
// FhCustomPropEdit: the value editor of one custom property row; an edit
// leaves as a signal with the variable name.

#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhFocusDoubleSpinBox;
class FhMarkdownHtmlLineEdit;
class HlvPanoramaProject;
class QComboBox;
class QPushButton;

class FhCustomPropEdit : public QWidget
{
    Q_OBJECT
public:
    FhCustomPropEdit(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName, bool showCopy);

    QString varName() const { return m_varName; }
    QString description() const { return m_description; }
    int valueType() const { return m_valueType; }
    // The last value put into the row (the default until the panel gives one).
    QString currentValue() const { return m_currentValue; }
    // Shows the value without emitting anything; it becomes the current value.
    void setValue(const QString &value);
    // Shows the definition's default value, when the definition still exists.
    void showDefaultValue();
    void setCopyVisible(bool visible);
    bool hasCopyControl() const;

    FhMarkdownHtmlLineEdit *textEditor() const { return m_text; }
    FhFocusDoubleSpinBox *numberEditor() const { return m_number; }
    QComboBox *booleanEditor() const { return m_boolean; }
    QPushButton *copyButton() const { return m_copy; }

signals:
    void valueEdited(QString varName, QString newValue);
    void copyToTour(QString varName, QString value);

private slots:
    void slotValueEdited();
    void slotCopyToTour();

private:
    QString m_varName;
    QString m_description;
    int m_valueType = 0;
    QWeakPointer<HlvPanoramaProject> m_project;
    FhMarkdownHtmlLineEdit *m_text = nullptr;
    FhFocusDoubleSpinBox *m_number = nullptr;
    QComboBox *m_boolean = nullptr;
    QPushButton *m_copy = nullptr;
    QString m_currentValue;
    bool m_noFeedback = false;
};
