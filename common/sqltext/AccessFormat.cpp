/*
 * Translates an Access Format text into the .NET format text that T-SQL's FORMAT takes.
 * netFormatOf first looks the whole text up among the named formats; otherwise runsOf cuts it into
 * runs, one pass over the runs decides whether it is a date or a number format, and a second pass
 * writes each run, date codes through dateCode and plain characters through literal. A refusal
 * travels as a text in reason, which the helpers fill and netFormatOf checks between the steps, so
 * a result with a reason carries no pattern.
 */
#include "AccessFormat.h"

#include <QHash>
#include <QStringList>
#include <QVector>

namespace qz7::sqltext {

namespace {

// Access's named formats by their meaning: a .NET format, or the words of a Yes/No value.
const QHash<QString, NetFormat>& namedFormats() {
    struct Named {
        const char* name;
        const char* pattern;
        const char* whenTrue;
        const char* whenFalse;
    };
    static const Named table[] = {
        {"general date", "G", "", ""},    {"long date", "D", "", ""},       {"medium date", "dd-MMM-yy", "", ""},
        {"short date", "d", "", ""},      {"long time", "T", "", ""},       {"medium time", "hh:mm tt", "", ""},
        {"short time", "HH:mm", "", ""},  {"general number", "G", "", ""},  {"currency", "C", "", ""},
        {"fixed", "0.00", "", ""},        {"standard", "N2", "", ""},       {"percent", "0.00%", "", ""},
        {"scientific", "0.00E+00", "", ""}, {"yes/no", "", "Yes", "No"},  {"true/false", "", "True", "False"},
        {"on/off", "", "On", "Off"},
    };
    // Built once, on the first call, so the reference returned stays good for the whole run. Keys
    // are lower case because netFormatOf lowers the text before it looks.
    static const QHash<QString, NetFormat> named = [] {
        QHash<QString, NetFormat> formats;
        for (const Named& n : table)
            formats.insert(QString::fromUtf8(n.name), NetFormat{QString::fromUtf8(n.pattern), QString::fromUtf8(n.whenTrue),
                                                                QString::fromUtf8(n.whenFalse), QString()});
        return formats;
    }();
    return named;
}

// A run of the format: one code (a letter repeated, AM/PM) or one literal character.
struct Run {
    QChar letter;  // the code's letter in lower case; null for a literal
    int count = 0;
    QString literal;
};

bool isDateLetter(QChar c) { return QStringLiteral("dmyhnswq").contains(c.toLower()); }
bool isNumberCode(QChar c) { return c == u'0' || c == u'#'; }

QVector<Run> runsOf(const QString& format, QString& reason) {
    QVector<Run> runs;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The whole marker is tested before the single letters, since its M would otherwise start
        // a month run. It becomes a t run, a letter no other branch gives, which later switches
        // the hours to the 12-hour clock.
        if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseSensitive) == 0) {
            runs.append({u't', 1, QString()});
            i += 4;
        } else if (format.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0 ||
                   format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseSensitive) == 0 ||
                   format.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            reason = QStringLiteral("T-SQL's FORMAT writes no A/P or lower-case am/pm");
        } else if (c == u'"') {
            const int close = format.indexOf(u'"', i + 1);
            const QString text = format.mid(i + 1, (close < 0 ? format.size() : close) - i - 1);
            for (const QChar t : text) runs.append({QChar(), 0, QString(t)});
            i = close < 0 ? format.size() : close;
        } else if (c == u'\\' && i + 1 < format.size()) {
            runs.append({QChar(), 0, QString(format[++i])});
        } else if (isDateLetter(c)) {
            // Upper and lower case count as one run, so Dd is d twice. i stops on the run's last
            // character because the loop adds one more.
            int end = i;
            while (end < format.size() && format[end].toLower() == c.toLower()) ++end;
            runs.append({c.toLower(), end - i, QString()});
            i = end - 1;
        } else if (c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!' || c == u'c' || c == u't') {
            reason = QStringLiteral("Format code %1 has no .NET equivalent").arg(c);
        } else {
            runs.append({QChar(), 0, QString(c)});
        }
    }
    return runs;
}

