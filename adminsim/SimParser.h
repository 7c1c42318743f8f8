#pragma once

#include "SimStatement.h"

#include <QByteArrayView>
#include <QString>

// Turns one statement text of the administration dialect into its syntax
// tree. Keywords and names are case-insensitive; values stay as written
// (escapes resolved). Anything outside the dialect is refused with a short
// reason and the offset where parsing stopped; the parser never looks at
// the catalogue.
class SimParser
{
public:
    struct Error
    {
        QString reason;
        qsizetype offset = 0;
    };

    // Parses the UTF-8 text (without its terminating NUL). Returns false and
    // fills `error` (when given) for text that is not exactly one statement.
    static bool parse(QByteArrayView utf8, SimStatement *out, Error *error = nullptr);

private:
    explicit SimParser(const QString &text) : m_text(text) {}

    bool statement(SimStatement *st);
    bool select(SimStatement *st);
    bool insert(SimStatement *st);
    bool update(SimStatement *st);
    bool remove(SimStatement *st);
    bool whereAndControls(SimStatement *st, bool allowWhere);
    bool pairs(QList<SimStatement::Pair> *out, bool conditions);
    bool options(QList<SimStatement::Pair> *out);
    bool pair(SimStatement::Pair *out);
    bool literal(SimStatement::Literal *out);
    bool quoted(QString *out);
    bool list(QStringList *out);
    bool argument(SimStatement::Literal *out);

    bool identifier(QString *out);
    // A name of a select list: an identifier or the client mark.
    bool selectColumn(QString *out);
    bool keyword(const char *word); // consumes the word when it is next
    bool expectKeyword(const char *word);
    bool peekKeyword(const char *word) const;
    bool punct(QChar c); // consumes c (after spaces) when it is next
    void skipSpace();
    bool atEnd();
    bool fail(const QString &reason);

    static bool isIdentChar(QChar c);
    static bool isNameChar(QChar c);

    QString m_text;
    qsizetype m_pos = 0;
    Error m_error;
};
