/*
 * Checks two functions of the tray icon with tables of cases: one cuts a title to the tip's byte
 * limit without splitting a character, the other turns an icon number and a mouse message into an
 * action. Neither test needs a tray or a window.
 */
#include <gtest/gtest.h>

#include "TrayIcon.h"
#include "TrayTip.h"

using namespace qz7::alerter;

namespace {

// Each letter is one byte in UTF-8, so the count is also the length in bytes.
QString ascii(int count) {
    return QString(count, QLatin1Char('A'));
}

struct TipCase {
    const char* name;
    QString title;
    QString expected;
};

TEST(TrayTip, CutToSixtyThreeBytesBetweenCharacters) {
    // In the Thai title the first 32 characters take a byte each and leave 31. Ten Thai characters
    // of three bytes bring it to 62, and an eleventh would end at 65, so the cut comes after the
    // tenth.
    const TipCase cases[] = {
        {"short title", QStringLiteral(" ZEB Alerter V.4.23.26.20261216"), QStringLiteral(" ZEB Alerter V.4.23.26.20261216")},
        {"empty", QString(), QString()},
        {"63 ASCII bytes fit", ascii(63), ascii(63)},
        {"64 ASCII bytes", ascii(64), ascii(63)},
        {"long ASCII", ascii(200), ascii(63)},
        // A Thai letter is three bytes: one that would end at byte 64 is left out whole.
        {"Thai letter across the limit", ascii(61) + QStringLiteral("ก"), ascii(61)},
        {"Thai letter ending at the limit", ascii(60) + QStringLiteral("กข"), ascii(60) + QStringLiteral("ก")},
        // จ and its tone mark ้ stay together: jo jan would fit, its mark would not.
        {"Thai letter with its tone mark", ascii(57) + QStringLiteral("แจ้ง"), ascii(57) + QStringLiteral("แ")},
        {"Thai title", QStringLiteral(" ZEB Alerter V.4.23.26.20261216 แจ้งเตือนเอกสารรออนุมัติ"),
         QStringLiteral(" ZEB Alerter V.4.23.26.20261216 แจ้งเตือนเ")},
        {"all Thai", QStringLiteral("ระบบแจ้งเตือนเอกสารรออนุมัติของบริษัทตัวอย่างจำกัด"),
         QStringLiteral("ระบบแจ้งเตือนเอกสารรอ")},
    };
    for (const TipCase& c : cases) {
        const QString tip = trayTip(c.title);
        EXPECT_EQ(tip, c.expected) << c.name;
        EXPECT_LE(tip.toUtf8().size(), kTrayTipBytes) << c.name;
        // The tip is a plain beginning of the title: no dots are added where it was cut.
        EXPECT_TRUE(c.title.startsWith(tip)) << c.name;
    }
}

// A double-click also sends a left press and release, so these must do nothing of their own. The
// last two rows use a message that would act, but with another icon number, to show that both
// values are tested.
TEST(TrayTip, OnlyDoubleClickAndRightPressOnTheAlertersIconAct) {
    const struct {
        int iconId;
        int mouseMessage;
        TrayAction expected;
    } cases[] = {
        {kTrayIconId, kMouseLeftDoubleClick, TrayAction::ShowMain},
        {kTrayIconId, kMouseRightButtonDown, TrayAction::PopupMenu},
        {kTrayIconId, kMouseLeftButtonDown, TrayAction::None},
        {kTrayIconId, kMouseLeftButtonUp, TrayAction::None},
        {kTrayIconId, 517, TrayAction::None},  // right button released
        {kTrayIconId, 512, TrayAction::None},  // mouse moved
        {kTrayIconId + 1, kMouseLeftDoubleClick, TrayAction::None},
        {0, kMouseRightButtonDown, TrayAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trayAction(c.iconId, c.mouseMessage), c.expected) << c.iconId << " " << c.mouseMessage;
}

}  // namespace
