/*
 * Turns a table of element names and a table of numbered values into indented XML text. addTag()
 * fills m_children, from parent name to child names; addValue() files each value under its name
 * and occurrence number, and body() walks the tree from the top tag, counting occurrences the same
 * way to find the values again. Both sides share m_counters, so body() resets it before and after
 * printing. start() replaces the text, so it comes before the first body(); each block is then a
 * round of addValue() calls and one body(), and end() closes the document.
 */
#include "UtXMLSaver.h"

#include "UtDebugObject.h"

#include <QSet>
#include <QStringBuilder>

namespace {

// XML 1.0 (fifth edition) NameStartChar, without ":" so that a name never
// looks like a namespace prefix.
bool isNameStartChar(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF)
        || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void appendTabs(QString &text, int depth)
{
    text.append(QString(depth, QLatin1Char('\t')));
}

} // namespace

UtXMLSaver::UtXMLSaver(const QString &topTag, bool normalise)
    : UtXMLSaver(QStringLiteral("1.0"), QStringLiteral("utf-8"), topTag, normalise)
{
}

UtXMLSaver::UtXMLSaver(const QString &version, const QString &encoding, const QString &topTag,
                       bool normalise)
    : m_version(version), m_encoding(encoding), m_topTag(xmlName(topTag)), m_normalise(normalise)
{
}

UtXMLSaver::~UtXMLSaver() = default;

QString UtXMLSaver::getTopLevelTag() const
{
    return m_topTag;
}

QString UtXMLSaver::xmlName(const QString &name)
{
    const QList<uint> points = name.toUcs4();
    if (points.isEmpty())
        return QStringLiteral("_");
    QString out;
    out.reserve(name.size() + 1);
    // Only a character that is legal later in a name needs the prefix: "1st" becomes "_1st", while
    // "#a" becomes "_a" because the loop replaces the "#" itself.
    if (!isNameStartChar(points.first()) && isNameChar(points.first()))
        out.append(QLatin1Char('_'));
    for (uint p : points) {
        if (isNameChar(p)) {
            const char32_t c = p;
            out.append(QString::fromUcs4(&c, 1));
        } else {
            out.append(QLatin1Char('_'));
        }
    }
    return out;
}

QString UtXMLSaver::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar ch : value) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'&':
            out.append(QLatin1String("&amp;"));
            break;
        case u'<':
            out.append(QLatin1String("&lt;"));
            break;
        case u'>':
            out.append(QLatin1String("&gt;"));
            break;
        default:
            if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                out.append(QChar(QChar::ReplacementCharacter));
            else
                out.append(ch);
        }
    }
    return out;
}

void UtXMLSaver::_prepareTag(QString &tag) const
{
    // The same few names come back for every row: remember their forms.
    const auto known = m_prepared.constFind(tag);
    if (known != m_prepared.constEnd()) {
        tag = known.value();
        return;
    }
    // The raw spelling is kept as the cache key because tag is changed in place below. With
    // normalisation on, "Disk Size/MB" becomes "disksize_mb". Cached forms hold only as long as
    // m_normalise does not change.
    const QString raw = tag;
    if (m_normalise) {
        tag.remove(QLatin1Char(' '));
        tag.replace(QLatin1Char('/'), QLatin1Char('_'));
        tag = tag.toLower();
    }
    tag = xmlName(tag);
    m_prepared.insert(raw, tag);
}

// Numbers the occurrences of a name from 0: "row 0", "row 1". Each call moves the counter, so it
// must run once per occurrence. The blank cannot be part of an XML name, so keys of different
// names do not coincide.
QString UtXMLSaver::_internalTagName(const QString &tag)
{
    int &counter = m_counters[tag];
    const int n = counter++;
    return tag % QLatin1Char(' ') % QString::number(n);
}

bool UtXMLSaver::_isSameOrBelow(const QString &tag, const QString &ancestor) const
{
    // Is `tag` equal to `ancestor` or reachable from it through the child table?
    QStringList pending{ancestor};
    // A name can be listed under several parents, or twice under one; it is expanded once.
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (name == tag)
            return true;
        if (seen.contains(name))
            continue;
        seen.insert(name);
        pending.append(m_children.value(name));
    }
    return false;
}

