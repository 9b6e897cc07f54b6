#pragma once

#include <QString>
#include <vector>

#include "CopySteps.h"

namespace qz7::update {

// The texts a run shows.
inline const QString kConfirmQuestion = QStringLiteral(
    "ท่านได้ทำการสำรองข้อมูลไว้แล้ว และยืนยันที่ต้องการทำการปรับปรุง ตามรายละเอียดนี้");
inline const QString kEmptyTextMessage = QStringLiteral("กรุณาตรวจสอบข้อมูลเริ่มต้น");
inline const QString kDoneMessage = QStringLiteral("ปรับปรุงข้อมูล เรียบร้อยแล้ว");
inline const QString kFailedMessage =
    QStringLiteral("ปรับปรุงข้อมูลผิดพลาด ข้อมูลจะไม่มีการแก้ไข  - ");

// What a run reads: the connection texts and the ticked check boxes.
struct UpdateOptions {
    Mode mode = Mode::Register;
    QString fromText;      // source of the copy modes
    QString toText;        // target of every mode
    QString registerText;  // command store whose register the register mode reads
    Groups groups;
};

// Rows added (or, counted, that would be added) to one table.
struct TableRows {
    QString table;
    int rows = 0;
};

struct UpdateResult {
    bool ok = false;
    QString error;                // the failure's description
    std::vector<TableRows> added;  // per step that ran, in step order
    int total() const;
};

// Where a run shows its progress, pointer and closing message: the window or `qz7 update`.
class UpdateSink {
public:
    virtual ~UpdateSink() = default;
    virtual void progressMaximum(int maximum) = 0;  // the value goes back to 0
    virtual void progressValue(int value) = 0;
    virtual void busy(bool on) = 0;
    virtual void pump() {}  // the window repaints
    virtual void message(const QString& text, bool error) = 0;
};

// One mode run: every row it adds goes into one transaction on the target, committed at the
// end; any failure rolls it back, so the target keeps nothing of the run, and ends with the
// failure message followed by the error's description. The source and the command store are
// only read. Never throws.
UpdateResult runUpdate(const UpdateOptions& options, UpdateSink& sink);

// The same lookups without writing anything: the rows each gated step of the mode would add.
// Never throws; a failure is in the result.
UpdateResult countUpdate(const UpdateOptions& options);

// "QZ7TCommand 2, QZ7TReport 0", in step order; "nothing" when no step ran.
QString rowsText(const std::vector<TableRows>& rows);

}  // namespace qz7::update
