#pragma once

#include <QByteArray>
#include <QString>

#include "db/Error.h"

namespace qz7::runtime {

// A text file that could not be written. It is a db::Error so that the windows' handler
// boundary reports it with its number and text like every other failure of an action; the
// command line uses path() and reason() for its own form.
class TextFileError : public db::Error {
public:
    TextFileError(int number, const QString& path, const QString& reason);

    const QString& path() const { return path_; }      // absolute, native separators
    const QString& reason() const { return reason_; }  // why, without the path

private:
    QString path_;
    QString reason_;
};

// Throws TextFileError when a file cannot be written at path: its folder is missing, not a
// folder or not writable, or the file is a folder, not a regular file, or read-only (a file
// nobody may write is never replaced behind its owner's back). A link at path is judged by the
// file it points to.
void requireReplaceable(const QString& path);

// Writes texts into files in one encoding. A file is either left as it was or replaced by the
// whole new text: the bytes go to a temporary file of a unique name beside it (QSaveFile), are
// flushed to the disk and the temporary file is renamed over it. A symbolic link at the name
// stays and points to the new file; the file keeps its permissions.
class TextFileWriter {
public:
    // encoding: a code page name as ICU and Qt know it ("UTF-8", "UTF-16", "ISO-8859-1",
    // "windows-874", "TIS-620", ...); empty or "System" for the system's encoding. The programs
    // pass the one their settings name (settings::Qz7Settings::fileEncoding).
    explicit TextFileWriter(QString encoding = {});

    const QString& encoding() const { return encoding_; }

    // Replaces the file at path with the text. Throws TextFileError when the encoding is unknown,
    // the text holds a character the encoding has no code for, or the file cannot be written;
    // the file is then untouched and no temporary file is left.
    void write(const QString& path, const QString& text) const;

    // Writes the text as a line: followed by CRLF.
    void writeLine(const QString& path, const QString& text) const;

private:
    // The bytes of the text in the writer's encoding; throws as write() does, naming path.
    QByteArray encode(const QString& text, const QString& path) const;

    QString encoding_;
};

}  // namespace qz7::runtime
