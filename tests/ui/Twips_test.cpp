/*
 * Checks the conversion between twips, 1440 to the inch, and pixels at a given DPI, first on plain
 * numbers and then on a rectangle scaled for a widget.
 */
#include <QWidget>
#include <QtTest>

#include "ui/Twips.h"

using namespace qz7::ui;

class TwipsTest : public QObject {
    Q_OBJECT

private slots:
    void convertsAtTheGivenDpi_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one inch at 96") << 1440 << 96 << 96;
        // 10440 * 96 / 1440 = 696, and the same width at 120 DPI gives 870.
        QTest::newRow("form width at 96") << 10440 << 96 << 696;
        QTest::newRow("form width at 120") << 10440 << 120 << 870;
        QTest::newRow("rounds half up") << 7 << 96 << 0;
        QTest::newRow("fifteen twips a pixel") << 15 << 96 << 1;
        QTest::newRow("negative") << -375 << 96 << -25;
        QTest::newRow("zero") << 0 << 144 << 0;
    }
    void convertsAtTheGivenDpi() {
        QFETCH(int, twips);
        QFETCH(int, dpi);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips, dpi), pixels);
    }

    void pixelsBackToTwips() {
        QCOMPARE(pixelsToTwips(96, 96), 1440);
        QCOMPARE(pixelsToTwips(1, 96), 15);
        // A DPI of zero must give 0 and not divide by zero.
        QCOMPARE(pixelsToTwips(10, 0), 0);
    }

    void widgetUsesItsScreensLogicalDpi() {
        QWidget w;
        const int dpiX = w.logicalDpiX();
        const int dpiY = w.logicalDpiY();
        // Horizontal values scale by dpiX and vertical ones by dpiY, so the expectation holds on
        // screens where the two differ.
        QCOMPARE(twipsRect(1440, 2880, 720, 1440, w),
                 QRect(dpiX, 2 * dpiY, twipsToPixels(720, dpiX), dpiY));
    }
};

QTEST_MAIN(TwipsTest)
#include "Twips_test.moc"