void UtXMLSaver::addTag(const QString &tag)
{
    QString name = tag;
    _prepareTag(name);
    // m_topTag is passed as it stands: the constructor does not normalise it, and _prepareTag()
    // could lower-case it into a key that body() does not look up.
    _addPreparedTag(name, m_topTag);
}

void UtXMLSaver::addTag(const QString &tag, const QString &parent)
{
    QString name = tag;
    QString parentName = parent;
    _prepareTag(name);
    _prepareTag(parentName);
    _addPreparedTag(name, parentName);
}

void UtXMLSaver::_addPreparedTag(const QString &name, const QString &parentName)
{
    // If the parent is the name itself or lies below it, the new link would close a loop and
    // _getTags() would recurse without end.
    if (_isSameOrBelow(parentName, name)) {
        UtDebugObject::s_instance->debug(
            UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
            QStringLiteral("XML export: element \"%1\" refused under \"%2\", it would form a cycle")
                .arg(name, parentName));
        return;
    }
    // Declaring tags also moves the counters. The flag makes the next addValue() start again at 0,
    // so its first value lands on the first occurrence.
    m_tagsPending = true;
    const QString key = _internalTagName(name);
    if (!m_values.contains(key))
        m_values.insert(key, QString());
    m_children[parentName].append(name);
}

void UtXMLSaver::addValue(const QString &tag, const QString &value)
{
    if (m_tagsPending) {
        m_tagsPending = false;
        m_counters.clear();
    }
    QString name = tag;
    _prepareTag(name);
    m_values.insert(_internalTagName(name), value);
}

// The encoding is only named in the declaration; converting the text to it is left to the caller.
void UtXMLSaver::start(QString &text) const
{
    text = QLatin1String("<?xml version=\"") % m_version % QLatin1String("\" encoding=\"")
        % m_encoding % QLatin1String("\"?>\n<") % m_topTag % QLatin1String(">\n");
}

void UtXMLSaver::body(QString &text)
{
    m_counters.clear();
    _getTags(m_topTag, text, 1);
    // Without this the next block's addValue() would go on numbering, for instance at "a 1", while
    // body() reads from "a 0".
    m_counters.clear();
}

void UtXMLSaver::end(QString &text) const
{
    text.append(QLatin1String("</") % m_topTag % QLatin1Char('>'));
}

void UtXMLSaver::clear()
{
    m_values.clear();
    m_children.clear();
    m_counters.clear();
    m_prepared.clear();
}

void UtXMLSaver::_getTags(const QString &parent, QString &text, int depth)
{
    const auto it = m_children.constFind(parent);
    if (it == m_children.constEnd())
        return;
    // A copy: the child table is not changed while printing, but the list
    // must stay valid across the recursion's own lookups.
    const QStringList children = it.value();
    for (const QString &child : children) {
        _beginTag(child, text, depth);
        const bool hasChildren = _hasChild(child);
        if (hasChildren) {
            text.append(QLatin1Char('\n'));
            _getTags(child, text, depth + 1);
        } else {
            // Only a leaf asks for its value, which moves the counter; an element with children
            // prints none of its own.
            text.append(escapeValue(_getValue(child)));
        }
        _endTag(child, text, depth, hasChildren);
        text.append(QLatin1Char('\n'));
    }
}

bool UtXMLSaver::_hasChild(const QString &tag) const
{
    const auto it = m_children.constFind(tag);
    return it != m_children.constEnd() && !it->isEmpty();
}

QString UtXMLSaver::_getValue(const QString &tag)
{
    return m_values.value(_internalTagName(tag));
}

void UtXMLSaver::_beginTag(const QString &tag, QString &text, int depth) const
{
    appendTabs(text, depth);
    text.append(QLatin1Char('<') % tag % QLatin1Char('>'));
}

void UtXMLSaver::_endTag(const QString &tag, QString &text, int depth, bool hadChildren) const
{
    // After a plain value the end tag stays on the same line, as tabs there would become part of
    // the value.
    if (hadChildren)
        appendTabs(text, depth);
    text.append(QLatin1String("</") % tag % QLatin1Char('>'));
}
