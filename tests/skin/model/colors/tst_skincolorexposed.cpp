// Exposing, withdrawing and renaming skin colours as the "Change Colors"
// dialog does it, on the skin's own list of exposed colours.

#include "skincolortestsupport.h"

#include "fhskincolors.h"

#include <QtTest>

using namespace SkinColorTest;

namespace {

// Opaque, so its key in the colour map is "#ff111111". All five fixture elements share it, which
// leaves the kind as the only thing that tells their entries apart.
const QColor grey(0x11, 0x11, 0x11);

// The four texts are collected as kind 5 and the rectangle as kind 1, so one colour value yields
// entries that can be exposed independently of each other.
struct Fixture : Editor {
    Fixture()
    {
        for (const char *id : {"t1", "t2", "t3", "t4"}) {
            auto t = SkinDocTest::add<SkinElementText>(root(), SkinKind::Text, QString::fromLatin1(id));
            t->backgroundColor = grey;
        }
        auto r = SkinDocTest::add<SkinElementRectangle>(root(), SkinKind::Rectangle, QStringLiteral("r"));
        r->backgroundColor = grey;
    }
    // A dialog's model over the selected ids, or the whole skin for none.
    std::unique_ptr<FhSkinColors> model(const QStringList &ids = {})
    {
        QList<SkinElementSPtr> scope;
        for (const QString &id : ids)
            scope.append(root()->findById(id, false));
        if (ids.isEmpty())
            scope = FhSkinColors::elementsBreadthFirst(root());
        auto m = std::make_unique<FhSkinColors>(controller, document, scope);
        m->scopeIds = ids.isEmpty() ? QStringList{QStringLiteral("*")} : ids;
        // Linking hands the model the document's own list, so what one model exposes or withdraws
        // is what the next model built from this fixture finds.
        m->linkExternalizedColors(&document->externalizedColors);
        return m;
    }
    // Needs an exposed colour with a sub-colour at index sub: QList::value gives a null pointer
    // for a missing index, and the result is dereferenced here.
    QStringList ids(int sub = 0) const
    {
        return document->externalizedColors.value(0)->subColors.value(sub)->skinElements;
    }
};

// Null when the model's scope has no grey of that kind. The tests dereference the result at once,
// so a scope must contain "r" before kind 1 is asked for.
FhSkinColor *entry(FhSkinColors &m, int kind)
{
    for (FhSkinColor *f : m.colors.values(grey.name(QColor::HexArgb))) {
        if (f->kind == kind)
            return f;
    }
    return nullptr;
}

} // namespace

// Each slot builds its own Fixture, so no exposure carries over from one test to the next and the
// slots may run alone or in any order.
class TstSkinColorExposed : public QObject
{
    Q_OBJECT
private slots:
    void wholeSkinListsIdsNotStar();
    void twoSelectionsShareOneSubColour();
    void withdrawWithinSelection();
    void withdrawLastRemovesTitle();
    void starWithdrawnWithinSelection();
    void existingTitleKeepsAlphaFlag();
    void rename();
};

void TstSkinColorExposed::wholeSkinListsIdsNotStar()
{
    Fixture fx;
    auto m = fx.model();
    m->exposeColor(entry(*m, 5), QStringLiteral("Main"), true);
    QCOMPARE(fx.document->externalizedColors.size(), 1);
    QCOMPARE(fx.document->externalizedColors.first()->title, QStringLiteral("Main"));
    QVERIFY(fx.document->externalizedColors.first()->withAlpha);
    // The scope was "*", yet the ids are stored one by one. "r" is missing because its grey is of
    // kind 1, not 5.
    QCOMPARE(fx.ids(), (QStringList{"t1", "t2", "t3", "t4"}));
    QCOMPARE(fx.document->externalizedColors.first()->subColors.first()->colorCategory, 5);
    QCOMPARE(m->exposedTitles, QStringList{"Main"});
    QVERIFY(entry(*m, 5)->exposed && entry(*m, 5)->inScope);
    // Exposure belongs to a kind, not to the colour value: the rectangle's entry has the same grey
    // and stays unexposed.
    QVERIFY(!entry(*m, 1)->exposed);
    // A second dialog binds the entry again.
    auto again = fx.model();
    QVERIFY(entry(*again, 5)->exposed && entry(*again, 5)->inScope && !entry(*again, 5)->partial);
    // Exposing it once more withdraws it.
    again->exposeColor(entry(*again, 5), QStringLiteral("Main"), false);
    // With no id left, the sub-colour and its title go too, from the document as well as from the
    // model's title list.
    QVERIFY(fx.document->externalizedColors.isEmpty());
    QVERIFY(again->exposedTitles.isEmpty());
}

