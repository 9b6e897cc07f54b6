#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace qz7::cli {

// Reads the values of one command line's options where a value may be a secret. A command line
// is visible to every user of the machine, so secrets have other ways in:
//  - an option that takes a connection text, "--NAME TEXT", also has the file form
//    "--NAME-file FILE": the value is FILE's text without its trailing line break; FILE "-" is
//    standard input. A value is short: FILE must be a regular file of at most 64 KiB, and no
//    more than that is read from standard input, so a device, a FIFO or an endless input is
//    refused instead of being read without end;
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
    // The option whose value came from standard input, or an empty text.
    const QString& inputTakenBy() const { return inputTakenBy_; }

    // A file the command line had read, as its option names it: no output may replace it.
    struct FileRead {
        QString option;  // "--connection-file"
        QString path;    // absolute
    };
    const QList<FileRead>& filesRead() const { return filesRead_; }

    // The most a value file, or standard input for a value, may hold.
    static constexpr qint64 kLongestValue = 64 * 1024;

private:
    std::optional<QString> readFile(const QString& option, const QString& file);
    std::optional<QByteArray> readNamedFile(const QString& option, const QString& path);
    std::optional<QByteArray> readInput(const QString& option);
    bool claimInput(const QString& option);
    std::nullopt_t fail(const QString& complaint);

    QTextStream& in_;
    QString inputTakenBy_;
    QString complaint_;
    QList<FileRead> filesRead_;
};

// Whether arg is the switch `name`; it turns flag on when it is.
inline bool turnsOn(const QString& arg, const char* name, bool& flag) {
    if (arg != QLatin1String(name)) return false;
    flag = true;
    return true;
}

// The line of a command's table of value options that names arg (the option or its file form),
// or nullptr. A line has at least `name` ("--connection") and `fileForm`.
template <typename Spec, std::size_t N>
const Spec* findValueOption(const Spec (&table)[N], const QString& arg) {
    for (const Spec& spec : table)
        if (OptionValues::names(arg, QLatin1String(spec.name), spec.fileForm)) return &spec;
    return nullptr;
}

// Reads a command line of switches and value options: isSwitch(arg) sets a switch and says
// whether arg was one; every other argument must be an option of `table` followed by its value,
// which store(spec, value) keeps. Returns the complaint about the command line, or empty.
template <typename Spec, std::size_t N, typename IsSwitch, typename Store>
QString readCommandLine(const QStringList& args, OptionValues& values, const Spec (&table)[N],
                        IsSwitch isSwitch, Store store) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (isSwitch(arg)) continue;
        const Spec* option = findValueOption(table, arg);
        if (!option) return QStringLiteral("unknown argument %1").arg(arg);
        if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(arg);
        const std::optional<QString> value =
            values.take(arg, QLatin1String(option->name), args.at(++i));
        if (!value) return values.complaint();
        store(*option, *value);
    }
    return {};
}

}  // namespace qz7::cli
