#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace qz7::runtime {

// One company database of the register QZ7TDataSource in config.dat.
struct Company {
    qint32 id = 0;  // TDTSID, never 0
    QString name;   // TDTSName
};

// The companies of the register, by TDTSID. Throws db::Error when the store cannot be opened or
// read.
std::vector<Company> readCompanyRegister(const QString& configConnectionText);

// Why the register cannot be read, for the picker to show: names the file (never the password)
// and the store's own reason.
QString companyRegisterProblem(const QString& configConnectionText, const QString& reason);

}  // namespace qz7::runtime