// The date code next to run i in a direction, skipping literals: m is minutes beside h or s.
QChar neighbourCode(const QVector<Run>& runs, int i, int step) {
    for (int j = i + step; j >= 0 && j < runs.size(); j += step)
        if (!runs[j].letter.isNull()) return runs[j].letter;
    return QChar();
}

QString dateCode(const QVector<Run>& runs, int i, bool twelveHours, QString& reason) {
    const Run& run = runs[i];
    const int n = run.count;
    // A run that is too long still returns its letters, but the reason set here makes netFormatOf
    // drop the pattern.
    const auto upTo = [&](int most, const QString& code) {
        if (n > most) reason = QStringLiteral("Format code %1 has no .NET equivalent").arg(QString(n, run.letter));
        return code.repeated(n);
    };
    switch (run.letter.unicode()) {
    case 'd':
        return upTo(4, QStringLiteral("d"));
    case 'm': {
        // In hh:mm the nearest code before mm is h, so it stays mm; in mm/dd/yyyy there is none
        // before it and d after it, so it becomes MM. The colon or slash between is a literal and
        // is skipped.
        const bool minutes = neighbourCode(runs, i, -1) == u'h' || neighbourCode(runs, i, 1) == u's';
        return minutes ? upTo(2, QStringLiteral("m")) : upTo(4, QStringLiteral("M"));
    }
    case 'y':
        if (n == 2 || n == 4) return QString(n, u'y');
        reason = n == 1 ? QStringLiteral("Format code y (day of the year) has no .NET equivalent")
                        : QStringLiteral("Format code %1 has no .NET equivalent").arg(QString(n, u'y'));
        return QString();
    case 'h':
        return upTo(2, twelveHours ? QStringLiteral("h") : QStringLiteral("H"));
    case 'n':
        return upTo(2, QStringLiteral("m"));
    case 's':
        return upTo(2, QStringLiteral("s"));
    case 't':
        return QStringLiteral("tt");
    default:
        reason = QStringLiteral("Format code %1 (week or quarter) has no .NET equivalent").arg(QString(n, run.letter));
        return QString();
    }
}

// A literal character as .NET reads it: letters and its own marks behind a backslash.
QString literal(const QString& c) {
    if (c.size() == 1 && (c[0].isLetter() || QStringLiteral("%\\'\"").contains(c[0]))) return u'\\' + c;
    return c;
}

}  // namespace

NetFormat netFormatOf(const QString& access) {
    // Named formats return before the single-letter step below, so Short Date stays the standard d
    // while a typed d becomes %d.
    const auto named = namedFormats().constFind(access.trimmed().toLower());
    if (named != namedFormats().constEnd()) return *named;
    NetFormat out;
    const QVector<Run> runs = runsOf(access, out.reason);
    bool dates = false;
    bool numbers = false;
    bool twelveHours = false;
    // AM/PM usually comes after the hour it governs, so the clock must be known before any run is
    // written: h:mm AM/PM becomes h:mm tt, while h:mm alone becomes H:mm.
    for (const Run& run : runs) {
        dates = dates || !run.letter.isNull();
        twelveHours = twelveHours || run.letter == u't';
        numbers = numbers || (run.letter.isNull() && run.literal.size() == 1 && isNumberCode(run.literal[0]));
    }
    if (!out.reason.isEmpty()) return out;
    if (dates && numbers) out.reason = QStringLiteral("the Format text mixes date and number codes");
    if (!dates && !numbers) out.reason = QStringLiteral("the Format text has no date or number code .NET reads");
    // Two semicolons make three sections, for positive, negative and zero values; a third
    // semicolon starts the Null section, which .NET does not have.
    if (access.count(u';') > 2) out.reason = QStringLiteral("the Format text has a section for Null");
    if (!out.reason.isEmpty()) return out;
    for (int i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (!run.letter.isNull()) out.pattern += dateCode(runs, i, twelveHours, out.reason);
        else if (numbers && QStringLiteral("0#.,%;E+-").contains(run.literal)) out.pattern += run.literal;
        else out.pattern += literal(run.literal);
    }
    // .NET reads a format of one letter as a standard format: % makes it a custom code.
    if (out.pattern.size() == 1 && out.pattern[0].isLetter()) out.pattern.prepend(u'%');
    if (!out.reason.isEmpty()) out.pattern.clear();
    return out;
}

}  // namespace qz7::sqltext
