/*
 * Turns CRLF into LF for a text box and back.
 */
#include "frmBoxLines.h"

#include <QPlainTextEdit>

#include "db/LineBreak.h"

namespace qz7::datatool {

QString boxText(const QPlainTextEdit& box) {
    return box.toPlainText().replace(u'\n', db::kCrLf);
}

void setBoxText(QPlainTextEdit& box, const QString& text) {
    QString lines = text;
    // A lone LF stays, so boxText returns it as CRLF.
    lines.replace(db::kCrLf, QStringLiteral("\n"));
    box.setPlainText(lines);
}

}  // namespace qz7::datatool
