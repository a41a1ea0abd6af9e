// Icons for a screen of device-pixel ratio 2: the pixmap holds twice the
// pixels and shows at the logical size.

#include "fhiconpixmap.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

class tst_IconPixmap : public QObject
{
    Q_OBJECT
private slots:
    void scaledForRatio_data();
    void scaledForRatio();
    void fromFile();
};

void tst_IconPixmap::scaledForRatio_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("16-at-ratio-2-is-32") << QSize(100, 50) << QSize(16, 16) << int(Qt::IgnoreAspectRatio) << QSize(32, 32);
    QTest::newRow("keep-aspect-fits-inside") << QSize(100, 50) << QSize(16, 16) << int(Qt::KeepAspectRatio) << QSize(32, 16);
}

void tst_IconPixmap::scaledForRatio()
{
    QFETCH(QSize, source);
    QFETCH(QSize, logical);
    QFETCH(int, mode);
    QFETCH(QSize, pixels);
    QWidget widget;
    widget.show();
    QCOMPARE(widget.devicePixelRatioF(), 2.0);
    QImage image(source, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QPixmap pixmap = iconPixmap(&widget, image, logical, Qt::AspectRatioMode(mode));
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    // Without a widget the application's ratio applies.
    QCOMPARE(iconPixmap(nullptr, image, logical, Qt::AspectRatioMode(mode)).size(), pixels);
}

void tst_IconPixmap::fromFile()
{
    QWidget widget;
    const QPixmap icon = iconPixmapFromFile(&widget, QStringLiteral(":/images/about.png"), QSize(18, 18));
    QCOMPARE(icon.size(), QSize(36, 36));
    QVERIFY(iconPixmapFromFile(&widget, QStringLiteral(":/images/none.png"), QSize(18, 18)).isNull());
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_IconPixmap test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_iconpixmap.moc"
