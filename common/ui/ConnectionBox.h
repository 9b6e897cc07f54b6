#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace qz7::ui {

// The box for a connection text. It holds the real text but shows it through
// db::maskedConnectionText, every password value (also one inside Extended Properties or an ODBC
// string) as the mask; the user edits everything else as usual. A password whose shown value is
// still the mask keeps its real value; any other value typed there becomes the new password.
class ConnectionBox : public QWidget {
    Q_OBJECT

public:
    explicit ConnectionBox(QWidget* parent = nullptr);

    // The real connection text, passwords included.
    QString text() const { return text_; }
    void setText(const QString& text);
    void clear() { setText(QString()); }

    // The line the user edits; it shows the masked text.
    QLineEdit* editor() const { return editor_; }

    // A box that only shows its text: read-only, on the button-face colour. Tab passes it by; a
    // click still puts the cursor in it, to scroll or copy.
    void makeDisplayOnly();

private:
    void displayEdited(const QString& display);
    void hidePasswords();
    void showDisplay(const QString& display);

    QLineEdit* editor_;
    QString text_;
    // The real passwords (raw, as written) by their keys' path (db::PasswordSpan), as set or as
    // left by the last finished edit that reads: a display that keeps the mask, or passes through
    // an unreadable state, gets them back from here.
    QHash<QString, QString> passwords_;
};

}  // namespace qz7::ui
