#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace qz7::alerter {

// A task row of QZ7TAlerterTask as stored; a NULL value is a null QVariant.
struct TaskRecord {
    QVariant companyId;     // TALTTDTSID
    QVariant userName;      // TALTUserName
    QVariant password;      // TALTUserPassword, enciphered
    QVariant branchCode;    // TALTTBraCode
    QVariant every;         // TALTEvery, minutes
    QVariant bottom;        // TALTBottom, twips
    QVariant right;         // TALTRight, twips
    QVariant autohide;      // TALTAutohide, minutes
    QVariant onChangeOnly;  // TALTOnChangeOnly
    QVariant lastRun;       // TALTLastRun
    QVariant runCount;      // TALTRunCount
};

// The task editor's entries, as typed.
struct TaskEntries {
    QString companyId;  // Text5
    QString userName;   // Text14
    QString password;   // Text1, plain
    QString branchCode; // Text6
    QString every;      // Text12
    QString bottom;     // Text2
    QString right;      // Text8
    QString autohide;   // Text3
    bool onChangeOnly = false;  // Check1
};

// The task numbered id, or nothing when there is none. Throws when the store cannot be read.
std::optional<TaskRecord> loadTask(const QString& alerterConnection, qint32 id);

// Saves the entries as the task whose number taskIdText holds, in one transaction. An empty
// taskIdText gets a new number first (GetNextNumber on the same connection), written into
// taskIdText at once so that it survives a failure later in the save. The row is added when it
// does not exist; every column is written: the password enciphered with cipherKey, the numbers
// converted as the editor converts them, TALTLastRun = now (whole seconds), TALTRunCount = 0.
// Throws, with the transaction rolled back, when anything fails or taskIdText is no task number.
void saveTask(const QString& alerterConnection, const TaskEntries& entries, const QDateTime& now,
              const QString& cipherKey, QString& taskIdText);

// Deletes the task numbered id; gives the number of rows deleted. Throws when the store fails.
int removeTask(const QString& alerterConnection, qint32 id);

// TDTSName of the company numbered companyId in the register of configConnection; empty when
// there is none. Throws when the register cannot be read.
QString companyName(const QString& configConnection, const QVariant& companyId);

// A date and time as the stores keep the runtime's stamps: whole seconds.
QDateTime wholeSeconds(const QDateTime& time);

}  // namespace qz7::alerter
