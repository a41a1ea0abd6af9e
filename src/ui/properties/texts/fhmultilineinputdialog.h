#pragma once
// FhMultiLineInputDialog: the larger editor of a formatted text. With tabs it
// offers the text as typed (optionally marked as Markdown) and a visual
// editor whose document is written back as Markdown; the plain-only form has
// just the text field.

#include "fhdialog.h"

#include <QSharedPointer>

class FhHtmlEdit;
class HlvPanoramaProject;
class QCheckBox;
class QHBoxLayout;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;
class QToolButton;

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
    // Puts first in the button row the button whose menu inserts the
    // standard placeholders at the cursor.
    void addPlaceholderButton(const QSharedPointer<HlvPanoramaProject> &project);

    QPlainTextEdit *plainEdit() const { return m_plain; }
    QTextEdit *visualEdit() const { return m_visual; }
    FhHtmlEdit *htmlEdit() const { return m_htmlEdit; }
    QToolButton *placeholderButton() const { return m_placeholderButton; }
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
    FhHtmlEdit *m_htmlEdit = nullptr;
    QTextEdit *m_visual = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QToolButton *m_placeholderButton = nullptr;
    QPlainTextEdit *m_plain = nullptr;
};
