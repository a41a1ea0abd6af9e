// What the editor saves reopens as it was: generated skins of every element
// kind, with ids and texts over all of Unicode (controls, lone surrogates,
// U+FFFE, bidi marks, "]]>"), are saved to a file and opened again; the
// reopened skin holds every text as the writer holds it and writes the same
// document again.

#include "generatedskins.h"
#include "skintestsupport.h"

#include "fhenumtables.h"
#include "fhxmlwriting.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_SkinFileProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnumTables();
        QVERIFY(m_dir.isValid());
    }

    void savedSkinReopensAsItWas()
    {
        const QString path = m_dir.filePath(QStringLiteral("generated.fhsk"));
        const bool held = PropertyCheck::check("saved skins reopen as they were", 150, [&path] {
            const GeneratedSkins::SkinPlan plan = *GeneratedSkins::anySkin();
            const SkinSPtr skin = SkinTest::newSkin();
            GeneratedSkins::fill(*skin, plan);
            RC_ASSERT(skin->save(path, false) == 0);
            const SkinSPtr back = SkinTest::newSkin();
            RC_ASSERT(back->load(path, false) == 0);
            int counter = 0;
            RC_ASSERT(GeneratedSkins::outline(back->root) == GeneratedSkins::promisedOutline(plan.elements, counter));
            RC_ASSERT(back->skinNotes == FhXmlWriting::heldText(plan.notes));
            // An emptied style sheet is not written and reads as the default.
            RC_ASSERT(back->embeddedStylesheet
                      == (plan.stylesheet.isEmpty() ? Skin::defaultStylesheet() : FhXmlWriting::heldText(plan.stylesheet)));
            RC_ASSERT(back->language == FhXmlWriting::heldText(plan.language));
            RC_ASSERT(back->variables.size() == qsizetype(plan.variables.size()));
            for (qsizetype i = 0; i < back->variables.size(); ++i)
                RC_ASSERT(back->variables.at(i)->description
                          == FhXmlWriting::heldText(plan.variables[size_t(i)].second));
            // Everything else the file holds comes back too: the document
            // written from the reopened skin is the one written before.
            if (!plan.stylesheet.isEmpty())
                RC_ASSERT(back->toXml(nullptr) == skin->toXml(nullptr));
        });
        QVERIFY(held);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_SkinFileProperties)
#include "tst_skinfileproperties.moc"
