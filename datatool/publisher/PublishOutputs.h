#pragma once

#include <QList>
#include <QString>

namespace qz7::publisher {

// A file that a publish writes: the script, the table list, the CSV listing (text files), or
// the command store whose table register it fills.
struct PublishOutput {
    QString path;
    QString role;        // how messages name it: "the script file (--out)"
    bool store = false;  // the command store: a store that must exist already
};

// What else a command reads that no output may replace: the files its command line came from
// (the connection file; path and role as for an output), and the stores of the programs' own
// folder when the run's store folder is another one.
struct OtherInputs {
    QList<PublishOutput> files;
    QString programFolder;
};

// Refuses, before a run starts or a file is written, outputs that would destroy what the
// publish reads or keeps, and outputs that cannot be written; qz7 publish and the publisher
// window's save buttons both ask it. Throws runtime::TextFileError naming the output and the
// file it would replace when an output is
// - the source's file (the Data Source of connectionText when its provider opens a file) or a
//   file of other.files,
// - the catalogue store of storeFolder or a lock file of its stores, or, for a text file, any
//   store there or its qz7.ini, or
//   any store or the qz7.ini of other.programFolder (a store name without regard to letter
//   case, as stores are looked up), or
// - another output of the list;
// "the same file" follows links and compares devices and inodes, so a link or a second name
// of an input counts; a file that does not exist yet is compared by the path a write reaches.
// Then each output's folder must exist and be writable, and an existing output must be a
// writable file; a command store must exist.
void checkPublishOutputs(const QString& connectionText, const QString& storeFolder,
                         const QList<PublishOutput>& outputs, const OtherInputs& other = {});

}  // namespace qz7::publisher
