#include "DBStatementMasker.h"

#include <QHash>
#include <QSet>

#include <array>
#include <mutex>
#include <shared_mutex>

namespace {

struct Registry
{
    std::shared_mutex lock;
    QSet<QString> columns;             // lower case
    QHash<QString, QList<int>> procedures; // lower case
};

Registry &registry()
{
    static Registry r;
    return r;
}

constexpr std::array<QLatin1StringView, 4> prefixes = {
    QLatin1StringView("NUL.SHA:"),
    QLatin1StringView("NUL.DE3:"),
    QLatin1StringView("NUL:"),
    QLatin1StringView("SHA:"),
};

// The forms that keep the stored password: nothing follows them.
constexpr std::array<QLatin1StringView, 2> keepPrefixes = {
    QLatin1StringView("XXX.SHA:"),
    QLatin1StringView("XXX.DE3:"),
};

struct Token
{
    enum Kind { Word, Quoted, Punct };
    Token(Kind k, qsizetype b, qsizetype e)
        : kind(k), begin(b), end(e), valueBegin(b), valueEnd(e)
    {
    }
    Kind kind;
    qsizetype begin;  // first character (the opening quote of a quoted one)
    qsizetype end;    // one past the last (the closing quote, when there is one)
    qsizetype valueBegin = 0; // where the written value starts in the statement
    qsizetype valueEnd = 0;
    // A quoted literal's value with its escapes resolved, when it has any;
    // otherwise the value is the written text itself.
    QString unescaped;
    bool escaped = false;

    // A quoted literal's value with escapes resolved; a word or a
    // punctuation character itself.
    QStringView value(const QString &s) const
    {
        return escaped ? QStringView(unescaped) : QStringView(s).mid(valueBegin, valueEnd - valueBegin);
    }
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isPunct(QChar c)
{
    return c == u',' || c == u';' || c == u'=' || c == u'(' || c == u')' || c == u'{'
        || c == u'}' || c == u'*';
}

QList<Token> tokenize(const QString &s)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (isSpace(c)) {
            ++i;
        } else if (c == u'\'' || c == u'"') {
            Token t(Token::Quoted, i, i);
            t.valueBegin = ++i;
            while (i < n && s.at(i) != c) {
                if (s.at(i) == u'\\' && i + 1 < n) {
                    if (!t.escaped) {
                        t.escaped = true;
                        t.unescaped = s.mid(t.valueBegin, i - t.valueBegin);
                    }
                    t.unescaped.append(s.at(i + 1));
                    i += 2;
                } else {
                    if (t.escaped)
                        t.unescaped.append(s.at(i));
                    ++i;
                }
            }
            t.valueEnd = qMin(i, n);
            if (i < n)
                ++i; // closing quote
            t.end = i;
            tokens.append(t);
        } else if (isPunct(c)) {
            tokens.append(Token(Token::Punct, i, i + 1));
            ++i;
        } else {
            Token t(Token::Word, i, i);
            while (i < n && !isSpace(s.at(i)) && !isPunct(s.at(i)) && s.at(i) != u'\''
                   && s.at(i) != u'"')
                ++i;
            t.end = i;
            t.valueBegin = t.begin;
            t.valueEnd = t.end;
            tokens.append(t);
        }
    }
    return tokens;
}

// How much of a secret value stays readable: a storage prefix, else nothing.
// -1 for a bare keep-the-stored-password form, which holds no secret.
qsizetype readablePart(QStringView value)
{
    for (const QLatin1StringView prefix : prefixes) {
        if (value.startsWith(prefix))
            return prefix.size();
    }
    for (const QLatin1StringView prefix : keepPrefixes) {
        if (value.startsWith(prefix))
            return value.size() == prefix.size() ? -1 : prefix.size();
    }
    return 0;
}

bool isValue(const Token &t)
{
    return t.kind == Token::Quoted || t.kind == Token::Word;
}

