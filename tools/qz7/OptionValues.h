#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace qz7::cli {

// Reads the values of one command line's options where a value may be a secret. A command line
// is visible to every user of the machine, so secrets have other ways in:
//  - an option that takes a connection text, "--NAME TEXT", also has the file form
//    "--NAME-file FILE": the value is FILE's text without its trailing line break; FILE "-" is
//    standard input;
//  - a password option, "--NAME [PASSWORD]", reads one line of standard input when its value is
//    omitted or "-".
// Standard input serves one option at most. Failures leave a complaint about the command line.
class OptionValues {
public:
    explicit OptionValues(QTextStream& in) : in_(in) {}

    // "--connection" -> "--connection-file".
    static QString fileFormOf(const QString& option);
    // Whether arg names the option, or its file form when it has one.
    static bool names(const QString& arg, const QString& option, bool hasFileForm);

    // The value of option given as arg (the option or its file form) with the argument given
    // after it; nullopt when a file form cannot be read or holds nothing.
    std::optional<QString> take(const QString& arg, const QString& option, const QString& given);

    // The value of the password option at args[i]: the next argument, unless there is none or it
    // is "-" or another option, else one line of standard input. i moves onto what was used.
    // nullopt when standard input has no line left.
    std::optional<QString> takePassword(const QStringList& args, int& i);

    const QString& complaint() const { return complaint_; }

private:
    std::optional<QString> readFile(const QString& option, const QString& file);
    bool claimInput(const QString& option);
    std::nullopt_t fail(const QString& complaint);

    QTextStream& in_;
    QString inputTakenBy_;
    QString complaint_;
};

}  // namespace qz7::cli
