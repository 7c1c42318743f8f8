/*
 * Turns the UTF-8 text of one statement into a SimStatement by recursive descent, straight from
 * the characters with no separate token list. The state shared by the methods is the text, the
 * read position m_pos and the last error. The leading keyword selects a clause reader, which fills
 * the statement through the pair, option and value readers below it. Optional syntax is probed
 * with keyword() and punct(), which answer false without an error; required syntax goes through
 * fail(), so callers just pass its false upwards. Names and values stay as text here: nothing is
 * looked up or converted.
 */
#include "SimParser.h"

#include <QStringDecoder>

QString SimStatement::kindName() const
{
    switch (kind) {
    case Kind::Select: return QStringLiteral("select");
    case Kind::SelectCount: return QStringLiteral("count");
    case Kind::Call: return QStringLiteral("call");
    case Kind::Insert: return QStringLiteral("insert");
    case Kind::Update: return QStringLiteral("update");
    case Kind::Delete: return QStringLiteral("delete");
    }
    // Reached only by a value outside the enumerators; with no default label, the compiler can
    // still warn about a kind left out of the switch.
    return QString();
}

// On failure *out stays untouched, because the statement is built in a local and moved over only
// once the whole text has parsed. Both out and error may be null, so a call can serve as a mere
// syntax check.
bool SimParser::parse(QByteArrayView utf8, SimStatement *out, Error *error)
{
    // Stateless makes a sequence cut off at the end of the input count as an error instead of
    // being kept for a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    // decode() works lazily: the conversion to QString above does the decoding, so hasError()
    // means something only after it.
    if (decoder.hasError()) {
        if (error)
            *error = {QStringLiteral("text is not UTF-8"), 0};
        return false;
    }
    SimParser parser(text);
    SimStatement st;
    if (!parser.statement(&st)) {
        if (error)
            *error = parser.m_error;
        return false;
    }
    if (out)
        *out = std::move(st);
    return true;
}

// Records the reason with the current position, counted in UTF-16 units of the decoded text, not
// in bytes of the input. It always returns false so that a caller can fail and return in one
// statement.
bool SimParser::fail(const QString &reason)
{
    m_error = {reason, m_pos};
    return false;
}

// ASCII only, whatever the locale. Digits, "." and ":" count too, so a name may start with a digit
// or contain dots.
bool SimParser::isIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
        || u == '_' || u == '$' || u == ':' || u == '.';
}

bool SimParser::isNameChar(QChar c)
{
    // "-" joins the parts of a name ("Mail-Archive") but never starts one.
    return isIdentChar(c) || c == u'-';
}

void SimParser::skipSpace()
{
    while (m_pos < m_text.size()) {
        const char16_t u = m_text.at(m_pos).unicode();
        if (u != ' ' && u != '\t' && u != '\n' && u != '\r')
            break;
        ++m_pos;
    }
}

bool SimParser::atEnd()
{
    skipSpace();
    return m_pos >= m_text.size();
}

bool SimParser::identifier(QString *out)
{
    skipSpace();
    const qsizetype start = m_pos;
    if (m_pos < m_text.size() && isIdentChar(m_text.at(m_pos))) {
        ++m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text.at(m_pos)))
            ++m_pos;
    }
    // White space was skipped before start was taken, so the error points at the offending
    // character, not at the gap before it.
    if (m_pos == start)
        return fail(QStringLiteral("name expected"));
    *out = m_text.mid(start, m_pos - start);
    return true;
}

// Reads a column name or the client mark. The mark is tried first, as exact text at the position,
// and anything else must be a plain name.
bool SimParser::selectColumn(QString *out)
{
    skipSpace();
    const QLatin1StringView mark = SimStatement::clientMark();
    if (QStringView(m_text).mid(m_pos).startsWith(mark)) {
        m_pos += mark.size();
        *out = mark;
        return true;
    }
    return identifier(out);
}

