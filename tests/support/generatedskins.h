#pragma once
// Skins generated for the property tests: a tree of elements of every kind,
// each with an id, notes, classes, a label and (text elements) a text drawn
// over all of Unicode, variables with names and descriptions, and the skin's
// own notes, style sheet and language. Ids end in their number, so that two
// stay distinct whatever the writer makes of their characters.

#include "propertycheck.h"

#include "fhxmlwriting.h"
#include "skin.h"
#include "skinelement.h"
#include "skinelementtext.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <vector>

namespace GeneratedSkins {

struct ElementPlan
{
    int kind = SkinKind::Rectangle;
    QString id;
    QString notes;
    QString cssClasses;
    QString ariaLabel;
    QString text;
    std::vector<ElementPlan> children;
};

struct SkinPlan
{
    QString notes;
    QString stylesheet;
    QString language;
    std::vector<ElementPlan> elements;
    std::vector<std::pair<QString, QString>> variables; // name, description
};

inline void showValue(const ElementPlan &e, std::ostream &os)
{
    os << "{kind " << e.kind << " id " << PropertyCheck::shown(e.id) << " notes " << PropertyCheck::shown(e.notes)
       << " classes " << PropertyCheck::shown(e.cssClasses) << " label " << PropertyCheck::shown(e.ariaLabel)
       << " text " << PropertyCheck::shown(e.text) << " [";
    for (const ElementPlan &c : e.children)
        showValue(c, os);
    os << "]}";
}

inline void showValue(const SkinPlan &s, std::ostream &os)
{
    os << "skin notes " << PropertyCheck::shown(s.notes) << " css " << PropertyCheck::shown(s.stylesheet)
       << " language " << PropertyCheck::shown(s.language) << " elements [";
    for (const ElementPlan &e : s.elements)
        showValue(e, os);
    os << "] variables [";
    for (const auto &[name, description] : s.variables)
        os << PropertyCheck::shown(name) << '=' << PropertyCheck::shown(description) << ' ';
    os << ']';
}

// Every kind the model makes.
inline const std::vector<int> &kinds()
{
    static const std::vector<int> list{SkinKind::Element,  SkinKind::Image,     SkinKind::Button,  SkinKind::NodeImage,
                                       SkinKind::Map,      SkinKind::Rectangle, SkinKind::Text,    SkinKind::Container,
                                       SkinKind::Scrollarea, SkinKind::Timer,   SkinKind::Hotspot, SkinKind::Svg,
                                       SkinKind::External, SkinKind::Mark,      SkinKind::Cloner,  SkinKind::Video,
                                       SkinKind::Seekbar,  SkinKind::Pdf,       SkinKind::Lottie,  SkinKind::Code};
    return list;
}

inline rc::Gen<ElementPlan> anyElement(int depth)
{
    using namespace rc;
    return gen::exec([depth] {
        ElementPlan e;
        e.kind = *gen::elementOf(kinds());
        e.id = *PropertyCheck::anyText();
        e.notes = *PropertyCheck::anyText();
        e.cssClasses = *PropertyCheck::anyText();
        e.ariaLabel = *PropertyCheck::anyText();
        if (e.kind == SkinKind::Text)
            e.text = *PropertyCheck::anyText();
        if (depth > 0 && (e.kind == SkinKind::Container || e.kind == SkinKind::Scrollarea)) {
            const int children = *gen::inRange(0, 4);
            for (int i = 0; i < children; ++i)
                e.children.push_back(*anyElement(depth - 1));
        }
        return e;
    });
}

inline rc::Gen<SkinPlan> anySkin()
{
    using namespace rc;
    return gen::exec([] {
        SkinPlan s;
        s.notes = *PropertyCheck::anyText();
        s.stylesheet = *PropertyCheck::anyText();
        s.language = *PropertyCheck::anyText();
        const int elements = *gen::inRange(1, 6);
        for (int i = 0; i < elements; ++i)
            s.elements.push_back(*anyElement(2));
        const int variables = *gen::inRange(0, 3);
        for (int i = 0; i < variables; ++i)
            s.variables.emplace_back(*PropertyCheck::anyText(), *PropertyCheck::anyText());
        return s;
    });
}

inline void addElements(const SkinElementSPtr &parent, const std::vector<ElementPlan> &plans, int &counter)
{
    for (const ElementPlan &plan : plans) {
        const SkinElementSPtr e = SkinElement::create(plan.kind, parent->skinPointer());
        e->id = plan.id + QStringLiteral("#%1").arg(++counter);
        e->notes = plan.notes;
        e->cssClasses = plan.cssClasses;
        e->ariaLabel = plan.ariaLabel;
        if (const auto text = e.dynamicCast<SkinElementText>())
            text->text = plan.text;
        parent->appendChild(e);
        addElements(e, plan.children, counter);
    }
}

// The plan's elements and records into skin (reset, with its root).
inline void fill(Skin &skin, const SkinPlan &plan)
{
    skin.skinNotes = plan.notes;
    skin.embeddedStylesheet = plan.stylesheet;
    skin.language = plan.language;
    int counter = 0;
    addElements(skin.root, plan.elements, counter);
    for (const auto &[name, description] : plan.variables) {
        auto *v = new SkinVariable;
        v->name = name + QStringLiteral("#%1").arg(++counter);
        v->description = description;
        skin.variables.append(v);
    }
}

// What a reader of the skin finds of an element, depth first: kind, id,
// notes, classes, label and text.
inline QStringList outline(const SkinElementSPtr &root)
{
    QStringList out;
    for (const SkinElementSPtr &e : root->children) {
        const auto text = e.dynamicCast<SkinElementText>();
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(e->kind())
                   .arg(e->id, e->notes, e->cssClasses, e->ariaLabel, text ? text->text : QString());
        for (const QString &line : outline(e))
            out << QStringLiteral("  ") + line;
    }
    return out;
}

// The outline a faithful save promises for the plan: every text as the
// writer holds it.
inline QStringList promisedOutline(const std::vector<ElementPlan> &plans, int &counter)
{
    QStringList out;
    for (const ElementPlan &p : plans) {
        const auto held = [](const QString &t) { return FhXmlWriting::heldText(t); };
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(p.kind)
                   .arg(held(p.id + QStringLiteral("#%1").arg(++counter)), held(p.notes), held(p.cssClasses),
                        held(p.ariaLabel), held(p.kind == SkinKind::Text ? p.text : QString()));
        for (const QString &line : promisedOutline(p.children, counter))
            out << QStringLiteral("  ") + line;
    }
    return out;
}

} // namespace GeneratedSkins
