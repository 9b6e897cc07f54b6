/*
 * Turns an alert row into a running ERP client. The launch first looks up the command's program
 * and checks that the file exists, then deciphers the password into the argument list, and last
 * hands both to the starter. Either of the first two steps can end the launch with its own result,
 * so the starter never sees an incomplete command line.
 */
#include "ErpClientLaunch.h"

#include <QFileInfo>

#include "runtime/DataHelper.h"
#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

using runtime::DataHelper;

std::optional<QStringList> erpClientArguments(const AlertRow& row) {
    const std::optional<QString> password = row.password.reveal();
    // An empty password passes and gives a bare "/P="; only an unreadable one stops here.
    if (!password) return std::nullopt;
    QStringList arguments{QStringLiteral("/U=") + row.columns[kAlertUserName], QStringLiteral("/P=") + *password,
                          QStringLiteral("/DTSID=") + row.columns[kAlertCompanyId]};
    const QString& branch = row.columns[kAlertBranch];
    if (!branch.isEmpty()) arguments << QStringLiteral("/AB=") + branch;
    arguments << QStringLiteral("/ULD=True") << QStringLiteral("/SN=") + row.columns[kAlertCommandCode];
    return arguments;
}

QString erpClientProgram(const AlertRow& row, const QString& commandConnection, const QString& programFolder) {
    const QString fileName =
        DataHelper::LookupValue(QStringLiteral("TCmdAlias"), row.columns[kAlertCommandCode], QString(), QVariant(),
                                QStringLiteral("TCmGShell"), QStringLiteral("QZ7VCommand"), commandConnection);
    // Without this check the path would be just the folder and a slash.
    if (fileName.isEmpty()) return {};
    // The register is written on Windows, where a relative path may use '\'.
    QString folder = programFolder;
    while (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    // Folder "/opt/erp/" and file "bin\client.exe" give "/opt/erp/bin/client.exe". A folder of "/"
    // is chopped to nothing, and the slash added here restores the root.
    const QString path = folder + u'/' + QString(fileName).replace(u'\\', u'/');
    return QFileInfo(path).isFile() ? path : QString();
}

ErpClientStart startErpClient(const AlertRow& row, const QString& commandConnection, const QString& programFolder,
                              const ProgramStarter& start) {
    QString program;
    // A lookup that throws leaves program empty, so it ends as NoProgram like a missing file.
    runtime::skipOnError([&] { program = erpClientProgram(row, commandConnection, programFolder); });
    if (program.isEmpty()) return ErpClientStart::NoProgram;
    // Deciphered only once a program is known, so the plain password is not produced for a launch
    // that cannot happen.
    const std::optional<QStringList> arguments = erpClientArguments(row);
    if (!arguments) return ErpClientStart::PasswordUnreadable;
    runtime::skipOnError([&] { start(program, *arguments); });
    return ErpClientStart::Started;
}

QString unreadablePasswordMessage(const QString& taskId) {
    return QStringLiteral(
               "The ERP password of task %1 cannot be read (the store password may have changed "
               "since it was saved). Enter the password again in the task's window; the ERP client "
               "was not started.")
        .arg(taskId);
}

ProgramStarter startProgramStarter() {
    return [](const QString& path, const QStringList& arguments) {
        runtime::SharedUtility::StartProgramWithArguments(path, arguments);
    };
}

}  // namespace qz7::alerter