// Looks ahead without moving m_pos, ignoring case. The word must end where a name would end:
// "from" matches in "FROM T" but not in "fromage" or "from-x".
bool SimParser::peekKeyword(const char *word) const
{
    qsizetype p = m_pos;
    while (p < m_text.size() && (m_text.at(p) == u' ' || m_text.at(p) == u'\t'
                                 || m_text.at(p) == u'\n' || m_text.at(p) == u'\r'))
        ++p;
    const QLatin1StringView w(word);
    if (p + w.size() > m_text.size())
        return false;
    if (QStringView(m_text).mid(p, w.size()).compare(w, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = p + w.size();
    return after >= m_text.size() || !isNameChar(m_text.at(after));
}

bool SimParser::keyword(const char *word)
{
    if (!peekKeyword(word))
        return false;
    // peekKeyword() skipped the same four white space characters on its own copy of the position,
    // so the two must agree on what white space is, or the step below lands in the wrong place.
    skipSpace();
    m_pos += qsizetype(qstrlen(word));
    return true;
}

bool SimParser::expectKeyword(const char *word)
{
    if (keyword(word))
        return true;
    return fail(QStringLiteral("\"%1\" expected").arg(QLatin1StringView(word)));
}

// Consumes c if it comes next. On a mismatch only white space has been passed, so several
// characters can be tried in turn.
bool SimParser::punct(QChar c)
{
    skipSpace();
    if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
        ++m_pos;
        return true;
    }
    return false;
}

bool SimParser::statement(SimStatement *st)
{
    bool ok = false;
    // A keyword that does not match consumes nothing, which lets the chain try the next one from
    // the same position.
    if (keyword("select"))
        ok = select(st);
    else if (keyword("insert"))
        ok = insert(st);
    else if (keyword("update"))
        ok = update(st);
    else if (keyword("delete"))
        ok = remove(st);
    else
        return fail(QStringLiteral("statement keyword expected"));
    if (!ok)
        return false;
    // The clause readers stop at the first thing they don't know, so this check is what refuses
    // leftovers, such as a "where" after an insert or after a call.
    if (!atEnd())
        return fail(QStringLiteral("text after the statement"));
    return true;
}

bool SimParser::select(SimStatement *st)
{
    st->kind = SimStatement::Kind::Select;
    if (punct(u'*')) {
        st->allColumns = true;
    } else {
        QString first;
        if (!selectColumn(&first))
            return false;
        // A "(" after the first name makes it a call; the client mark cannot name one. Keywords
        // are not reserved: "select from from T" reads a column called "from".
        if (first != SimStatement::clientMark() && punct(u'(')) {
            // If "count(" is not followed by ")", nothing more has been consumed, and the else
            // branch reads it as a call with arguments: "count(5)" gives target "count" and one
            // argument, "5".
            if (first.compare(QLatin1StringView("count"), Qt::CaseInsensitive) == 0
                && punct(u')')) {
                if (peekKeyword("from")) {
                    st->kind = SimStatement::Kind::SelectCount;
                } else {
                    // "select count()" without a table is a call like any other.
                    st->kind = SimStatement::Kind::Call;
                    st->target = first;
                    return true;
                }
            } else {
                // A call: select Proc([arg[, arg...]])
                st->kind = SimStatement::Kind::Call;
                st->target = first;
                if (punct(u')'))
                    return true;
                for (;;) {
                    SimStatement::Literal arg;
                    if (!argument(&arg))
                        return false;
                    st->args.append(arg);
                    if (punct(u')'))
                        return true;
                    if (!punct(u','))
                        return fail(QStringLiteral("\",\" or \")\" expected"));
                }
            }
        } else {
            st->columns.append(first);
            while (punct(u',')) {
                QString col;
                if (!selectColumn(&col))
                    return false;
                st->columns.append(col);
            }
        }
    }
    if (!expectKeyword("from"))
        return false;
    if (!identifier(&st->target))
        return false;
    return whereAndControls(st, true);
}

// Reads the optional tail in fixed order, where before controls. Insert passes allowWhere as
// false, so a "where" there stays unread and statement() refuses it.
bool SimParser::whereAndControls(SimStatement *st, bool allowWhere)
{
    if (allowWhere && keyword("where")) {
        st->hasWhere = true;
        if (!pairs(&st->conditions, true))
            return false;
    }
    if (keyword("controls"))
        return options(&st->controls);
    return true;
}

bool SimParser::insert(SimStatement *st)
{
    st->kind = SimStatement::Kind::Insert;
    if (!identifier(&st->target))
        return false;
    if (!expectKeyword("set"))
        return false;
    if (!pairs(&st->assignments, false))
        return false;
    return whereAndControls(st, false);
}

bool SimParser::update(SimStatement *st)
{
    st->kind = SimStatement::Kind::Update;
    if (!identifier(&st->target))
        return false;
    if (keyword("set")) {
        if (!pairs(&st->assignments, false))
            return false;
        return whereAndControls(st, true);
    }
    // The directory form: update T where <cond> controls LdapActiveSet=1
    // (or LdapActiveReSet=1), without a set clause.
    if (!expectKeyword("where"))
        return false;
    st->hasWhere = true;
    if (!pairs(&st->conditions, true))
        return false;
    if (!expectKeyword("controls"))
        return false;
    if (!options(&st->controls))
        return false;
    // Only the option's name is compared; its value is not looked at here and stays in controls
    // for whoever runs the statement.
    for (const SimStatement::Pair &opt : std::as_const(st->controls)) {
        if (opt.name.compare(QLatin1StringView("LdapActiveSet"), Qt::CaseInsensitive) == 0
            || opt.name.compare(QLatin1StringView("LdapActiveReSet"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return fail(QStringLiteral("an update without set needs LdapActiveSet or LdapActiveReSet"));
}

// The where clause is optional: "delete from T" parses with an empty condition list.
bool SimParser::remove(SimStatement *st)
{
    st->kind = SimStatement::Kind::Delete;
    if (!expectKeyword("from"))
        return false;
    if (!identifier(&st->target))
        return false;
    return whereAndControls(st, true);
}

// Assignments are joined by ",", conditions by "and".
bool SimParser::pairs(QList<SimStatement::Pair> *out, bool conditions)
{
    for (;;) {
        SimStatement::Pair p;
        if (!pair(&p))
            return false;
        out->append(p);
        // A missing joiner ends the list without an error, and what follows is left to the caller.
        // Pairs keep their order, and a name given twice is appended twice.
        if (conditions ? !keyword("and") : !punct(u','))
            return true;
    }
}

// Options are separated by "," or by white space alone.
bool SimParser::options(QList<SimStatement::Pair> *out)
{
    for (;;) {
        SimStatement::Pair p;
        if (!pair(&p))
            return false;
        out->append(p);
        // After a comma another option must follow, so "A=1," fails with "name expected". Without
        // one, only the end of the text stops the loop, which is why controls must be the last
        // clause.
        if (punct(u','))
            continue;
        if (atEnd())
            return true;
    }
}

bool SimParser::pair(SimStatement::Pair *out)
{
    if (!identifier(&out->name))
        return false;
    if (!punct(u'='))
        return fail(QStringLiteral("\"=\" expected"));
    return literal(&out->value);
}

// The first character picks the form: a quote, "{" for a list, or else a bare word. The form is
// kept beside the text, so '5' and 5 remain distinguishable although both have the text "5".
bool SimParser::literal(SimStatement::Literal *out)
{
    skipSpace();
    if (m_pos >= m_text.size())
        return fail(QStringLiteral("value expected"));
    const QChar c = m_text.at(m_pos);
    if (c == u'\'' || c == u'"') {
        out->form = SimStatement::Literal::Form::Quoted;
        return quoted(&out->text);
    }
    if (c == u'{') {
        out->form = SimStatement::Literal::Form::List;
        return list(&out->items);
    }
    // A bare word runs up to white space or a character of the syntax.
    const qsizetype start = m_pos;
    while (m_pos < m_text.size()) {
        const char16_t u = m_text.at(m_pos).unicode();
        if (u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == ',' || u == ';' || u == '='
            || u == '(' || u == ')' || u == '{' || u == '}' || u == '\'' || u == '"')
            break;
        ++m_pos;
    }
    // An empty bare word is refused, as in "a=,"; an empty value has to be written with quotes.
    if (m_pos == start)
        return fail(QStringLiteral("value expected"));
    out->form = SimStatement::Literal::Form::Bare;
    out->text = m_text.mid(start, m_pos - start);
    return true;
}

// Expects m_pos on the opening quote, and takes whatever stands there as the closing one too. The
// other kind of quote is ordinary text inside, and a doubled quote is no escape: 'a''b' ends after
// a.
bool SimParser::quoted(QString *out)
{
    const QChar quote = m_text.at(m_pos++);
    QString value;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c == quote) {
            *out = value;
            return true;
        }
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as an unterminated
        // quote.
        if (m_pos >= m_text.size())
            break;
        switch (m_text.at(m_pos++).unicode()) {
        case '\\': value.append(u'\\'); break;
        case '"': value.append(u'"'); break;
        case '\'': value.append(u'\''); break;
        case 'n': value.append(u'\n'); break;
        case 'r': value.append(u'\r'); break;
        case 't': value.append(u'\t'); break;
        default:
            // Steps back so that the error position names the character after the backslash.
            --m_pos;
            return fail(QStringLiteral("unknown escape"));
        }
    }
    return fail(QStringLiteral("unterminated quote"));
}

// Expects m_pos on "{". An empty list is accepted, but a comma must be followed by another item,
// so {"a",} fails.
bool SimParser::list(QStringList *out)
{
    ++m_pos; // {
    if (punct(u'}'))
        return true;
    for (;;) {
        skipSpace();
        // Checked before the call because quoted() would accept any character as its delimiter.
        if (m_pos >= m_text.size() || (m_text.at(m_pos) != u'"' && m_text.at(m_pos) != u'\''))
            return fail(QStringLiteral("quoted id expected"));
        QString item;
        if (!quoted(&item))
            return false;
        out->append(item);
        if (punct(u'}'))
            return true;
        if (!punct(u','))
            return fail(QStringLiteral("\",\" or \"}\" expected"));
    }
}

// A procedure argument: quoted text or a decimal number.
bool SimParser::argument(SimStatement::Literal *out)
{
    skipSpace();
    if (m_pos < m_text.size() && (m_text.at(m_pos) == u'\'' || m_text.at(m_pos) == u'"')) {
        out->form = SimStatement::Literal::Form::Quoted;
        return quoted(&out->text);
    }
    const qsizetype start = m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == u'-')
        ++m_pos;
    const qsizetype digits = m_pos;
    while (m_pos < m_text.size() && m_text.at(m_pos).unicode() >= '0' && m_text.at(m_pos).unicode() <= '9')
        ++m_pos;
    // Compared with the position after the sign, so a lone "-" fails while "-7" passes. The digits
    // stay text, so no number is too long here; for "12abc" the reading stops after 12 and
    // select() then misses its "," or ")".
    if (m_pos == digits)
        return fail(QStringLiteral("argument expected"));
    out->form = SimStatement::Literal::Form::Bare;
    out->text = m_text.mid(start, m_pos - start);
    return true;
}
