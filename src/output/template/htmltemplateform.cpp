/*
 * Builds a form's rows from the script's calls and keeps one typed value in each field. The add
 * methods for rows fill in a row and pass it to addRow, which also records its position under its
 * id. Reading and writing by id then go through that index, and every later edit passes through
 * converted, so a stored value keeps the type and limits its field was declared with. The project
 * must be set before the form script runs, because file-name inputs are skipped without one.
 */
#include "htmltemplateform.h"
#include "fhproject.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace {
// A value already holding a colour is passed on as it is; anything else is read as text, such as
// "#ff0000". Text that names no colour gives an invalid QColor, which the callers store like any
// other.
QColor colorOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    return QColor(value.toString());
}

// Zero or a negative length selects LineEditLimit, so 0 cuts at 32767 UTF-16 units and 10 cuts at
// 10.
QString limited(const QString &text, int maxLength)
{
    const int limit = maxLength > 0 ? maxLength : HtmlTemplateForm::LineEditLimit;
    return text.left(limit);
}

// The part every field row shares: its kind, id and label.
HtmlTemplateFormRow fieldRow(HtmlTemplateFormRow::Kind kind, const QString &id, const QString &label)
{
    HtmlTemplateFormRow row;
    row.kind = kind;
    row.id = id;
    row.label = label;
    return row;
}
} // namespace

HtmlTemplateForm::HtmlTemplateForm() = default;

HtmlTemplateForm::~HtmlTemplateForm() = default;

void HtmlTemplateForm::setProject(QSharedPointer<FhProject> project)
{
    m_project = project;
}

void HtmlTemplateForm::addRow(const HtmlTemplateFormRow &row)
{
    // The append must come first, since the index recorded below is the new size minus one: the
    // third row is recorded as 2. Rows are never removed or reordered here, so recorded indexes
    // stay valid.
    m_rows.append(row);
    // A later field with the same id takes the value over; the earlier one
    // stays on the form but no longer gives or takes a value.
    if (!row.id.isNull())
        m_widgets.insert(row.id, int(m_rows.size()) - 1);
}

void HtmlTemplateForm::addLineEdit(QString id, QString label, int len, QString def)
{
    HtmlTemplateFormRow row = fieldRow(HtmlTemplateFormRow::LineEdit, id, label);
    // A negative length is stored as 0, so the default here and later edits in converted meet the
    // same limit.
    row.maxLength = len > 0 ? len : 0;
    row.value = limited(def, row.maxLength);
    addRow(row);
}

void HtmlTemplateForm::addCheckBox(QString id, QString label, bool def)
{
    HtmlTemplateFormRow row = fieldRow(HtmlTemplateFormRow::CheckBox, id, label);
    row.value = def;
    addRow(row);
}

void HtmlTemplateForm::addSpinBox(QString id, QString label, int def, int minRange, int maxRange)
{
    HtmlTemplateFormRow row = fieldRow(HtmlTemplateFormRow::SpinBox, id, label);
    row.minimum = minRange;
    // A maximum below the minimum leaves the minimum as the only value.
    row.maximum = qMax(minRange, maxRange);
    // qBound needs a maximum no lower than the minimum. A range of 10 to 5 has become 10 to 10
    // here, so a default of 7 ends as 10.
    row.value = qBound(row.minimum, def, row.maximum);
    addRow(row);
}

void HtmlTemplateForm::addComboBox(QString id, QString label, QVariantMap items, QString def)
{
    HtmlTemplateFormRow row = fieldRow(HtmlTemplateFormRow::ComboBox, id, label);
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        row.items.append({it.key(), it.value().toString()});
    // The first key is the fallback: with keys a and b, a default of b selects b, while x leaves a
    // selected.
    row.value = row.items.isEmpty() ? QString() : row.items.first().first;
    for (const auto &item : std::as_const(row.items)) {
        if (item.first == def)
            row.value = item.first;
    }
    addRow(row);
}

void HtmlTemplateForm::addColorButton(QString id, QString label, QString def)
{
    HtmlTemplateFormRow row = fieldRow(HtmlTemplateFormRow::ColorButton, id, label);
    row.value = QColor(def);
    addRow(row);
}

