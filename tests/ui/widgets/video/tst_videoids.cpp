// Video links pasted into the id field, the ids taken out of them, the
// Vimeo redirect asked of the site, and the titles and descriptions asked of
// the services and of web pages, all answered by a stand-in server on
// 127.0.0.1.

#include "fhasker.h"
#include "fhdatafromvideo.h"
#include "fhiconlabels.h"
#include "fhlibrarysettings.h"
#include "fhvideofile.h"
#include "fhvideoid.h"
#include "fhvideoidedit.h"
#include "../standinserver.h"
#include "uitestsupport.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

namespace {

void paste(FhVideoIdEdit &field, const QString &text)
{
    field.lineEdit()->setFocus();
    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), text);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
}

} // namespace

class tst_VideoIds : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void extract_data();
    void extract();
    void links_data();
    void links();
    void sameLinkTwice();
    void typeSwitch();
    void idLink();
    void clearFromMenu();
    void vimeoRedirect_data();
    void vimeoRedirect();
    void youTubeData_data();
    void youTubeData();
    void youTubeWithoutKeyAsksNothing();
    void vimeoData();
    void replacedRequest();
    void pageTitles_data();
    void pageTitles();
    void videoFileLists();

private:
    FhTest::IsolatedSettings m_settings;
};

void tst_VideoIds::init()
{
    m_settings.clear();
    FhAsker::clearRecorded();
}

void tst_VideoIds::extract_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("plain-number") << "/123456" << "123456" << true;
    QTest::newRow("number-with-hash") << "/123456/abc" << "123456/abc" << true;
    QTest::newRow("channel-path") << "/channels/staffpicks/987" << "987" << true;
    QTest::newRow("user-name") << "/someone" << "someone" << false;
    QTest::newRow("empty-rest-counts-numeric") << "/someone/" << "" << true;
}

void tst_VideoIds::extract()
{
    QFETCH(QString, path);
    QFETCH(QString, id);
    QFETCH(bool, numeric);
    bool isNumeric = !numeric;
    QCOMPARE(extractVideoId(path, &isNumeric), id);
    QCOMPARE(isNumeric, numeric);
}

void tst_VideoIds::links_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("id"); // empty: refused
    const int yt = FhVideoIdEdit::YouTube;
    const int vimeo = FhVideoIdEdit::Vimeo;
    QTest::newRow("watch-v-only") << yt << "https://www.youtube.com/watch?v=abc123&t=42&list=PL1" << "abc123";
    QTest::newRow("bare-host") << yt << "https://youtube.com/watch?v=xyz" << "xyz";
    QTest::newRow("no-scheme-read-as-https") << yt << "www.youtube.com/watch?v=noscheme" << "noscheme";
    QTest::newRow("short-link-with-query") << yt << "https://youtu.be/abc?t=10" << "abc&t=10";
    QTest::newRow("short-link-without-path-refused") << yt << "https://youtu.be/" << "";
    QTest::newRow("mobile-host-refused") << yt << "https://m.youtube.com/watch?v=abc" << "";
    QTest::newRow("watch-without-v-refused") << yt << "https://www.youtube.com/watch?t=3" << "";
    QTest::newRow("vimeo-number") << vimeo << "https://vimeo.com/123456" << "123456";
    QTest::newRow("vimeo-fragment-kept") << vimeo << "https://vimeo.com/123456#t=30s" << "123456#t=30s";
    QTest::newRow("vimeo-channel") << vimeo << "https://www.vimeo.com/channels/staffpicks/987" << "987";
    QTest::newRow("vimeo-other-host-refused") << vimeo << "https://player.vimeo.org/123" << "";
}

