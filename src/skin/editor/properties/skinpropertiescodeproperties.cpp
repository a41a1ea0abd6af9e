/*
 * Builds input fields from the JSON declaration in a code element's script and stores their values
 * in the element. slotParseCodeProperties() starts the cycle: it rebuilds the grid, puts the
 * active element's stored values into the fields and has syncCodeProperties() adapt the stored
 * maps to the declaration. Later edits go through slotCodePropModified(), which gathers the fields
 * anew. The field, type and default maps share the property id as their key and are renewed
 * together at each parse, while codePropIds keeps the declared order.
 */
#include "skinpropertiescodeproperties.h"

#include "skinproperties.h"

#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skinelementcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The type names a declaration may use; entries with another one are skipped. A new type also
// needs a branch in the parser, in slotSetCodePropFields() and in slotCodePropModified().
const QStringList &propertyTypes()
{
    static const QStringList types{QStringLiteral("checkbox"),      QStringLiteral("text"),
                                   QStringLiteral("spinbox"),       QStringLiteral("doublespinbox"),
                                   QStringLiteral("color"),         QStringLiteral("combobox")};
    return types;
}

// Stored values come back from the skin file as text, so values are
// compared by their text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // The number 5 thus equals the stored text "5", and true equals "true". An invalid value
    // equals an empty text.
    return a.toString() == b.toString();
}

bool sameMap(const QVariantMap &a, const QVariantMap &b)
{
    // A QVariantMap returns its keys sorted, so equal lists mean the same set of ids, and each
    // lookup below finds its entry.
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!sameValue(it.value(), b.value(it.key())))
            return false;
    }
    return true;
}

// Empties a layout with the rows nested in it. The items are deleted at once, the widgets only
// when control is back in the event loop.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // A field may be the one whose signal led here.
            w->hide();
            // Without a parent the old widget is no longer a child of the content widget, so the
            // loop that shows the new fields at the end of a parse does not bring it back.
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace

// Adds no widgets: the grid stays empty until the first parse, and the code section takes a count
// of zero as the sign that this parse is still due.
SkinPropertiesCodeProperties::SkinPropertiesCodeProperties(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
}

// Puts the stored values of the first element into the existing fields. The list must not be
// empty.
void SkinPropertiesCodeProperties::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    // The fields are rebuilt with the script, which the code section shows.
    if (const auto *first = dynamic_cast<const SkinElementCode *>(elements.first().data()))
        slotSetCodePropFields(first->codeProps);
}

