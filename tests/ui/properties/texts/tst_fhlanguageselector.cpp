// The language selector as a user picks a tour or skin language: main
// language and region boxes, the code typed on the label, restrictions to
// given languages and the cloner choice.

#include "fhlanguagename.h"
#include "fhlanguageselector.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Lists the box's entries from top to bottom, so a comparison checks their order as well as their
// names.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// The tests drive the selector through its parts: the main language box, the region box that
// depends on it, and the label with the resulting code. Setting a code must move both boxes and
// the label without a signal; a choice in the box or a typed code must send languageSelected.
class TstFhLanguageSelector : public QObject
{
    Q_OBJECT
private slots:
    void autoDetect();
    void codesSelectTheirItems_data();
    void codesSelectTheirItems();
    void pickingARegionAnnounces();
    void typedCode();
    void restrictedLanguages();
    void displayNames();

private:
    FhTest::IsolatedSettings m_settings;
};

void TstFhLanguageSelector::autoDetect()
{
    // With true as second argument the list starts with the automatic entry; the other tests pass
    // false.
    FhLanguageSelector selector(nullptr, true);
    selector.show();
    QCOMPARE(selector.mainCombobox()->itemText(0), QStringLiteral("Auto Detect"));
    selector.setLanguageCode(QString());
    QCOMPARE(selector.mainCombobox()->currentIndex(), 0);
    // isHidden() tells the widget's own state, so it can be checked without waiting for the window
    // to appear.
    QVERIFY(selector.subCombobox()->isHidden());
    QVERIFY(selector.codeLabel()->isHidden());
    selector.setLanguageCode(QStringLiteral("de"));
    QVERIFY(!selector.subCombobox()->isHidden());
    QVERIFY(!selector.codeLabel()->isHidden());
    QCOMPARE(selector.codeLabel()->text(), QStringLiteral("de"));
    FhTest::saveScreenshot(&selector, QStringLiteral("properties-language-selector"));
}

// "mainData" and "subData" are the data of the current entries, not their texts. A box with no
// current entry gives invalid data, which reads as an empty string.
void TstFhLanguageSelector::codesSelectTheirItems_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("mainData");
    QTest::addColumn<QString>("subData");
    QTest::addColumn<QString>("shown");
    QTest::newRow("region") << "de-AT" << "de" << "de-AT" << "de-AT";
    QTest::newRow("main-only") << "de" << "de" << "de" << "de";
    QTest::newRow("white-space-simplified") << " fr-CA " << "fr" << "fr-CA" << "fr-CA";
    // A code no entry has stays the code, so the owner's next edit keeps it.
    QTest::newRow("region-not-offered") << "de-XX" << "de" << "" << "de-XX";
    // Neither box has an entry for "xx", yet languageCode() and the label still give "xx".
    QTest::newRow("language-not-offered") << "xx" << "" << "" << "xx";
    QTest::newRow("c-locale-name") << "C" << "" << "" << "C";
}

void TstFhLanguageSelector::codesSelectTheirItems()
{
    QFETCH(QString, code);
    QFETCH(QString, mainData);
    QFETCH(QString, subData);
    QFETCH(QString, shown);
    FhLanguageSelector selector(nullptr, false);
    // Starts from English so that an unknown code has something to clear: with "xx" the main box
    // must not be left on "en".
    selector.setLanguageCode(QStringLiteral("en"));
    selector.setLanguageCode(code);
    QCOMPARE(selector.mainCombobox()->currentData().toString(), mainData);
    QCOMPARE(selector.subCombobox()->currentData().toString(), subData);
    QCOMPARE(selector.languageCode(), shown);
    QCOMPARE(selector.codeLabel()->text(), shown);
    // When both boxes carry the same code, as for plain "de", the region entry stands for the
    // language itself and reads "<Main>".
    if (!subData.isEmpty() && subData == mainData)
        QCOMPARE(selector.subCombobox()->currentText(), QStringLiteral("<Main>"));
}