void TstSkinColorExposed::twoSelectionsShareOneSubColour()
{
    Fixture fx;
    auto first = fx.model({"t1", "t2"});
    first->exposeColor(entry(*first, 5), QStringLiteral("Main"), false);
    QCOMPARE(fx.ids(), (QStringList{"t1", "t2"}));
    auto second = fx.model({"t3", "t4"});
    // The colour is already exposed, but for "t1" and "t2" only, so this selection counts as
    // outside it and exposing adds ids instead of withdrawing them.
    QVERIFY(!entry(*second, 5)->inScope);
    second->exposeColor(entry(*second, 5), QStringLiteral("Main"), false);
    QCOMPARE(fx.document->externalizedColors.size(), 1);
    QCOMPARE(fx.document->externalizedColors.first()->subColors.size(), 1);
    QCOMPARE(fx.ids(), (QStringList{"t1", "t2", "t3", "t4"}));
    QVERIFY(entry(*second, 5)->partial);
    // Seen from the whole skin after the first exposure, texts are missing
    // from it; the rectangle, which has no text colours, is not.
    FhSkinColors::clearExposure(entry(*second, 5));
    // Setting the list by hand returns the document to {"t1", "t2"} without going through a
    // withdrawal.
    fx.document->externalizedColors.first()->subColors.first()->skinElements = {"t1", "t2"};
    auto whole = fx.model();
    QVERIFY(entry(*whole, 5)->inScope);
    QVERIFY(entry(*whole, 5)->partial);
    auto pair = fx.model({"t1", "t2", "r"});
    QVERIFY(entry(*pair, 5)->inScope);
    QVERIFY(!entry(*pair, 5)->partial);
}

void TstSkinColorExposed::withdrawWithinSelection()
{
    Fixture fx;
    // The entry comes from a second temporary model. Both temporaries live until the end of the
    // full statement, so the entry is still there during the call.
    fx.model()->exposeColor(entry(*fx.model(), 5), QStringLiteral("Main"), false);
    auto m = fx.model({"t2"});
    FhSkinColor *f = entry(*m, 5);
    QVERIFY(f->inScope);
    m->exposeColor(f, QStringLiteral("Main"), false); // withdraws
    QCOMPARE(fx.ids(), (QStringList{"t1", "t3", "t4"}));
    // Three texts remain listed, so the entry stays exposed; only its link to this selection is
    // gone.
    QVERIFY(f->exposed);
    QVERIFY(!f->inScope);
}

void TstSkinColorExposed::withdrawLastRemovesTitle()
{
    Fixture fx;
    // "r" is in the selection so that a kind 1 entry exists for the second title.
    auto m = fx.model({"t1", "r"});
    m->exposeColor(entry(*m, 5), QStringLiteral("Main"), false);
    m->exposeColor(entry(*m, 1), QStringLiteral("Other"), false);
    QCOMPARE(m->exposedTitles, (QStringList{"Main", "Other"}));
    m->unexposeColor(entry(*m, 5), QStringLiteral("Main"));
    QCOMPARE(m->exposedTitles, QStringList{"Other"});
    QCOMPARE(fx.document->externalizedColors.size(), 1);
    QVERIFY(!entry(*m, 5)->exposed);
    QVERIFY(entry(*m, 5)->title.isEmpty());
    // A title nobody carries changes nothing.
    m->unexposeColor(entry(*m, 1), QStringLiteral("Nobody"));
    QCOMPARE(fx.document->externalizedColors.size(), 1);
}

void TstSkinColorExposed::starWithdrawnWithinSelection()
{
    Fixture fx;
    SkinDocTest::addExposedColor(fx.document, QStringLiteral("Stored"), grey, 5, {QStringLiteral("*")});
    auto m = fx.model({"t3"});
    FhSkinColor *f = entry(*m, 5);
    QVERIFY(f->exposed && f->inScope && !f->partial);
    m->exposeColor(f, QStringLiteral("Stored"), false);
    // Taking one element out of "*" means writing out the rest: the four texts without "t3". The
    // rectangle is not added, having no colour of kind 5.
    QCOMPARE(fx.ids(), (QStringList{"t1", "t2", "t4"}));
    QVERIFY(!f->inScope);
}

void TstSkinColorExposed::existingTitleKeepsAlphaFlag()
{
    Fixture fx;
    auto m = fx.model({"t1", "r"});
    m->exposeColor(entry(*m, 5), QStringLiteral("Main"), false);
    m->exposeColor(entry(*m, 1), QStringLiteral("Main"), true);
    QCOMPARE(fx.document->externalizedColors.size(), 1);
    // The title was created without alpha, and the true passed with the second exposure does not
    // change that. The second kind joins as a sub-colour of its own.
    QVERIFY(!fx.document->externalizedColors.first()->withAlpha);
    QCOMPARE(fx.document->externalizedColors.first()->subColors.size(), 2);
    QCOMPARE(fx.ids(0), QStringList{"t1"});
    QCOMPARE(fx.ids(1), QStringList{"r"});
}

void TstSkinColorExposed::rename()
{
    Fixture fx;
    auto m = fx.model();
    m->exposeColor(entry(*m, 5), QStringLiteral("Main"), false);
    m->renameExposedColor(QStringLiteral("Main"), QStringLiteral("Brand"));
    // The new title has to arrive in three places: the entry, the document's list and the model's
    // title list.
    QCOMPARE(entry(*m, 5)->title, QStringLiteral("Brand"));
    QCOMPARE(fx.document->externalizedColors.first()->title, QStringLiteral("Brand"));
    QCOMPARE(m->exposedTitles, QStringList{"Brand"});
}

// No window system is needed, since QColor works without a QGuiApplication.
QTEST_GUILESS_MAIN(TstSkinColorExposed)
#include "tst_skincolorexposed.moc"
