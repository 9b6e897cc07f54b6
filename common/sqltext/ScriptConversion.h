#pragma once

#include <QString>
#include <optional>

#include "ScriptTables.h"
#include "ScriptTarget.h"

namespace qz7::sqltext {

// A script as written for a database kind, and how many of its statements were left as comments
// because the kind has no form for them.
struct ConvertedScript {
    QString text;
    int commentedStatements = 0;
};

// Turns the publisher's SQL Server scripts into scripts for the database kind of the publisher's
// kind list:
//   MSSQL, SYBASE                         the text unchanged
//   PROTGESSQL, MYSQL, FIREBIRD, INTERBASE statement by statement for PostgreSQL,
//                                         MariaDB/MySQL or Firebird: each statement ends with
//                                         ";" in place of its batch separator line; one the
//                                         target has no form for stays as a comment that says why
//   every other kind                      the text unchanged after a first comment line saying
//                                         that no conversion was made for it
// One converter serves the sections of one script file: what it learns of the tables from the
// CREATE TABLE statements it converts or learns shapes the later sections.
class ScriptConverter {
public:
    // `separator` is the batch separator the script was written with, the run's own.
    explicit ScriptConverter(const QString& kind, const QString& separator = QStringLiteral("GO"));

    // Reads the CREATE TABLE statements of a script for their columns without writing anything,
    // for sections that come without their table section.
    void learnTables(const QString& script);

    ConvertedScript convert(const QString& script);

private:
    QString kind_;
    QString separator_;
    std::optional<ScriptTarget> target_;
    ScriptTables tables_;
};

// The one-section form of ScriptConverter::convert.
ConvertedScript convertScript(const QString& script, const QString& kind,
                              const QString& separator = QStringLiteral("GO"));

// The line a script for a kind that is not converted begins with.
QString notConvertedLine(const QString& kind);

}  // namespace qz7::sqltext