void HtmlTemplateForm::addFileNameInput(QString id, QString label, QString text, QString filter, QString def)
{
    // Without a live project no row is added, so the id is also absent from values().
    if (!m_project.toStrongRef())
        return;
    HtmlTemplateFormRow row = fieldRow(HtmlTemplateFormRow::FileNameInput, id, label);
    row.caption = text;
    row.filter = filter.isEmpty() ? QCoreApplication::translate("HtmlTemplateForm", "Any File (*.*)") : filter;
    row.value = limited(def, 0);
    addRow(row);
}

void HtmlTemplateForm::addLine()
{
    HtmlTemplateFormRow row;
    row.kind = HtmlTemplateFormRow::Line;
    addRow(row);
}

void HtmlTemplateForm::addText(QString label)
{
    HtmlTemplateFormRow row;
    row.kind = HtmlTemplateFormRow::Text;
    row.label = label;
    addRow(row);
}

void HtmlTemplateForm::addOutputFormat(QString text, QString ext)
{
    m_outputFormats.append({text, ext});
}

QVariantMap HtmlTemplateForm::values() const
{
    QVariantMap out;
    // Walking the index instead of the rows leaves out lines and texts and gives one entry for an
    // id declared twice.
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        out.insert(it.key(), m_rows.at(it.value()).value);
    return out;
}

// The result counts only when changed comes back true; otherwise it is just the row's present
// value.
QVariant HtmlTemplateForm::converted(const HtmlTemplateFormRow &row, const QVariant &value, bool &changed)
{
    changed = true;
    switch (row.kind) {
    case HtmlTemplateFormRow::CheckBox:
        // QVariant's rule: "false", "0" and the empty text are false.
        return value.toBool();
    case HtmlTemplateFormRow::SpinBox:
        // Text that is no number reads as 0 before clamping: in a range of 5 to 10, "abc" gives 5
        // and "20" gives 10.
        return qBound(row.minimum, value.toInt(), row.maximum);
    case HtmlTemplateFormRow::ComboBox: {
        const QString key = value.toString();
        for (const auto &item : row.items) {
            if (item.first == key)
                return key;
        }
        // An unknown key keeps the current selection, so a stored key the template no longer
        // offers cannot replace it.
        changed = false;
        return row.value;
    }
    case HtmlTemplateFormRow::ColorButton:
        return colorOf(value);
    case HtmlTemplateFormRow::LineEdit:
    case HtmlTemplateFormRow::FileNameInput:
        return limited(value.toString(), row.maxLength);
    case HtmlTemplateFormRow::Line:
    case HtmlTemplateFormRow::Text:
        break;
    }
    changed = false;
    return row.value;
}

void HtmlTemplateForm::setValues(const QVariantMap &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setValue(it.key(), it.value());
}

void HtmlTemplateForm::setValue(const QString &id, const QVariant &value)
{
    const int index = m_widgets.value(id, -1);
    if (index < 0)
        return;
    HtmlTemplateFormRow &row = m_rows[index];
    bool changed = false;
    const QVariant next = converted(row, value, changed);
    if (changed)
        row.value = next;
}

QString HtmlTemplateForm::fileInputStartPath(const QString &id) const
{
    const QSharedPointer<FhProject> project = m_project.toStrongRef();
    const int index = m_widgets.value(id, -1);
    // The kind is checked because a later field of another kind may have taken over the id.
    if (!project || index < 0 || m_rows.at(index).kind != HtmlTemplateFormRow::FileNameInput)
        return QString();
    // setChosenFile stores native separators, so they are turned back before the project expands
    // the name.
    const QString text = QDir::fromNativeSeparators(m_rows.at(index).value.toString());
    QString start = project->expandFilename(text, true);
    if (start.isEmpty())
        start = project->basePath(true);
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return start;
}

bool HtmlTemplateForm::setChosenFile(const QString &id, const QString &path)
{
    const QSharedPointer<FhProject> project = m_project.toStrongRef();
    const int index = m_widgets.value(id, -1);
    if (!project || index < 0 || m_rows.at(index).kind != HtmlTemplateFormRow::FileNameInput)
        return false;
    if (!path.isEmpty())
        setValue(id, QDir::toNativeSeparators(project->relativeFilename(path)));
    return true;
}

bool HtmlTemplateForm::linkActivated(const QString &link)
{
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    // A relative link such as "page.html" has an empty scheme and is refused too.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}