void TstFhLanguageSelector::pickingARegionAnnounces()
{
    FhLanguageSelector selector(nullptr, false);
    selector.setLanguageCode(QStringLiteral("de"));
    // The spy is made after the first setLanguageCode(), so it counts from the region choice on.
    QSignalSpy selected(&selector, &FhLanguageSelector::languageSelected);
    const int austria = selector.subCombobox()->findData(QStringLiteral("de-AT"));
    // findData() gives -1 for a missing entry; asking for more than 0 also rules out the first
    // one.
    QVERIFY(austria > 0);
    QCOMPARE(selector.subCombobox()->itemText(austria), QStringLiteral("Austria"));
    // setCurrentIndex() changes the index without sending activated(), so the announcement has to
    // follow the change of index. That is why setLanguageCode(), which moves the same boxes, must
    // keep it back.
    selector.subCombobox()->setCurrentIndex(austria);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().toString(), QStringLiteral("de-AT"));
    // Showing a code is not a choice of the user's.
    selector.setLanguageCode(QStringLiteral("de-CH"));
    QCOMPARE(selected.size(), 1);
}

void TstFhLanguageSelector::typedCode()
{
    FhLanguageSelector selector(nullptr, false);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QSignalSpy selected(&selector, &FhLanguageSelector::languageSelected);
    // Queued before the double click, as the question is expected to be over when mouseDClick()
    // returns.
    FhTest::TextAnswers prompt({QStringLiteral("zh_tw")});
    QTest::mouseDClick(selector.codeLabel(), Qt::LeftButton);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Enter Language Code"));
    QCOMPARE(selected.size(), 1);
    // The typed "zh_tw" comes out as "zh-TW": underscore to hyphen, region in capitals.
    QCOMPARE(selected.first().first().toString(), QStringLiteral("zh-TW"));
    QCOMPARE(FhLanguageCodeLabel::normalizedCode(QStringLiteral("pt_br")), QStringLiteral("pt-BR"));
}

void TstFhLanguageSelector::restrictedLanguages()
{
    FhLanguageSelector selector(nullptr, false);
    selector.fillSkinVariableLanguages({QStringLiteral("de"), QStringLiteral("fr-CA")});
    // "fr-CA" brings in French as a main language, and the entries stand by displayed name, not in
    // the order given. The extra parentheses keep the commas of the list from splitting the
    // macro's arguments.
    QCOMPARE(itemTexts(selector.mainCombobox()), (QStringList{QStringLiteral("French"), QStringLiteral("German")}));
    selector.mainCombobox()->setCurrentIndex(0);
    // French was let in for Canada alone, so its other regions are missing.
    QCOMPARE(itemTexts(selector.subCombobox()), (QStringList{QStringLiteral("<Main>"), QStringLiteral("Canada")}));
    QVERIFY(selector.isValidLanguageCode(QStringLiteral("fr")));
    // A language given without a region allows its regions too, so "de" lets "de-AT" pass. The
    // other way round, "fr-CA" lets plain "fr" pass above.
    QVERIFY(selector.isValidLanguageCode(QStringLiteral("de-AT")));
    QVERIFY(!selector.isValidLanguageCode(QStringLiteral("it")));

    selector.fillClonerTagItems();
    // The cloner entry goes to the top, and its data is a placeholder that must also pass as a
    // valid code.
    QCOMPARE(selector.mainCombobox()->itemText(0), QStringLiteral("From Cloner"));
    QCOMPARE(selector.mainCombobox()->itemData(0).toString(), QStringLiteral("$(ctag)"));
    QVERIFY(selector.isValidLanguageCode(QStringLiteral("$(ctag)")));
}

void TstFhLanguageSelector::displayNames()
{
    // languageDisplayName() names a language in that language; listAllLanguages() below gives
    // English names with the code in brackets.
    QCOMPARE(languageDisplayName(QStringLiteral("en")), QStringLiteral("English"));
    QCOMPARE(languageDisplayName(QStringLiteral("de")), QStringLiteral("Deutsch"));
    QStringList codes, names;
    listAllLanguages(codes, names);
    // The two lists run in parallel: an index found in the codes is used to look up the name.
    QCOMPARE(codes.size(), names.size());
    const qsizetype german = codes.indexOf(QStringLiteral("de"));
    QVERIFY(german >= 0);
    QCOMPARE(names.at(german), QStringLiteral("German (de)"));
    QVERIFY(names.contains(QStringLiteral("German Austria (de-AT)")));
    QVERIFY(!codes.contains(QStringLiteral("C")));
}

QTEST_MAIN(TstFhLanguageSelector)
#include "tst_fhlanguageselector.moc"
