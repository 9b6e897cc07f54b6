#pragma once

// The numbers of the errors the toolset raises itself, one meaning each; docs/errors.md says who
// raises which. Numbers that a database engine reports are passed on unchanged and mean what that
// engine says; the error's source then names the engine.
namespace qz7::db::errc {

// Connections, sources and stores: ADO's and Jet's numbers for the same failures.
constexpr int kDriverMissing = 3000;      // ADO's "provider failed": its Qt SQL driver is absent
constexpr int kBadConnectionText = 3001;  // ADO's "arguments are of the wrong type or in conflict"
constexpr int kNoSuchView = 3011;         // Jet's "could not find the object"
constexpr int kReadOnlySource = 3027;     // Jet's "database or object is read-only"
constexpr int kWrongPassword = 3031;      // Jet's "not a valid password"
constexpr int kFileMissing = 3044;        // Jet's "not a valid path"
constexpr int kDamagedFile = 3049;        // Jet's "cannot open database ... may be corrupt"
constexpr int kViewSourceMissing = 3078;  // Jet's "cannot find the input table or query"
constexpr int kSeveralStatements = 3219;  // ADO's "operation is not allowed in this context"
constexpr int kServerTimeout = 3234;      // Jet's "ODBC--remote query timeout expired"
constexpr int kNotSupported = 3251;       // ADO's "operation not supported by the provider"
constexpr int kLockedByAnother = 3260;    // Jet's "currently locked by another user"
constexpr int kNoSuchColumn = 3265;       // ADO's "item cannot be found in the collection"
constexpr int kNotADatabase = 3343;       // Jet's "unrecognized database format"
constexpr int kNoSuchKey = 3371;          // Jet's "can't find table or constraint"
constexpr int kNoSuchTable = 3376;        // Jet's "table doesn't exist"
constexpr int kUnknownProvider = 3706;    // ADO's "provider cannot be found"
constexpr int kNoSuchParameter = 3708;    // ADO's "parameter object is improperly defined"
constexpr int kNumberOverflow = 3721;     // ADO's "data value is too large"

// Files: Visual Basic's run-time numbers for the same failures.
constexpr int kBadArgument = 5;        // "invalid procedure call or argument"
constexpr int kBadFileName = 52;       // "bad file name or number"
constexpr int kFileNotFound = 53;      // "file not found"
constexpr int kFileExists = 58;        // "file already exists"
constexpr int kDiskFull = 61;          // "disk full"
constexpr int kPermissionDenied = 70;  // "permission denied"
constexpr int kAccessError = 75;       // "path/file access error": any other failure
constexpr int kPathNotFound = 76;      // "path not found"

}  // namespace qz7::db::errc