// Replaces the fields with those the given script declares, or with a message if it declares none
// that can be used. Both this section and the code section depend on it: the latter calls it
// whenever its shown script changes.
void SkinPropertiesCodeProperties::slotParseCodeProperties(QString code)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    QWidget *c = m_content;
    auto *g = static_cast<QGridLayout *>(c->layout());
    clearLayout(g);
    // The maps point to the fields just removed, which are soon deleted, so they must not outlive
    // the clearing. The same holds for the message label and the icon.
    codePropFields.clear();
    codePropTypes.clear();
    codePropDefaults.clear();
    codePropIds.clear();
    codePropsMessage = nullptr;
    codePropsInfo = nullptr;

    QString message = tr("This code element does not have any custom properties.");
    // A temporary element finds the declaration in the given text, which may differ from the
    // script stored in the selected element.
    SkinElementCode probe(model);
    probe.code = code;
    const QString json = probe.propertiesJson();
    QJsonArray entries;
    if (!json.isEmpty()) {
        const QByteArray bytes = json.toUtf8();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            // The parser counts bytes; the quote counts characters.
            const qsizetype at = QString::fromUtf8(bytes.left(error.offset)).size();
            // If a two-byte letter precedes the error, byte offset 6 becomes character 5, and the
            // ten characters quoted start at the right place.
            message = QStringLiteral("The fhproperties JSON object could not be parsed: %1 (Error at: '%2')")
                          .arg(error.errorString(), json.mid(at, 10).simplified());
        } else {
            // If "fhproperties" is absent or is not an array, the result is empty and the first
            // message stays.
            entries = doc.object().value(QStringLiteral("fhproperties")).toArray();
        }
    }

    int row = 0;
    for (const QJsonValue &value : std::as_const(entries)) {
        const QJsonObject entry = value.toObject();
        // An entry needs all four keys. A value that is not an object turns into an empty one and
        // is skipped here too.
        if (!entry.contains(QStringLiteral("id")) || !entry.contains(QStringLiteral("type"))
            || !entry.contains(QStringLiteral("label")) || !entry.contains(QStringLiteral("default")))
            continue;
        const QString id = entry.value(QStringLiteral("id")).toString();
        const QString type = entry.value(QStringLiteral("type")).toString();
        const QString label = entry.value(QStringLiteral("label")).toString();
        const QJsonValue def = entry.value(QStringLiteral("default"));
        if (!propertyTypes().contains(type))
            continue;
        g->addWidget(new QLabel(label + QLatin1Char(':'), c), row, 0);
        QWidget *field = nullptr;
        QVariant typedDefault;
        // Puts the field in a row with a stretch, so it keeps its own width instead of filling the
        // column.
        auto leftAligned = [g, row](QWidget *w) {
            auto *h = new QHBoxLayout;
            h->addWidget(w);
            h->addStretch();
            g->addLayout(h, row, 1);
        };
        if (type == QLatin1String("checkbox")) {
            auto *box = new QCheckBox(c);
            typedDefault = def.toBool(false);
            // In these branches the default is set before the signal is connected; otherwise
            // building the fields would already count as an edit by the user.
            box->setChecked(typedDefault.toBool());
            g->addWidget(box, row, 1);
            connect(box, &QCheckBox::stateChanged, this, &SkinPropertiesCodeProperties::slotCodePropModified);
            field = box;
        } else if (type == QLatin1String("text")) {
            auto *edit = new QLineEdit(c);
            typedDefault = def.toString();
            edit->setText(typedDefault.toString());
            g->addWidget(edit, row, 1);
            connect(edit, &QLineEdit::editingFinished, this, &SkinPropertiesCodeProperties::slotCodePropModified);
            field = edit;
        } else if (type == QLatin1String("spinbox")) {
            auto *spin = new QSpinBox(c);
            // A default that is not a whole JSON number, such as 2.5 or the text "3", becomes 0.
            typedDefault = def.toInt(0);
            spin->setValue(typedDefault.toInt());
            leftAligned(spin);
            connect(spin, &QSpinBox::valueChanged, this, &SkinPropertiesCodeProperties::slotCodePropModified);
            field = spin;
        } else if (type == QLatin1String("doublespinbox")) {
            auto *spin = new QDoubleSpinBox(c);
            spin->setDecimals(4);
            typedDefault = def.toDouble(0);
            spin->setValue(typedDefault.toDouble());
            leftAligned(spin);
            connect(spin, &QDoubleSpinBox::valueChanged, this, &SkinPropertiesCodeProperties::slotCodePropModified);
            field = spin;
        } else if (type == QLatin1String("color")) {
            // Made without a parent; adding it to the grid makes the content widget its parent.
            auto *button = new FhColorButton;
            // The colour is stored as "#rrggbb", which has no room for an alpha value.
            button->setAlphaEnabled(false);
            typedDefault = def.toString();
            button->setColor(QColor(typedDefault.toString()));
            g->addWidget(button, row, 1);
            connect(button, &FhColorButton::signalColorChanged, this,
                    &SkinPropertiesCodeProperties::slotCodePropModified);
            // What is left after the type check above is a combobox, and it can be built only from
            // an array of values.
            field = button;
        } else if (entry.value(QStringLiteral("values")).isArray()) {
            auto *combo = new QComboBox(c);
            for (const QJsonValue &item : entry.value(QStringLiteral("values")).toArray()) {
                const QJsonObject o = item.toObject();
                if (!o.contains(QStringLiteral("label")) || !o.contains(QStringLiteral("value")))
                    continue;
                // The label is what the user sees; the value travels as item data and is what gets
                // stored.
                combo->addItem(o.value(QStringLiteral("label")).toString(),
                               o.value(QStringLiteral("value")).toString());
            }
            typedDefault = def.toString();
            leftAligned(combo);
            connect(combo, &QComboBox::currentIndexChanged, this, &SkinPropertiesCodeProperties::slotCodePropModified);
            field = combo;
        }
        // A combobox without a values array has a label but no field. It gets no default either,
        // yet its type and id are recorded and its row counts.
        if (field) {
            codePropFields.insert(id, field);
            codePropDefaults.insert(id, typedDefault);
        }
        codePropTypes.insert(id, type);
        codePropIds << id;
        ++row;
    }

    // No entry was accepted, so the grid holds just the message, which is either the notice of no
    // properties or the parse error.
    if (row == 0) {
        codePropsMessage = new QLabel(message, c);
        g->addWidget(codePropsMessage, 0, 0);
        codePropsInfo = new FhInfoIcon(
            tr("Visit the documentation to learn how to add custom properties to a code element."),
            QStringLiteral("create-skin"), QStringLiteral("elements/code/#code-element-custom-properties"), c);
        g->addWidget(codePropsInfo, 0, 1);
    }

    // Made while the panel may be on screen, so they are shown at once.
    for (QWidget *w : c->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->show();

    // The fields take over the stored values first. syncCodeProperties() then works on the
    // element's maps, not on the fields, and may send a change.
    if (auto *active = dynamic_cast<SkinElementCode *>(model->activeElement().data())) {
        slotSetCodePropFields(active->codeProps);
        syncCodeProperties(active);
    }
}

