// The report a window shows after writing a translation template, and where
// its links lead: the file's folder, the catalogue editor's site and the
// documentation, each caught before it reaches the desktop.

#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhinteractivetranslationsgenerator.h"
#include "uitestsupport.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>

namespace {

// Catches the documentation requests.
class HelpServices : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("1"); }
    int units() const override { return 0; }
    // Records the request instead of showing a page. Topic and anchor are joined by "#", so the
    // two parts of a link can be checked as one string, such as "project-setup#translation".
    void openHelp(const QString &topic, const QString &anchor) override { opened << topic + QLatin1Char('#') + anchor; }
    QStringList opened;
};

} // namespace

// The two tests meet in the middle: one checks the links written into the report's texts, the
// other what happens when such a link is handed back to openTranslationsLinks().
class TstFhInteractiveTranslationsGenerator : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_settings.clear(); }
    void links_data();
    void links();
    void reportLinksAreTheFileAndTheHelp();

private:
    FhTest::IsolatedSettings m_settings;
};

// A row fills at most one of "url" and "help"; the one left empty must see no request at all. A
// bar parts topic from anchor, and a link with two bars fits no form.
void TstFhInteractiveTranslationsGenerator::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("help");
    QTest::addRow("file reveals its folder") << "/tmp/tour/translations/tour.pot"
                                             << "file:///tmp/tour/translations" << "";
    QTest::addRow("web address") << "https://poedit.net" << "https://poedit.net" << "";
    QTest::addRow("documentation topic and anchor") << "project-setup|translation" << ""
                                                    << "project-setup#translation";
    QTest::addRow("three parts do nothing") << "a|b|c" << "" << "";
}

void TstFhInteractiveTranslationsGenerator::links()
{
    QFETCH(QString, link);
    QFETCH(QString, url);
    QFETCH(QString, help);
    // Set up before the link is opened, so that addresses with these schemes land in sink.opened.
    FhTest::LinkSink sink({QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")});
    HelpServices services;
    FhApplicationServices::setInstance(&services);
    FhInteractiveTranslationsGenerator generator;
    generator.openTranslationsLinks(link);
    // Taken back before the checks: a failing QCOMPARE returns at once and would leave the shared
    // instance pointing at a local object that is gone.
    FhApplicationServices::setInstance(nullptr);
    QCOMPARE(sink.opened, url.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(url)});
    QCOMPARE(services.opened, help.isEmpty() ? QStringList() : QStringList{help});
}

void TstFhInteractiveTranslationsGenerator::reportLinksAreTheFileAndTheHelp()
{
    // The link's address stands in single quotes, so a raw apostrophe in the path would end it
    // early. The name holds both characters that need escaping.
    const QStringList texts = FhInteractiveTranslationsGenerator::reportTexts(QStringLiteral("/t/it's & more.pot"));
    QCOMPARE(texts.size(), 3);
    // The path survives the markup, apostrophe and ampersand included.
    QVERIFY(texts.at(0).startsWith(QStringLiteral("Translations template successfully created. Click <a href='")));
    QVERIFY(texts.at(0).contains(QStringLiteral("/t/it&#39;s &amp; more.pot")));
    QVERIFY(texts.at(1).contains(QStringLiteral("<a href='https://")));
    // The address here is the same "project-setup|translation" that links() opens, which ties the
    // text to the handler.
    QCOMPARE(texts.at(2), QStringLiteral("In our <a href='project-setup|translation'>documentation</a> you find "
                                         "instructions on how to create a multi-lingual project."));
}

QTEST_MAIN(TstFhInteractiveTranslationsGenerator)
#include "tst_fhinteractivetranslationsgenerator.moc"
