/*
 * Turns typed text into numbers and program arguments, and passes ciphering and build numbers
 * through to their own modules. Each number conversion runs through readNumber, which collects the
 * accepted characters into a plain C-locale number and notes what was wrong with the text.
 * ToNumber turns those notes into exceptions when the call is strict, and toWhole adds rounding
 * and the limits of the integer type on top. Starting a program splits its parameter text first,
 * then launches it with the finished list.
 */
#include "SharedUtility.h"

#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "BuildNumber.h"
#include "crypto/TextCipher.h"

namespace qz7::runtime {

namespace {

// The two flags only report; ToNumber decides by lenient whether they matter.
struct NumberText {
    double value = 0;
    bool complete = true;  // the whole text was the number
    bool inRange = true;
};

bool isAsciiDigit(const QString& text, int at) {
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// A ',' followed by exactly three digits separates thousands; "1,5" is not read as 15.
bool isGroupSeparator(const QString& text, int at) {
    // The check for a fourth digit stops "1,2500" at its comma, so it reads as 1.
    return at < text.size() && text[at] == u',' && isAsciiDigit(text, at + 1) && isAsciiDigit(text, at + 2) &&
           isAsciiDigit(text, at + 3) && !isAsciiDigit(text, at + 4);
}

// Copies the digits starting at `at` into `out`, skipping thousands separators when groups are
// allowed. Returns the number of digits copied.
int takeDigits(const QString& text, int& at, std::string& out, bool allowGroups) {
    int count = 0;
    // A comma counts only after a first digit, so ",250" yields no digits at all.
    while (isAsciiDigit(text, at) || (allowGroups && count > 0 && isGroupSeparator(text, at))) {
        if (text[at] != u',') {
            out += static_cast<char>(text[at].unicode());
            ++count;
        }
        ++at;
    }
    return count;
}

// The leading number of the text, read in the C locale whatever the user's locale is, so "2.5"
// means the same on every machine.
NumberText readNumber(const QString& raw) {
    const QString text = raw.trimmed();
    std::string number;
    int at = 0;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) number += static_cast<char>(text[at++].unicode());
    int digits = takeDigits(text, at, number, true);
    if (at < text.size() && text[at] == u'.') {
        int after = at + 1;
        std::string fraction = ".";
        const int fractionDigits = takeDigits(text, after, fraction, false);
        // One digit on either side of the point is enough: "5." and ".5" are numbers, while a lone
        // "." leaves at before the point.
        if (digits + fractionDigits > 0) {
            number += fraction;
            digits += fractionDigits;
            at = after;
        }
    }
    // Without digits only an empty text is complete, so a strict call takes "" as 0 but throws for
    // "abc".
    if (digits == 0) return {0, text.isEmpty(), true};
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        int after = at + 1;
        std::string exponent = "e";
        if (after < text.size() && (text[after] == u'+' || text[after] == u'-'))
            exponent += static_cast<char>(text[after++].unicode());
        // An e without digits behind it stays unread: "2em" gives 2 with at still on the e, which
        // marks the text incomplete.
        if (takeDigits(text, after, exponent, false) > 0) {
            number += exponent;
            at = after;
        }
    }
    std::istringstream stream(number);
    stream.imbue(std::locale::classic());
    NumberText result;
    stream >> result.value;  // beyond the double range: the nearest finite limit, and failbit
    result.inRange = !stream.fail();
    result.complete = at == text.size();
    return result;
}

template <typename Int>
Int toWhole(const QString& text, bool lenient) {
    // Rounding comes before the range check: for qint16, 32767.4 still fits, while 32767.5 becomes
    // 32768 and is out of range.
    const double rounded = std::round(SharedUtility::ToNumber(text, lenient));
    // A double holds the limits of 16- and 32-bit types exactly, which the comparison relies on;
    // those of a 64-bit type would be rounded. The check must precede the cast, which is undefined
    // for a value out of range.
    constexpr double low = std::numeric_limits<Int>::min();
    constexpr double high = std::numeric_limits<Int>::max();
    if (rounded < low || rounded > high) {
        if (!lenient) throw std::out_of_range("number out of range: " + text.toStdString());
        return rounded < low ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(rounded);
}

}  // namespace

double SharedUtility::ToNumber(const QString& text, bool lenient) {
    const NumberText number = readNumber(text);
    // Completeness is tested first, so "1e999x" is reported as not a number rather than out of
    // range.
    if (!lenient && !number.complete) throw std::invalid_argument("not a number: " + text.toStdString());
    if (!lenient && !number.inRange) throw std::out_of_range("number out of range: " + text.toStdString());
    return number.value;
}

qint16 SharedUtility::ToShortNumber(const QString& text, bool lenient) { return toWhole<qint16>(text, lenient); }

qint32 SharedUtility::ToWholeNumber(const QString& text, bool lenient) { return toWhole<qint32>(text, lenient); }

QString SharedUtility::EncipherText(const QString& plain, const QString& keyText) {
    return crypto::encipherText(plain, keyText);
}

QString SharedUtility::DecipherText(const QString& enciphered, const QString& keyText) {
    return crypto::decipherText(enciphered, keyText);
}

// One pass with two states: quoted makes blanks part of the argument, and pending tells an empty
// argument from none, so a "" b gives three arguments.
QStringList SharedUtility::SplitCommandLine(const QString& parameterText) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool pending = false;  // an argument has begun, even if it is still empty ("")
    const int size = parameterText.size();
    for (int at = 0; at < size;) {
        const QChar c = parameterText[at];
        if (c == u'\\') {
            int end = at;
            while (end < size && parameterText[end] == u'\\') ++end;
            const int count = end - at;
            const bool beforeQuote = end < size && parameterText[end] == u'"';
            // Backslashes are literal unless a quote follows: then each pair stands for one, and
            // an odd one out makes the quote literal.
            current += QString(beforeQuote ? count / 2 : count, u'\\');
            at = end;
            // Three backslashes and a quote give one backslash and a literal quote; after two, the
            // quote is left for the next pass, which treats it as a grouping quote.
            if (beforeQuote && count % 2 == 1) {
                current += u'"';
                ++at;
            }
            pending = true;
        } else if (c == u'"') {
            if (quoted && at + 1 < size && parameterText[at + 1] == u'"') {
                current += u'"';  // "" inside quotes is one literal quote
                at += 2;
            } else {
                quoted = !quoted;
                ++at;
            }
            pending = true;
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            // Further blanks in a row find pending false and add nothing.
            if (pending) arguments << current;
            current.clear();
            pending = false;
            ++at;
        } else {
            current += c;
            pending = true;
            ++at;
        }
    }
    // The end of the text also ends an open quote, so its argument is kept.
    if (pending) arguments << current;
    return arguments;
}

bool SharedUtility::StartProgram(const QString& path, const QString& parameterText, int, int) {
    return StartProgramWithArguments(path, SplitCommandLine(parameterText));
}

bool SharedUtility::StartProgramWithArguments(const QString& path, const QStringList& arguments) {
    return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
}

int SharedUtility::BuildNumberA() { return build::kBuildNumberA; }

int SharedUtility::BuildNumberB() { return build::kBuildNumberB; }

}  // namespace qz7::runtime
