/*
 * Reads the registered companies from the configuration store and words the message for when that
 * fails.
 */
#include "CompanyRegister.h"

#include "db/ConnectionText.h"
#include "db/NativePath.h"
#include "db/Open.h"
#include "db/PasswordMask.h"

namespace qz7::runtime {

std::vector<Company> readCompanyRegister(const QString& configConnectionText) {
    const db::ConnectionPtr connection = db::open(configConnectionText);
    auto rows = connection->query(QStringLiteral("SELECT TDTSID, TDTSName FROM QZ7TDataSource ORDER BY TDTSID"));
    std::vector<Company> companies;
    while (rows->next()) companies.push_back({rows->value(0).toInt(), rows->value(1).toString()});
    return companies;
}

QString companyRegisterProblem(const QString& configConnectionText, const QString& reason) {
    QString file;
    // Malformed connection text makes parse throw as well; its masked form then stands in for the
    // path, so a message still results.
    try {
        file = db::nativePath(db::ConnectionText::parse(configConnectionText).dataSource());
    } catch (const db::Error&) {
        file = db::maskedConnectionText(configConnectionText);
    }
    // One arg call fills both places, so a "%2" in the path stays literal.
    return QStringLiteral("The company list cannot be read from \"%1\": %2").arg(file, reason);
}

}  // namespace qz7::runtime