// Properties without a field are passed over, and fields without a stored value keep what they
// show.
void SkinPropertiesCodeProperties::slotSetCodePropFields(QVariantMap props)
{
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        QWidget *field = codePropFields.value(it.key());
        const QString type = codePropTypes.value(it.key());
        if (!field || type.isEmpty())
            continue;
        // Setting a value would otherwise reach slotCodePropModified() and send a half-filled set
        // of fields back to the element.
        const QSignalBlocker block(field);
        const QVariant &v = it.value();
        if (type == QLatin1String("checkbox"))
            static_cast<QCheckBox *>(field)->setChecked(v.toBool());
        else if (type == QLatin1String("text"))
            static_cast<QLineEdit *>(field)->setText(v.toString());
        else if (type == QLatin1String("spinbox"))
            static_cast<QSpinBox *>(field)->setValue(v.toInt());
        else if (type == QLatin1String("doublespinbox"))
            static_cast<QDoubleSpinBox *>(field)->setValue(v.toDouble());
        else if (type == QLatin1String("color"))
            static_cast<FhColorButton *>(field)->setColor(QColor::fromRgb(QColor(v.toString()).rgb()));
        else if (type == QLatin1String("combobox")) {
            auto *combo = static_cast<QComboBox *>(field);
            // findData() gives -1 for a value that is not offered, which leaves the combobox
            // without a selection.
            combo->setCurrentIndex(combo->findData(v.toString(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }
}

// Brings the stored properties in line with the declaration: ids no longer declared are dropped,
// new ones start with their default, and untouched values follow a changed default. It relies on
// the maps of the latest parse.
void SkinPropertiesCodeProperties::syncCodeProperties(SkinElementCode *code)
{
    if (filling())
        return;
    // A declaration listed in ascending order that matches the stored ids
    // leaves the element as it is.
    if (code->codeProps.keys() == codePropIds)
        return;
    // Works on copies, so the element itself changes only through the carrier sent at the end. Its
    // keys come sorted, which is why ids declared as "b", "a" get this far even when "a" and "b"
    // are both stored.
    QVariantMap values = code->codeProps;
    QVariantMap types = code->codePropsTypes;
    QVariantMap defaults = code->codePropsDefaults;
    // keys() returns a separate list, and removal happens in the copies, so the loop is not
    // disturbed.
    for (const QString &id : code->codeProps.keys()) {
        if (!codePropTypes.contains(id)) {
            values.remove(id);
            types.remove(id);
            defaults.remove(id);
        }
    }
    QVariantMap declaredTypes, declaredDefaults;
    for (auto it = codePropTypes.cbegin(); it != codePropTypes.cend(); ++it)
        declaredTypes.insert(it.key(), it.value());
    for (auto it = codePropDefaults.cbegin(); it != codePropDefaults.cend(); ++it)
        declaredDefaults.insert(it.key(), it.value());
    for (auto it = codePropTypes.cbegin(); it != codePropTypes.cend(); ++it) {
        if (values.contains(it.key()))
            continue;
        // Value and default start out equal, which marks the property as untouched for later
        // calls.
        values.insert(it.key(), codePropDefaults.value(it.key()));
        types.insert(it.key(), it.value());
        defaults.insert(it.key(), codePropDefaults.value(it.key()));
    }
    // Ends here if nothing was added or dropped and the defaults are as declared, for instance
    // when just the order of the ids differed.
    if (sameMap(values, code->codeProps) && sameMap(types, code->codePropsTypes)
        && sameMap(code->codePropsDefaults, declaredDefaults))
        return;
    // A value the user never changed follows a new default.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QVariant declared = declaredDefaults.value(it.key());
        const QVariant stored = defaults.value(it.key());
        // With a stored default of 10 and a new one of 20, a value of 10 becomes 20, while a value
        // of 15 was chosen by the user and stays.
        if (!sameValue(declared, stored) && sameValue(it.value(), stored))
            it.value() = declared;
    }
    const SkinModel2SPtr model = m_model.toStrongRef();
    auto *carrier = new SkinElementCode(model);
    carrier->codeProps = values;
    carrier->codePropsTypes = declaredTypes;
    // The declared defaults become the stored ones, against which the next call tells untouched
    // values from changed ones.
    carrier->codePropsDefaults = declaredDefaults;
    sendElement(SkinElementSPtr(carrier), CodeProperties);
}

// Sends the complete set of values, types and defaults, whichever field was edited, since the
// carrier's maps stand for the whole property.
void SkinPropertiesCodeProperties::slotCodePropModified()
{
    // Fields may change while the panel is being filled, and that must not come back as an edit.
    if (filling())
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !m_controller.toStrongRef())
        return;
    QVariantMap values, types, defaults;
    // Each cast relies on codePropTypes naming the type the field was built for, which holds
    // because the parser fills both maps for the same id.
    for (auto it = codePropFields.cbegin(); it != codePropFields.cend(); ++it) {
        const QString type = codePropTypes.value(it.key());
        QWidget *field = it.value();
        if (type == QLatin1String("checkbox"))
            values.insert(it.key(), static_cast<QCheckBox *>(field)->isChecked());
        else if (type == QLatin1String("text"))
            values.insert(it.key(), static_cast<QLineEdit *>(field)->text());
        else if (type == QLatin1String("spinbox"))
            values.insert(it.key(), static_cast<QSpinBox *>(field)->value());
        else if (type == QLatin1String("doublespinbox"))
            values.insert(it.key(), static_cast<QDoubleSpinBox *>(field)->value());
        else if (type == QLatin1String("color"))
            values.insert(it.key(), static_cast<FhColorButton *>(field)->color().name(QColor::HexRgb));
        else if (type == QLatin1String("combobox"))
            values.insert(it.key(), static_cast<QComboBox *>(field)->currentData().toString());
    }
    // Converts the parsed types and defaults to variant maps, the form in which the element keeps
    // them and sameMap() compares them.
    for (auto it = codePropTypes.cbegin(); it != codePropTypes.cend(); ++it)
        types.insert(it.key(), it.value());
    for (auto it = codePropDefaults.cbegin(); it != codePropDefaults.cend(); ++it)
        defaults.insert(it.key(), it.value());
    // A spin box confirms its value with Return once more; a step that
    // would store what every selected element holds already is left out.
    bool stored = !model->selectedElements.isEmpty();
    // With nothing selected the flag starts out false. One selected element that is of another
    // kind, or differs in one of the three maps, is enough for the change to be sent.
    for (const SkinElementSPtr &e : model->selectedElements) {
        const auto *c = dynamic_cast<const SkinElementCode *>(e.data());
        stored = stored && c && sameMap(c->codeProps, values) && sameMap(c->codePropsTypes, types)
                 && sameMap(c->codePropsDefaults, defaults);
    }
    if (stored)
        return;
    auto *carrier = new SkinElementCode(model);
    carrier->codeProps = values;
    carrier->codePropsTypes = types;
    carrier->codePropsDefaults = defaults;
    sendElement(SkinElementSPtr(carrier), CodeProperties);
}
