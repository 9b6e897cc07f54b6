/*
 * Shortens a title to the tray tip's byte limit and maps tray mouse messages to actions, without
 * keeping state.
 */
#include "TrayTip.h"

#include <QTextBoundaryFinder>

#include "TrayIcon.h"

namespace qz7::alerter {

QString trayTip(const QString& title) {
    if (title.toUtf8().size() <= kTrayTipBytes) return title;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, title);
    qsizetype fits = 0;
    // Thai letters take 3 bytes each, so 21 bare ones fill the 63 bytes; at the end of the text
    // toNextBoundary gives -1.
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        if (QStringView(title).left(end).toUtf8().size() > kTrayTipBytes) break;
        fits = end;
    }
    return title.left(fits);
}

TrayAction trayAction(int iconId, int mouseMessage) {
    if (iconId != kTrayIconId) return TrayAction::None;
    switch (mouseMessage) {
        case kMouseLeftDoubleClick: return TrayAction::ShowMain;
        case kMouseRightButtonDown: return TrayAction::PopupMenu;
        default: return TrayAction::None;
    }
}

}  // namespace qz7::alerter
