#pragma once
// FhMultiLineInputDialog: the larger editor of a formatted text. With tabs it
// offers the text as typed (optionally marked as Markdown) and a visual
// editor whose document is written back as Markdown; the plain-only form has
// just the text field.

#include "fhdialog.h"

class QCheckBox;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;

class FhMultiLineInputDialog : public FhDialog
{
    Q_OBJECT
public:
    FhMultiLineInputDialog(QWidget *parent, const QString &windowTitle, const QString &labelText,
                           const QString &value, bool readOnly, bool plainOnly);

    // Runs the dialog; the text is the composed value, to be used only when
    // accepted.
    QString getText(bool *accepted);
    // The value as the dialog's current state composes it.
    QString composedValue() const;

    QPlainTextEdit *plainEdit() const { return m_plain; }
    QTextEdit *visualEdit() const { return m_visual; }
    QTabWidget *tabs() const { return m_tabs; }
    QCheckBox *markdownCheck() const { return m_markdown; }

    static const QString &visualMarker();
    static const QString &markdownMarker();
    // The text after the marker: everything up to and including the first "-->" goes.
    static QString stripMarker(const QString &value);

public slots:
    void insertPlaceholder(QString placeholder);

private slots:
    void tabChanged(int index);

private:
    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_markdown = nullptr;
    QTextEdit *m_visual = nullptr;
    QPlainTextEdit *m_plain = nullptr;
};
