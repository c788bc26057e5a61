// The hyperlink label: the address a click opens, click order, keys, fitting to the text, hover colour.
#include "ASLink.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;

Q_DECLARE_METATYPE(TURLType)
Q_DECLARE_METATYPE(TShadowPosition)

namespace {
// A font whose sizes are known here: " " is 4 x 13 pixels, "Quorvel" 44 x 13, "grown considerably" 108 x 13.
QFont KnownFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    if (QFontInfo(font).family() != QStringLiteral("DejaVu Sans"))
        qFatal("DejaVu Sans is missing (fontconfig installs it)");
    return font;
}
} // namespace

class ASLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void clickOpensTheBuiltAddress_data();
    void clickOpensTheBuiltAddress();
    void clickRunsOnClickFirstEvenWhenDisabledAddress();
    void doubleClickOpensOnce();
    void keysNeverOpenTheAddress();
    void emptyCaptionIsOneSpaceWide();
    void rightAlignedKeepsItsRightEdge();
    void shadowAddsItsSizeWhateverThePosition_data();
    void shadowAddsItsSizeWhateverThePosition();
    void hoverShowsLinkColourAndRestores();
};

void ASLinkTest::clickOpensTheBuiltAddress_data()
{
    QTest::addColumn<TURLType>("type");
    QTest::addColumn<bool>("typeAdd");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("http host") << TURLType::utHttp << true << "www.example.org"
                               << ""
                               << "http://www.example.org";
    QTest::newRow("http page") << TURLType::utHttp << true << "www.example.org"
                               << "index.html"
                               << "http://www.example.org/index.html";
    QTest::newRow("https") << TURLType::utHttps << true << "example.org/a"
                           << ""
                           << "https://example.org/a";
    QTest::newRow("mailto, the initial kind") << TURLType::utMailto << true << "team@example.org"
                                              << ""
                                              << "mailto:team@example.org";
    QTest::newRow("file") << TURLType::utFile << true << "/tmp"
                          << "x.txt"
                          << "file:///tmp/x.txt";
    QTest::newRow("news") << TURLType::utNews << true << "comp.lang"
                          << ""
                          << "news:comp.lang";
    QTest::newRow("no prefix") << TURLType::utFtp << false << "www.example.org"
                               << ""
                               << "www.example.org";
    QTest::newRow("no prefix, page") << TURLType::utHttp << false << "x.org"
                                     << "p"
                                     << "x.org/p";
    QTest::newRow("long address not cut") << TURLType::utHttps << true << QString(120, QLatin1Char('a')) << ""
                                          << "https://" + QString(120, 'a');
}

void ASLinkTest::clickOpensTheBuiltAddress()
{
    QFETCH(TURLType, type);
    QFETCH(bool, typeAdd);
    QFETCH(QString, address);
    QFETCH(QString, file);
    QFETCH(QString, expected);

    TASLink link;
    link.setCaption(QStringLiteral("site"));
    link.setURLType(type);
    link.setURLTypeAdd(typeAdd);
    link.setURLAdr(address);
    link.setURLFile(file);
    QStringList opened;
    link.setShellOpen([&](const QString& target) {
        opened << target;
        return true;
    });
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(opened, QStringList{expected});
    // A right click or a press that ends outside is no click.
    QTest::mouseClick(&link, Qt::RightButton);
    QTest::mousePress(&link, Qt::LeftButton);
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(link.width() + 5, 1));
    QCOMPARE(opened.size(), 1);
}

void ASLinkTest::clickRunsOnClickFirstEvenWhenDisabledAddress()
{
    TASLink link;
    link.setCaption(QStringLiteral("site"));
    link.setURLAdr(QStringLiteral("example.org"));
    QStringList order;
    connect(&link, &TASLink::clicked, &link, [&] { order << QStringLiteral("OnClick"); });
    link.setShellOpen([&](const QString&) {
        order << QStringLiteral("open");
        return false;
    });
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(order, (QStringList{QStringLiteral("OnClick"), QStringLiteral("open")}));
    QVERIFY(!link.LaunchAddress()); // the desktop refused it

    order.clear();
    link.setURLEnabled(false);
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(order, QStringList{QStringLiteral("OnClick")});
    QVERIFY(!link.LaunchAddress());
}

