#pragma once
// FhMarkdownHtmlLineEdit: a property row's input for a text that may be plain
// or Markdown. Plain text is typed in the field; a marked value (beginning
// with "<!-- /") shows as a rendered preview instead and is changed through
// the editor dialog, opened by the edit button or a double click.

#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhClickLabel;
class HlvPanoramaProject;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

class FhMarkdownHtmlLineEdit : public QWidget
{
    Q_OBJECT
public:
    FhMarkdownHtmlLineEdit(const QString &title, bool showCopyButton, const QString &copyToolTip, bool multiLine,
                           QWidget *parent);
    ~FhMarkdownHtmlLineEdit() override;

    void setValue(const QString &value);
    QString value() const { return m_value; }
    // Keeps the project weakly and offers placeholders in the editor dialog.
    void setProject(const QSharedPointer<HlvPanoramaProject> &project)
    {
        m_project = project;
        m_placeholders = true;
    }
    void setCopyButtonVisible(bool visible);

    // The field the user types in (for tool tips and tests): a QLineEdit, or
    // a QPlainTextEdit in the multi-line form.
    QWidget *editField() const;
    QLineEdit *lineEdit() const { return m_line; }
    FhClickLabel *preview() const { return m_preview; }
    QScrollArea *previewArea() const { return m_previewArea; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    bool isMarked() const { return m_value.startsWith(QLatin1String("<!-- /")); }

signals:
    void copyProperty();
    void editingFinished();
    void textChanged();

private slots:
    void slotValueEditor();
    void slotEmitCopyProperty();
    void slotEmitEditingFinished();
    void slotEmitTextChanged();
    void slotExpandTextEdit();

private:
    QString m_title;
    bool m_multiLine = false;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QScrollArea *m_previewArea = nullptr;
    FhClickLabel *m_preview = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_expandButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QString m_value;
    QWeakPointer<HlvPanoramaProject> m_project;
    bool m_noFeedback = false;
    bool m_placeholders = false;
};