void tst_VideoIds::links()
{
    QFETCH(int, type);
    QFETCH(QString, link);
    QFETCH(QString, id);
    FhVideoIdEdit field;
    field.setVideoType(type);
    field.setVideoId("previous");
    field.setUrlText("https://old.example/link");
    field.show();
    QSignalSpy finished(&field, &FhVideoIdEdit::editingFinished);
    paste(field, link);
    if (id.isEmpty()) {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().text, type == FhVideoIdEdit::YouTube
                                                       ? "This does not seem to be a valid YouTube URL!"
                                                       : "This does not seem to be a valid Vimeo URL!");
        QCOMPARE(field.videoId(), "previous");
        QCOMPARE(field.urlText(), "https://old.example/link");
        QCOMPARE(field.lineEdit()->text(), "https://old.example/link");
        QCOMPARE(field.idLabel()->text(), "<a href = 'previous'>previous</a>");
        return;
    }
    QCOMPARE(finished.count(), 1);
    QCOMPARE(field.videoId(), id);
    QCOMPARE(field.idLabel()->text(), QString("<a href = '%1'>%1</a>").arg(id.toHtmlEscaped()));
}

void tst_VideoIds::sameLinkTwice()
{
    FhVideoIdEdit field;
    field.setVideoType(FhVideoIdEdit::YouTube);
    field.show();
    QSignalSpy finished(&field, &FhVideoIdEdit::editingFinished);
    paste(field, "https://youtu.be/abc");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(field.lineEdit()->text(), "https://youtu.be/abc");
    paste(field, "https://youtu.be/abc");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(field.lineEdit()->text(), QString());
    QCOMPARE(field.videoId(), "abc");
}

void tst_VideoIds::typeSwitch()
{
    FhVideoIdEdit field;
    QVERIFY(!field.hintIcon());
    field.setVideoType(FhVideoIdEdit::YouTube);
    QCOMPARE(field.hintIcon()->toolTip(), "Paste the YouTube video URL here!");
    field.setVideoId("abc");
    field.setVideoType(FhVideoIdEdit::YouTube);
    QCOMPARE(field.videoId(), "abc");
    field.setVideoType(FhVideoIdEdit::Vimeo);
    QCOMPARE(field.videoId(), QString());
    QCOMPARE(field.idLabel()->text(), "-");
    QCOMPARE(field.hintIcon()->toolTip(), "Paste the Vimeo video URL here!");
    QCOMPARE(field.findChildren<FhInfoIcon *>().size(), 1);
    field.setVideoType(0);
    QVERIFY(!field.hintIcon());
}

void tst_VideoIds::idLink()
{
    FhTest::LinkSink sink({"https"});
    FhVideoIdEdit field;
    field.setVideoType(FhVideoIdEdit::YouTube);
    field.setVideoId("abc");
    emit field.idLabel()->linkActivated("abc");
    field.setVideoType(FhVideoIdEdit::Vimeo);
    field.setVideoId("123#t=5");
    emit field.idLabel()->linkActivated("123");
    sink.release();
    QCOMPARE(sink.opened, (QList<QUrl>{QUrl("https://www.youtube.com/watch?v=abc"), QUrl("https://vimeo.com/123#t=5")}));
    // Pasted markup shows as text.
    field.setVideoId("<b>x</b>");
    QCOMPARE(field.idLabel()->text(), "<a href = '&lt;b&gt;x&lt;/b&gt;'>&lt;b&gt;x&lt;/b&gt;</a>");
}

void tst_VideoIds::clearFromMenu()
{
    FhVideoIdEdit field;
    field.setVideoType(FhVideoIdEdit::Vimeo);
    field.setVideoId("123");
    field.show();
    QSignalSpy finished(&field, &FhVideoIdEdit::editingFinished);
    auto clear = FhTest::clickInNextModal("Clear");
    emit field.idLabel()->customContextMenuRequested(QPoint(1, 1));
    QVERIFY(clear.fired());
    QCOMPARE(field.videoId(), QString());
    QCOMPARE(field.idLabel()->text(), "-");
    QCOMPARE(finished.count(), 1);
}

