#include "JetViewTranslation.h"

#include <QRegularExpression>
#include <QStringList>

#include "db/TextLiteral.h"
#include "sqltext/AccessDateLiteral.h"

namespace qz7::import {

namespace {

// #m/d/y# with an optional time as the store keeps dates, or empty when it is no date.
QString dateLiteral(const QString& inside) {
    const std::optional<sqltext::AccessDate> date = sqltext::readAccessDate(inside);
    if (!date) return {};
    return u'\'' + date->value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
}

// Index just after the literal or bracketed name opened at from, or the text's end.
int closing(const QString& sql, int from, QChar close) {
    for (int i = from + 1; i < sql.size(); ++i) {
        if (sql[i] != close) continue;
        if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;  // a doubled quote stands for one
            continue;
        }
        return i + 1;
    }
    return static_cast<int>(sql.size());
}

QString wordValue(const QString& word) {
    for (const char* yes : {"Yes", "True"})
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
    for (const char* no : {"No", "False"})
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
    return word;
}

class Rewriter {
public:
    explicit Rewriter(const QString& sql) : sql_(sql) {}

    QString run() {
        while (at_ < sql_.size()) step();
        return out_;
    }

private:
    void step() {
        const QChar c = sql_[at_];
        if (c == u'"' || c == u'\'') return literal(c);
        if (c == u'[') return copyUntil(closing(sql_, at_, u']'));
        if (c == u'#') return date();
        if (c.isLetter() || c == u'_') return word();
        if (c == u'&')
            out_ += QStringLiteral("||");
        else if (c != u';')
            out_ += c;
        ++at_;
    }

    void copyUntil(int end) {
        out_ += sql_.mid(at_, end - at_);
        at_ = end;
    }

    void literal(QChar quote) {
        const int end = closing(sql_, at_, quote);
        if (end == sql_.size() && (end - at_ < 2 || sql_[end - 1] != quote))
            return copyUntil(end);  // left open: as written, for SQLite to refuse
        QString inner = sql_.mid(at_ + 1, end - at_ - 2);
        inner.replace(QString(2, quote), QString(quote));
        out_ += db::textLiteral(inner);
        at_ = end;
    }

    void date() {
        const int end = sql_.indexOf(u'#', at_ + 1);
        const QString converted =
            end < 0 ? QString() : dateLiteral(sql_.mid(at_ + 1, end - at_ - 1));
        if (converted.isEmpty()) {
            out_ += sql_[at_++];
            return;
        }
        out_ += converted;
        at_ = end + 1;
    }

    void word() {
        int end = at_;
        while (end < sql_.size() && (sql_[end].isLetterOrNumber() || sql_[end] == u'_')) ++end;
        const QString text = sql_.mid(at_, end - at_);
        const bool qualified = at_ > 0 && (sql_[at_ - 1] == u'.' || sql_[at_ - 1] == u'!');
        if (text.compare(QLatin1String("DISTINCTROW"), Qt::CaseInsensitive) == 0) {
            while (end < sql_.size() && sql_[end].isSpace()) ++end;  // the blank after it goes too
        } else {
            out_ += qualified ? text : wordValue(text);
        }
        at_ = end;
    }

    const QString& sql_;
    int at_ = 0;
    QString out_;
};

// SQLite has no TOP: the row count moves to a LIMIT at the end.
QString topAsLimit(const QString& sql) {
    static const QRegularExpression top(
        QStringLiteral(R"(^(\s*SELECT\s+(?:DISTINCT\s+)?)TOP\s+(\d+)(?!\s+PERCENT\b)\s+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (!m.hasMatch()) return sql;
    return m.captured(1) + sql.mid(m.capturedEnd()).trimmed() + QStringLiteral("\r\nLIMIT ") +
           m.captured(2);
}

}  // namespace

QString sqliteViewQuery(const QString& jetSql) {
    return topAsLimit(Rewriter(jetSql).run().trimmed());
}

}  // namespace qz7::import
