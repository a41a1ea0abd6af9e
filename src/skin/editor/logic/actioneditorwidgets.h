#pragma once
// Small widgets of the action editor: the expert fields, whose value-editor
// buttons follow their visibility; the tour node picker; and the multi-line
// value editor with the placeholder button.

#include "skinmodel2.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QWeakPointer>

class HlvPanoramaProject;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class ExpertModeLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void wasSetVisible();
    void wasSetInvisible();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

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

// "Enter Value": one text, plain or with markup, with placeholders.
class ActionValueDialog : public QDialog
{
    Q_OBJECT
public:
    ActionValueDialog(QWidget *parent, const QString &title, const QString &label, const QString &text, bool plainOnly);

    void addPlaceholderButton(QSharedPointer<SkinModel2> model);
    QString text() const;
    QPlainTextEdit *editor() const { return m_edit; }
    bool isPlainOnly() const { return m_plainOnly; }

public slots:
    void insertPlaceholder(const QString &text);

private:
    QPlainTextEdit *m_edit;
    QPushButton *m_placeholders = nullptr;
    bool m_plainOnly;
};
