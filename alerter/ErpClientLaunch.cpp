#include "ErpClientLaunch.h"

#include <QFileInfo>

#include "runtime/DataHelper.h"
#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

using runtime::DataHelper;

QString erpClientParameters(const AlertRow& row) {
    const QString& branch = row.columns[kAlertBranch];
    const QString branchPart = branch.isEmpty() ? QString() : QStringLiteral(" /AB=") + branch;
    return QStringLiteral("/U=") + row.columns[kAlertUserName] + QStringLiteral(" /P=") + row.password.reveal() +
           QStringLiteral(" /DTSID=") + row.columns[kAlertCompanyId] + branchPart + QStringLiteral(" /ULD=True /SN=") +
           row.columns[kAlertCommandCode];
}

QString erpClientProgram(const AlertRow& row, const QString& commandConnection, const QString& programFolder) {
    const QString fileName =
        DataHelper::LookupValue(QStringLiteral("TCmdAlias"), row.columns[kAlertCommandCode], QString(), QVariant(),
                                QStringLiteral("TCmGShell"), QStringLiteral("QZ7VCommand"), commandConnection);
    if (fileName.isEmpty()) return {};
    // The register is written on Windows, where a relative path may use '\'.
    QString folder = programFolder;
    while (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    const QString path = folder + u'/' + QString(fileName).replace(u'\\', u'/');
    return QFileInfo(path).isFile() ? path : QString();
}

void startErpClient(const AlertRow& row, const QString& commandConnection, const QString& programFolder,
                    const ProgramStarter& start) {
    QString program;
    runtime::skipOnError([&] { program = erpClientProgram(row, commandConnection, programFolder); });
    if (program.isEmpty()) return;
    runtime::skipOnError([&] { start(program, erpClientParameters(row)); });
}

ProgramStarter startProgramStarter() {
    return [](const QString& path, const QString& parameters) {
        runtime::SharedUtility::StartProgram(path, parameters, 0, 0);
    };
}

}  // namespace qz7::alerter
