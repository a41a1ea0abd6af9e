// The reduced document of the basic writer (the skin editor's preview).

#include "fhxmlbasicpanorama.h"
#include "../fhxmltestsupport.h"

#include <QTest>

using namespace FhXmlTest;

// Drives the writer directly on a loaded project, once for a tour and once for a single panorama,
// and then with the project already released.
class TstFhXmlBasicPanorama : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so the environment is ready when a
    // project is loaded.
    void initTestCase() { initEnvironment(m_settings); }
    void reducedDocument_data();
    void reducedDocument();
    void projectGone();

private:
    QTemporaryDir m_settings;
};

void TstFhXmlBasicPanorama::reducedDocument_data()
{
    QTest::addColumn<QString>("projectXml");
    QTest::addColumn<QString>("rootTag");
    QTest::addColumn<int>("panoramas");
    // The tour gets this definition in its master part, the single panorama inside its node; both
    // must end up with the value hall.
    const QString definition = QStringLiteral("<customproperty><variablename>room</variablename><type>text</type>"
                                              "<defaultvalue>hall</defaultvalue></customproperty>");
    QTest::newRow("tour") << tourXml({QStringLiteral("<id>n1</id>"), QStringLiteral("<id>n2</id>")}, definition)
                          << QStringLiteral("tour") << 2;
    QTest::newRow("single") << singleXml(QStringLiteral("<id>n1</id>") + definition) << QStringLiteral("panorama") << 1;
}

void TstFhXmlBasicPanorama::reducedDocument()
{
    QFETCH(QString, projectXml);
    QFETCH(QString, rootTag);
    QFETCH(int, panoramas);
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(projectXml, FhProgressSPtr());
    FhXmlBasicPanorama writer(project);
    // Only the single row passes this cancelled sink; the tour row passes a null one.
    FhProgressSPtr cancelled(new FhProgress);
    cancelled->setCanceled(true);
    // The preview writer completes its document whatever the sink says.
    QCOMPARE(writer.write(rootTag == QLatin1String("tour") ? FhProgressSPtr() : cancelled), 0);
    const QDomElement root = writer.document().documentElement();
    QCOMPARE(root.tagName(), rootTag);
    QVERIFY(root.firstChild().isComment());
    QVERIFY(!root.hasAttribute(QStringLiteral("appversion")));
    QCOMPARE(root.hasAttribute(QStringLiteral("start")), rootTag == QLatin1String("tour"));
    // elementsByTagName finds descendants but not the root itself, so the single row adds one: 0 +
    // 1 = 1, while the tour gives 2 + 0 = 2.
    QCOMPARE(root.elementsByTagName(QStringLiteral("panorama")).size() + (rootTag == QLatin1String("panorama") ? 1 : 0), panoramas);
    const QDomElement panorama = rootTag == QLatin1String("tour") ? root.firstChildElement(QStringLiteral("panorama")) : root;
    // The pattern drops the entry for the comment, which begins with a hash sign, and leaves the
    // element tags.
    QCOMPARE(childTags(panorama).filter(QRegularExpression(QStringLiteral("^[a-z]"))), QStringList{QStringLiteral("userdata")});
    const QDomElement value = panorama.firstChildElement().firstChildElement(QStringLiteral("custompropertyvalue"));
    QCOMPARE(value.attribute(QStringLiteral("value")), QStringLiteral("hall"));
    // The value is written with the node, but the definition it came from is not.
    QVERIFY(find(root, QStringLiteral("customproperty")).isNull());
    QVERIFY(writer.xmlText().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")));
}

void TstFhXmlBasicPanorama::projectGone()
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(singleXml(QStringLiteral("<id>n1</id>")), FhProgressSPtr());
    FhXmlBasicPanorama writer(project);
    // This drops the test's own reference. The result 1 below shows that the writer does not keep
    // the project alive.
    project.reset();
    QCOMPARE(writer.write(FhProgressSPtr()), 1);
    QVERIFY(writer.document().documentElement().isNull());
    // A null node and a null parent must give a null element.
    QVERIFY(writer.writeUserdata(FhPanoramaNodeSPtr(), QDomElement()).isNull());
}

QTEST_GUILESS_MAIN(TstFhXmlBasicPanorama)
#include "tst_fhxmlbasicpanorama.moc"
