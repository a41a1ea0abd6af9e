#pragma once
// FhHtmlEdit: the small visual editor of formatted texts: a tool bar with the
// paragraph style (standard, four heading levels, two list kinds), bold,
// italic and hyperlink, above a rich text edit. Its owner reads and writes
// the document as Markdown through textEdit().

#include <QTextCharFormat>
#include <QWidget>

class QAction;
class QComboBox;
class QTextEdit;
class QToolBar;

class FhHtmlEdit : public QWidget
{
    Q_OBJECT
public:
    enum Style { Standard, Heading1, Heading2, Heading3, Heading4, UnorderedList, OrderedList };

    explicit FhHtmlEdit(QWidget *parent, bool readOnly = false);

    QTextEdit *textEdit() const { return m_text; }
    QToolBar *toolBar() const { return m_toolBar; }
    QComboBox *styleBox() const { return m_style; }
    QAction *boldAction() const { return m_bold; }
    QAction *italicAction() const { return m_italic; }
    QAction *hyperlinkAction() const { return m_link; }

private slots:
    void textStyle(int styleIndex);
    void textBold();
    void textItalic();
    void hyperlink();
    void currentCharFormatChanged(QTextCharFormat format);
    void cursorPositionChanged();

private:
    // Into the selection, or the word under the cursor when nothing is
    // selected, and into the editor's current format.
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);

    QToolBar *m_toolBar = nullptr;
    QComboBox *m_style = nullptr;
    QAction *m_bold = nullptr;
    QAction *m_italic = nullptr;
    QAction *m_link = nullptr;
    QTextEdit *m_text = nullptr;
};