bool isPunct(const Token &t, const QString &s, QChar c)
{
    return t.kind == Token::Punct && s.at(t.begin) == c;
}

// The column part of a possibly table-qualified name, in lower case.
QString columnKey(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.mid(dot + 1)).toString().toLower();
}

} // namespace

QString DBStatementMasker::maskText()
{
    return QStringLiteral("********");
}

void DBStatementMasker::registerPasswordColumn(const QString &column)
{
    if (column.isEmpty())
        return;
    Registry &r = registry();
    const std::unique_lock locker(r.lock);
    r.columns.insert(columnKey(column));
}

void DBStatementMasker::registerSecretArguments(const QString &procedure, const QList<int> &positions)
{
    if (procedure.isEmpty())
        return;
    Registry &r = registry();
    const std::unique_lock locker(r.lock);
    QList<int> &list = r.procedures[procedure.toLower()];
    for (int p : positions) {
        if (p >= 0 && !list.contains(p))
            list.append(p);
    }
}

bool DBStatementMasker::isPasswordColumn(const QString &column)
{
    Registry &r = registry();
    const std::shared_lock locker(r.lock);
    return r.columns.contains(columnKey(column));
}

void DBStatementMasker::clearRegistrations()
{
    Registry &r = registry();
    const std::unique_lock locker(r.lock);
    r.columns.clear();
    r.procedures.clear();
}

QString DBStatementMasker::mask(const QString &statement)
{
    const QString &s = statement;
    const QList<Token> tokens = tokenize(s);
    // Per token: -1 untouched, otherwise the number of leading value
    // characters kept (a storage prefix, or 0 for the whole value).
    QList<qsizetype> keep(tokens.size(), -1);
    bool masked = false;

    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token &t = tokens.at(k);
        if (!isValue(t))
            continue;
        const QStringView value = t.value(s);
        for (const QLatin1StringView prefix : prefixes) {
            if (value.startsWith(prefix)) {
                // Bare words are written as they are; a quoted value may
                // hold escapes only after the prefix, which has none.
                keep[k] = prefix.size();
                masked = true;
                break;
            }
        }
    }

    {
        Registry &r = registry();
        const std::shared_lock locker(r.lock);
        for (qsizetype k = 0; k + 2 < tokens.size(); ++k) {
            const Token &name = tokens.at(k);
            if (name.kind != Token::Word)
                continue;
            if (isPunct(tokens.at(k + 1), s, u'=') && isValue(tokens.at(k + 2))
                && r.columns.contains(columnKey(name.value(s)))) {
                keep[k + 2] = readablePart(tokens.at(k + 2).value(s));
                masked = masked || keep[k + 2] >= 0;
                continue;
            }
            if (!isPunct(tokens.at(k + 1), s, u'('))
                continue;
            const auto proc = r.procedures.constFind(name.value(s).toString().toLower());
            if (proc == r.procedures.constEnd())
                continue;
            int position = 0;
            for (qsizetype a = k + 2; a < tokens.size() && !isPunct(tokens.at(a), s, u')'); ++a) {
                if (isPunct(tokens.at(a), s, u','))
                    ++position;
                else if (isValue(tokens.at(a)) && proc->contains(position)) {
                    keep[a] = readablePart(tokens.at(a).value(s));
                    masked = masked || keep[a] >= 0;
                }
            }
        }
    }
    // Nothing to hide: the statement as it is.
    if (!masked)
        return statement;

    QString out;
    out.reserve(statement.size());
    qsizetype copied = 0;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (keep.at(k) < 0)
            continue;
        const Token &t = tokens.at(k);
        out.append(QStringView(statement).mid(copied, t.valueBegin - copied));
        out.append(t.value(s).left(keep.at(k)));
        out.append(maskText());
        copied = t.valueEnd;
    }
    out.append(QStringView(statement).mid(copied));
    return out;
}