void tst_VideoIds::vimeoRedirect_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("id");
    QTest::newRow("moved-to-number") << 301 << QByteArray("/76979871") << "76979871";
    QTest::newRow("found-to-number") << 302 << QByteArray("https://vimeo.com/555") << "555";
    QTest::newRow("temporary-to-number") << 307 << QByteArray("/42") << "42";
    QTest::newRow("front-page-refused") << 301 << QByteArray("/") << "someone";
    QTest::newRow("non-numeric-ignored") << 301 << QByteArray("/channels/x") << "someone";
    QTest::newRow("other-status-ignored") << 308 << QByteArray("/42") << "someone";
    QTest::newRow("page-ignored") << 200 << QByteArray() << "someone";
}

void tst_VideoIds::vimeoRedirect()
{
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(QString, id);
    StandInServer server;
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!location.isEmpty())
        headers.append({"Location", location});
    server.answer("/someone", status, "<html><title>someone</title></html>", headers);
    FhVideoIdEdit field;
    field.setVideoType(FhVideoIdEdit::Vimeo);
    field.show();
    QSignalSpy finished(&field, &FhVideoIdEdit::editingFinished);
    paste(field, "https://vimeo.com/someone");
    QCOMPARE(field.videoId(), "someone");
    QCOMPARE(finished.count(), 1);
    QTRY_COMPARE(server.requestLines.size(), 1);
    QCOMPARE(server.asked.first(), QUrl("https://vimeo.com/someone"));
    if (id == "someone") {
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
    } else {
        QTRY_COMPARE(finished.count(), 2);
    }
    QCOMPARE(field.videoId(), id);
}

void tst_VideoIds::youTubeData_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("value"); // empty: nothing answered
    const QByteArray json = R"({"items":[{"snippet":{"title":"Hall tour","description":"A walk"}}]})";
    QTest::newRow("title") << 200 << json << int(VideoDataTitle) << "Hall tour";
    QTest::newRow("description") << 200 << json << int(VideoDataDescription) << "A walk";
    QTest::newRow("no-items") << 200 << QByteArray(R"({"items":[]})") << int(VideoDataTitle) << "";
    QTest::newRow("no-snippet") << 200 << QByteArray(R"({"items":[{}]})") << int(VideoDataTitle) << "";
    QTest::newRow("error-reply") << 403 << json << int(VideoDataTitle) << "";
}

void tst_VideoIds::youTubeData()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, item);
    QFETCH(QString, value);
    QSettings().setValue("services/youtubeapikey", "AIzaTESTKEYTESTKEYTESTKEYTESTKEYTESTKEY");
    FhLibrarySettings::apply();
    StandInServer server;
    server.answer("/youtube/v3/videos", status, body);
    FhDataFromVideo data;
    QSignalSpy answered(&data, &FhDataFromVideo::returnDataItem);
    data.requestYouTube("vid1", VideoDataItem(item));
    QTRY_COMPARE(data.pendingCount(), 0);
    QCOMPARE(server.asked.first().scheme(), "https");
    QCOMPARE(server.asked.first().host(), "www.googleapis.com");
    const QUrlQuery query(server.asked.first());
    QCOMPARE(query.queryItemValue("id"), "vid1");
    QCOMPARE(query.queryItemValue("key"), "AIzaTESTKEYTESTKEYTESTKEYTESTKEYTESTKEY");
    QCOMPARE(query.queryItemValue("part"), "snippet,contentDetails");
    QCOMPARE(query.queryItemValue("type"), "video");
    QCOMPARE(answered.count(), value.isEmpty() ? 0 : 1);
    if (!value.isEmpty()) {
        QCOMPARE(answered.first().at(0).toString(), "vid1");
        QCOMPARE(answered.first().at(1).value<VideoDataItem>(), VideoDataItem(item));
        QCOMPARE(answered.first().at(2).toString(), value);
    }
}

void tst_VideoIds::youTubeWithoutKeyAsksNothing()
{
    StandInServer server;
    FhDataFromVideo data;
    data.requestYouTube("vid1", VideoDataTitle);
    QCOMPARE(data.pendingCount(), 0);
    QCOMPARE(server.asked.size(), 0);
}

