#pragma once

#include <QString>

#include "TestSupport.h"

namespace qz7::test {

// Copies the Access sample file name (from fixturesFolder()/access) into folder, writable, and
// gives the copy's path; empty when the shared fixtures are absent. Tests never open the shared
// files themselves.
QString copyAccessFixture(const TempFolder& folder, const QString& name);

// The connection text of a Jet file, with a database password when one is given.
QString jetConnectionText(const QString& path, const QString& password = QString());

// The expected text kept in tests/fixtures/jet, byte for byte (CRLF line ends).
QString expectedJetText(const QString& name);

constexpr const char* kAccessFixturesAbsent =
    "the Access sample files are absent (set QZ7_FIXTURES or provide ../shared/fixtures/access)";

}  // namespace qz7::test

// Declares path as a copy of the Access sample file name in folder, or skips the test visibly.
#define QZ7_ACCESS_FIXTURE(path, folder, name)                             \
    const QString path = ::qz7::test::copyAccessFixture((folder), (name)); \
    if (path.isEmpty()) GTEST_SKIP() << ::qz7::test::kAccessFixturesAbsent