void ASLinkTest::doubleClickOpensOnce()
{
    TASLink link;
    link.setCaption(QStringLiteral("www.example.org"));
    link.setURLAdr(link.caption());
    int opened = 0;
    int clicks = 0;
    link.setShellOpen([&](const QString&) {
        ++opened;
        return true;
    });
    connect(&link, &TASLink::clicked, &link, [&] { ++clicks; });
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    // Through the window, as the desktop delivers it: press, release, press (seen as a double click),
    // release.
    QTest::mouseDClick(link.windowHandle(), Qt::LeftButton, {}, link.rect().center());
    QCOMPARE(opened, 1);
    QCOMPARE(clicks, 1);
    // Clicks apart from each other open it each time.
    QTest::mouseClick(link.windowHandle(), Qt::LeftButton, {}, link.rect().center());
    QCOMPARE(opened, 2);
}

void ASLinkTest::keysNeverOpenTheAddress()
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* target = new QLineEdit(&window);
    target->move(0, 40);
    auto* link = new TASLink(&window);
    link->setCaption(QStringLiteral("&Site"));
    link->setFocusControl(target);
    int opened = 0;
    link->setShellOpen([&](const QString&) {
        ++opened;
        return true;
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Space);
    // The accelerator moves the focus to the focus control and opens nothing.
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(target->hasFocus());
    QVERIFY(link->focusControlFocused());
    QCOMPARE(opened, 0);
    QCOMPARE(link->focusPolicy(), Qt::NoFocus);

    delete target;
    QCOMPARE(link->focusControl(), nullptr);
}

void ASLinkTest::emptyCaptionIsOneSpaceWide()
{
    TASLink link;
    link.setFont(KnownFont());
    link.setCaption(QStringLiteral("x"));
    link.setCaption(QString());
    // A space and the link's margins: 3 pixels across, 1 down.
    QCOMPARE(link.size(), QSize(4 + 3, 13 + 1));

    // Off, the size stays whatever the text.
    link.setAutoSize(false);
    link.resize(200, 30);
    link.setCaption(QStringLiteral("a much longer caption"));
    QCOMPARE(link.size(), QSize(200, 30));
}

void ASLinkTest::rightAlignedKeepsItsRightEdge()
{
    QWidget parent;
    auto* link = new TASLink(&parent);
    link->setFont(KnownFont());
    link->setAlignment(TAlignment::taRightJustify);
    link->setGeometry(300, 10, 65, 17);
    link->setCaption(QStringLiteral("short"));
    const int rightEdge = link->x() + link->width();
    const int shortWidth = link->width();
    for (const char* caption : {"a much longer caption", "mid", "short", "short"}) {
        link->setCaption(QString::fromLatin1(caption));
        QCOMPARE(link->x() + link->width(), rightEdge);
    }
    QCOMPARE(link->width(), shortWidth);

    // Left alignment keeps the left edge instead.
    link->setAlignment(TAlignment::taLeftJustify);
    const int left = link->x();
    link->setCaption(QStringLiteral("grown considerably"));
    QCOMPARE(link->x(), left);
    QCOMPARE(link->width(), 108 + 3);
}

void ASLinkTest::shadowAddsItsSizeWhateverThePosition_data()
{
    QTest::addColumn<TShadowPosition>("position");
    QTest::newRow("left top") << TShadowPosition::spLeftTop;
    QTest::newRow("left bottom") << TShadowPosition::spLeftBottom;
    QTest::newRow("right bottom") << TShadowPosition::spRightBottom;
    QTest::newRow("right top") << TShadowPosition::spRightTop;
}

void ASLinkTest::shadowAddsItsSizeWhateverThePosition()
{
    QFETCH(TShadowPosition, position);
    const QFont font = KnownFont();
    const QString text = QStringLiteral("Quorvel"); // 44 x 13
    const struct
    {
        int shadow;
        QSize size;
    } cases[] = {{0, {44, 13}}, {1, {45, 14}}, {3, {47, 16}}};
    for (const auto& c : cases) {
        QRect rect(5, 7, 400, 50);
        const int height = DrawShadowedText(nullptr, font, text, position, Qt::white, c.shadow, 0, rect);
        QCOMPARE(rect.topLeft(), QPoint(5, 7));
        QCOMPARE(rect.size(), c.size);
        QCOMPARE(height, c.size.height());
    }
}

void ASLinkTest::hoverShowsLinkColourAndRestores()
{
    TASLink link;
    link.setFontColor(QColor(0, 0, 128));
    link.setLinkColor(Qt::red);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    QCOMPARE(link.fontColor(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    QCOMPARE(link.fontColor(), QColor(0, 0, 128));
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
}

QTEST_MAIN(ASLinkTest)
#include "tst_ASLink.moc"