void tst_VideoIds::vimeoData()
{
    StandInServer server;
    server.answer("/api/v2/video/123%2Fabc.json", 200, R"([{"id":123,"title":"Attic","description":"Dusty"}])");
    server.answer("/api/v2/video/..%2F..%2Fadmin.json", 200, R"([{"title":"should be asked encoded"}])");
    FhDataFromVideo data;
    QSignalSpy answered(&data, &FhDataFromVideo::returnDataItem);
    data.requestVimeo("123/abc", VideoDataDescription);
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.first().at(2).toString(), "Dusty");
    QCOMPARE(server.asked.first().scheme(), "https");
    QCOMPARE(server.requestLines.first(), QByteArray("GET /api/v2/video/123%2Fabc.json HTTP/1.1"));
    // An id cannot walk to another path of the service.
    data.requestVimeo("../../admin", VideoDataTitle);
    QTRY_COMPARE(answered.count(), 2);
    QCOMPARE(server.requestLines.last(), QByteArray("GET /api/v2/video/..%2F..%2Fadmin.json HTTP/1.1"));
    // An error page answers nothing.
    data.requestVimeo("999", VideoDataTitle);
    QTRY_COMPARE(data.pendingCount(), 0);
    QCOMPARE(answered.count(), 2);
}

void tst_VideoIds::replacedRequest()
{
    StandInServer server;
    server.answer("/api/v2/video/77.json", 200, R"([{"title":"Cellar","description":"Dark"}])");
    FhDataFromVideo data;
    QSignalSpy answered(&data, &FhDataFromVideo::returnDataItem);
    data.requestVimeo("77", VideoDataTitle);
    data.requestVimeo("77", VideoDataDescription);
    QCOMPARE(data.pendingCount(), 1);
    QTRY_COMPARE(server.requestLines.size(), 2);
    QTRY_COMPARE(data.pendingCount(), 0);
    QTest::qWait(50);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.first().at(1).value<VideoDataItem>(), VideoDataDescription);
    QCOMPARE(answered.first().at(2).toString(), "Dark");
}

void tst_VideoIds::pageTitles_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("title"); // empty: nothing answered
    QTest::newRow("page-title") << 200 << QByteArray("<html><head><title>Hall &amp; more</title></head></html>") << "Hall &amp; more";
    QTest::newRow("utf8-title") << 200 << QByteArray("<title>K\xc3\xbc" "che</title>") << QString::fromUtf8("K\u00fcche");
    QTest::newRow("no-title") << 200 << QByteArray("<html><body>x</body></html>") << "";
    QTest::newRow("upper-case-tag-not-read") << 200 << QByteArray("<TITLE>x</TITLE>") << "";
    QTest::newRow("error-page-no-title") << 404 << QByteArray("<title>404 Not Found</title>") << "";
    QTest::newRow("server-error-no-title") << 500 << QByteArray("<title>Internal Error</title>") << "";
}

void tst_VideoIds::pageTitles()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);
    StandInServer server;
    server.answer("/page", status, body);
    FhTitleFromWebpage page;
    QSignalSpy answered(&page, &FhTitleFromWebpage::returnTitle);
    const QUrl url("https://example.org/page");
    page.request(url);
    QTRY_COMPARE(server.requestLines.size(), 1);
    QTest::qWait(100);
    QCOMPARE(answered.count(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        QCOMPARE(answered.first().at(0).toString(), title);
        QCOMPARE(answered.first().at(1).toUrl(), url);
    }
}

void tst_VideoIds::videoFileLists()
{
    QCOMPARE(FhVideoFile::videoWildcards(), "*.m4v *.mp4 *.mov *.webm *.mpg *.mpeg *.avi");
    QCOMPARE(FhVideoFile::videoFilterWithAll(), "Videos (*.m4v *.mp4 *.mov *.webm *.mpg *.mpeg *.avi);; All Files(*.*)");
    QCOMPARE(FhVideoFile("/none/clip.avi").frameSize(), QSize());
}

QTEST_MAIN(tst_VideoIds)
#include "tst_videoids.moc"
