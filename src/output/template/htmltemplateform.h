#pragma once
// HtmlTemplateForm: the object behind the global "form" of a template's form
// script. Each call declares one row of a two-column form (a label and a
// value field, or a full-width line or text) and the output formats the
// template offers. The form keeps the rows and the current value of every
// field without any widget, so it works in console mode and in tests; a
// window builds its widgets from rows() and writes edits back through
// setValue(). Values come out by field kind and go back in as stored text.

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWeakPointer>

class FhProject;

struct HtmlTemplateFormRow
{
    enum Kind { LineEdit, CheckBox, SpinBox, ComboBox, ColorButton, FileNameInput, Line, Text };

    Kind kind = Text;
    QString id;    // empty for lines and texts
    QString label; // row label without the colon; the text itself for a text row
    QVariant value;
    int maxLength = 0;                        // line edit: 0 means the field's own limit
    int minimum = 0;                          // spin box range
    int maximum = 100;
    QList<QPair<QString, QString>> items;     // combo box: key and shown text, in key order
    QString caption;                          // file-name input: the open dialog's caption
    QString filter;                           // file-name input: the dialog's name filter
};

class HtmlTemplateForm : public QObject
{
    Q_OBJECT
public:
    // A line edit's own limit when the template sets none.
    static constexpr int LineEditLimit = 32767;

    HtmlTemplateForm();
    ~HtmlTemplateForm() override;

    void setProject(QSharedPointer<FhProject> project);

    Q_INVOKABLE void addLineEdit(QString id, QString label, int len = 0, QString def = QString());
    Q_INVOKABLE void addCheckBox(QString id, QString label, bool def = false);
    Q_INVOKABLE void addSpinBox(QString id, QString label, int def = 0, int minRange = 0, int maxRange = 100);
    Q_INVOKABLE void addComboBox(QString id, QString label, QVariantMap items, QString def = QString());
    Q_INVOKABLE void addColorButton(QString id, QString label, QString def = QString());
    Q_INVOKABLE void addFileNameInput(QString id, QString label, QString text, QString filter,
                                      QString def = QString());
    Q_INVOKABLE void addLine();
    Q_INVOKABLE void addText(QString label);
    Q_INVOKABLE void addOutputFormat(QString text, QString ext);

    // One entry per field id: text, bool, int, combo key or QColor.
    QVariantMap values() const;
    // Stored values (usually texts) back into the fields; unknown ids are ignored.
    void setValues(const QVariantMap &values);
    // One field's value as a window edited it, converted like setValues.
    void setValue(const QString &id, const QVariant &value);

    // Where the open dialog of the file-name input id starts: its text
    // expanded by the project, else the project's folder, else the user's
    // documents folder. Empty when there is no such input or no project.
    QString fileInputStartPath(const QString &id) const;
    // The file picked in that dialog, stored as the project names it
    // (relative where it can be, native separators). False when the input or
    // the project is gone; an empty path (cancelled) changes nothing.
    bool setChosenFile(const QString &id, const QString &path);

    // Rows in declaration order; the index is the grid row.
    const QList<HtmlTemplateFormRow> &rows() const { return m_rows; }
    // The row that carries the id's value: the last one declared with it, or -1.
    int rowOfId(const QString &id) const { return m_widgets.value(id, -1); }
    QList<QPair<QString, QString>> outputFormats() const { return m_outputFormats; }

    // Label links of a form open in the system browser. Only web addresses
    // are opened: the labels come from templates that users download, and a
    // file or custom-scheme link would start a program. Not a slot, so the
    // form script itself cannot call it.
    bool linkActivated(const QString &link);

private:
    void addRow(const HtmlTemplateFormRow &row);
    static QVariant converted(const HtmlTemplateFormRow &row, const QVariant &value, bool &changed);

    QList<HtmlTemplateFormRow> m_rows;
    QMap<QString, int> m_widgets; // id -> row of the field that carries it
    QWeakPointer<FhProject> m_project;
    QList<QPair<QString, QString>> m_outputFormats;
};
