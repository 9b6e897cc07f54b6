#pragma once

#include <QString>

#include "db/Error.h"

namespace qz7::compare {

// The two databases of a comparison: From is the reference, To the database checked against it.
enum class Side { From, To };
QString sideName(Side side);  // "From", "To"

struct CompareOptions {
    QString fromText;  // connection texts
    QString toText;
    bool compareFieldCounts = false;  // also report tables whose column counts differ
};

// Where a comparison run puts its result lines.
class CompareSink {
public:
    virtual ~CompareSink() = default;
    virtual void clearLines() = 0;
    virtual void addLine(const QString& line) = 0;
    // Called between tables, so a window can repaint while a long run goes on.
    virtual void pump() {}
};

// The error that ended a run: the connection layer's error, its text led by the side that
// failed ("To database: ..."), so the user knows which connection text is at fault.
class CompareError : public db::Error {
public:
    CompareError(Side side, const db::Error& cause);
    Side side() const { return side_; }
    const db::Error& cause() const { return cause_; }

private:
    Side side_;
    db::Error cause_;
};

// Compares the tables of From and To: a kind 0 line for each table of From that To lacks, a kind
// 1 line for each table of To that From lacks and, when asked, a kind 2 line for each table of
// both whose column counts differ. Only catalogue entries of kind "TABLE" take part; names match
// as the other database matches them. The sink is cleared first; lines arrive unsorted, From's
// tables first. Each database is opened once for the run and only read. The first failure ends
// the run with CompareError; the lines found before it have reached the sink.
void runTableComparison(const CompareOptions& options, CompareSink& sink);

}  // namespace qz7::compare
