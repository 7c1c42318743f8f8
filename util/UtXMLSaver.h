#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// Builds the text of a small XML document in memory.
//
// The element structure is declared once with addTag() as a relation between
// names (a row element with one child per column, for instance) and then
// printed by body() as often as needed, each time with the values given by
// addValue() since the last block. Element names are always valid XML names:
// characters an XML name may not hold become "_". With normalisation on,
// blanks are removed, "/" becomes "_" and the name is lower-cased first.
// Values are written as escaped character data. The builder writes no file.
class UtXMLSaver
{
public:
    UtXMLSaver(const QString &topTag, bool normalise);
    UtXMLSaver(const QString &version, const QString &encoding, const QString &topTag,
               bool normalise);
    virtual ~UtXMLSaver();

    UtXMLSaver(const UtXMLSaver &) = delete;
    UtXMLSaver &operator=(const UtXMLSaver &) = delete;

    QString getTopLevelTag() const;

    // Adds an element directly under the top-level element.
    void addTag(const QString &tag);
    // Adds an element under `parent`. A pair that would put a name under
    // itself or under one of its descendants is refused with a warning.
    void addTag(const QString &tag, const QString &parent);
    // Sets the value of the next occurrence of `tag` in the coming block.
    void addValue(const QString &tag, const QString &value);

    // Replaces `text` with the declaration line and the top-level start tag.
    void start(QString &text) const;
    // Appends the element tree with the current values.
    void body(QString &text);
    // Appends the top-level end tag (no line break after it).
    void end(QString &text) const;
    // Forgets the structure, the values and the occurrence numbering.
    void clear();

    // The element name that `name` becomes: every character that may not
    // appear in an XML name is replaced by "_", a name that may not start
    // with its first character gets a leading "_", an empty name is "_".
    static QString xmlName(const QString &name);
    // `value` as XML character data: & < > as entities, control characters
    // that XML 1.0 forbids as U+FFFD.
    static QString escapeValue(const QString &value);

private:
    void _prepareTag(QString &tag) const;
    QString _internalTagName(const QString &tag);
    void _getTags(const QString &parent, QString &text, int depth);
    bool _hasChild(const QString &tag) const;
    QString _getValue(const QString &tag);
    void _beginTag(const QString &tag, QString &text, int depth) const;
    void _endTag(const QString &tag, QString &text, int depth, bool hadChildren) const;
    void _addPreparedTag(const QString &name, const QString &parentName);
    bool _isSameOrBelow(const QString &tag, const QString &ancestor) const;

    QMap<QString, QString> m_values;
    QMap<QString, QStringList> m_children;
    QHash<QString, int> m_counters;
    mutable QHash<QString, QString> m_prepared;
    QString m_version;
    QString m_encoding;
    QString m_topTag;
    bool m_tagsPending = false;
    bool m_normalise;
};
