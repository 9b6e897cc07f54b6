#pragma once

#include <QString>
#include <QUrl>

// Flash Player is gone: a .swf document is played by Ruffle's web player inside a local page,
// player.html in the player folder, which finds the movie in its query.
namespace qz7::dashboard {

inline const QString kPlayerPage = QStringLiteral("player.html");
// The title the player page takes once the movie's first frame is on the screen.
inline const QString kDrawnTitle = QStringLiteral("Chart drawn");
// The player's script, relative to the player folder; the setup script puts it there.
inline const QString kPlayerScript = QStringLiteral("ruffle/ruffle.js");

bool isSwfPath(const QString& path);

// player.html?file=<the movie's file URL, percent-encoded as one value>, so blanks, '#', '%',
// '&' and letters outside ASCII in the path survive.
QUrl playerPageUrl(const QString& playerFolder, const QString& swfPath);

// A self-contained page that says which file is missing (and, when it is the player, how to
// install it).
QString missingFilePage(const QString& path, bool isPlayer);

}  // namespace qz7::dashboard
