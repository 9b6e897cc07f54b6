#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qz7::runtime {

// The small runtime services the windows and the alerter call: number conversions, the task
// password cipher, time offsets, starting the ERP client and the build numbers.
//
// The conversions read text the same way:
// - outer blanks are ignored and an empty text gives 0;
// - the number is the longest leading part of the form [+|-]digits[.digits][e[+|-]digits]
//   ("12abc" reads 12, "-.5" reads -0.5); a ',' before three digits of the whole part separates
//   thousands ("1,250" reads 1250, "1,5" reads 1);
// - a text that does not start with a number gives 0;
// - whole-number conversions round half away from zero (2.5 gives 3, -2.5 gives -3) and clamp a
//   number beyond their range to the nearest limit; ToNumber clamps to the largest finite double.
// With `lenient` false the whole text must be a number in range: anything else throws
// std::invalid_argument (not a number, trailing characters) or std::out_of_range (beyond the
// range). Callers pass true.
class SharedUtility {
public:
    // Start-up hook of the tool windows; there is nothing to prepare.
    static void WindowStartup() {}

    static qint16 ToShortNumber(const QString& text, bool lenient = true);
    static qint32 ToWholeNumber(const QString& text, bool lenient = true);
    static double ToNumber(const QString& text, bool lenient = true);

    // Reversible cipher for texts kept in a text column; DecipherText throws CipherError for a
    // value that was changed or enciphered under another key.
    static QString EncipherText(const QString& plain, const QString& keyText);
    static QString DecipherText(const QString& enciphered, const QString& keyText);

    // A length of time in minutes as a date offset in days.
    static double MinutesToDays(double minutes) { return minutes / 1440.0; }

    // Starts the program at path as a process of its own and returns at once, without waiting for
    // it; gives whether the process started. parameterText is split into arguments the way a
    // Windows command line is (blanks separate, "..." groups, \" is a literal quote); no shell is
    // involved, so no character of it is interpreted further. The process starts in the program's
    // folder. The two options are accepted for the callers' sake and change nothing.
    static bool StartProgram(const QString& path, const QString& parameterText, int option1 = 0, int option2 = 0);
    // The same with the arguments given one by one, each passed on as it stands.
    static bool StartProgramWithArguments(const QString& path, const QStringList& arguments);

    // The parameter text as the started program receives it, argument by argument.
    static QStringList SplitCommandLine(const QString& parameterText);

    // Build identity: A is the number of commits of the build's source, B the build date yyyymmdd.
    static int BuildNumberA();
    static int BuildNumberB();
};

}  // namespace qz7::runtime
