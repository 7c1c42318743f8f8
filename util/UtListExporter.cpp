/*
 * Turns the tree's columns and rows into one CSV or XML text in memory and then saves it under a
 * chosen name. Both public exports run through exportTo(), which asks for the name before building
 * anything, so a cancelled dialog costs no work. The builders call the virtual hooks while they
 * walk the tree, and the base hooks supply plain defaults. The XML path declares its elements in
 * m_saver first and then fills them row by row.
 */
#include "UtListExporter.h"

#include "UtDialogs.h"
#include "UtExportItem.h"
#include "UtKontainer.h"
#include "UtXMLSaver.h"

#include <QObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const char kExportFolderKey[] = "/path/exportfiles";

// Accepts a signed decimal with an optional exponent, such as -5, +.5 or 1e3, but not a lone sign.
// csvField() leaves such values unchanged so that negative numbers stay numbers.
bool isNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

const QString UtListExporter::csvSeparator = QStringLiteral(",");

UtListExporter::UtListExporter(QTreeWidget *view)
    : m_view(view), m_saver(std::make_unique<UtXMLSaver>(QObject::tr("Statistic"), true))
{
}

UtListExporter::~UtListExporter() = default;

bool UtListExporter::exportCSV()
{
    return exportTo(QObject::tr("CSV File (*.csv)"), QStringLiteral(".csv"), true);
}

bool UtListExporter::exportXML()
{
    return exportTo(QObject::tr("XML File (*.xml)"), QStringLiteral(".xml"), false);
}

bool UtListExporter::exportTo(const QString &filter, const QString &extension, bool csv)
{
    QString name = _saveFileDlg(filter);
    if (name.isEmpty())
        return false;
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        name += extension;
    const QString text = csv ? getCSV() : getXML();
    QStringEncoder encoder(csv ? QStringConverter::System : QStringConverter::Utf8);
    const QByteArray bytes = encoder.encode(text);
    // Written to a temporary file and renamed over the target when complete,
    // so a failure leaves no partial file behind.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    // commit() also fails when the earlier write() failed, so the result of write() needs no check
    // of its own.
    return file.commit();
}

QString UtListExporter::_saveFileDlg(const QString &filter)
{
    const QString start = _defaultPath();
    const QString name =
        UtDialogs::getSaveFileName(m_view, QObject::tr("Save as..."), start, filter);
    if (name.isEmpty())
        return name; // cancelled: the remembered folder stays
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : name.left(slash);
    if (folder != start)
        kont()->saveReg(QString::fromLatin1(kExportFolderKey), folder);
    return name;
}

QString UtListExporter::_defaultPath() const
{
    return kont()->loadStringReg(QString::fromLatin1(kExportFolderKey), QString());
}

QString UtListExporter::cellText(const QTreeWidgetItem *item, int column)
{
    if (const auto *exportItem = dynamic_cast<const UtExportItem *>(item))
        return exportItem->exportText(column);
    return item->text(column);
}

QString UtListExporter::csvField(const QString &text)
{
    QString field = text;
    if (!field.isEmpty()) {
        const QChar first = field.at(0);
        const bool risky = first == u'=' || first == u'+' || first == u'-' || first == u'@'
            || first == u'\t' || first == u'\r';
        // The apostrophe goes in before the quoting below, so it lands inside the quotes: =A1,B1
        // becomes "'=A1,B1" with the quotes, while -5 stays as it is.
        if (risky && !isNumber(field))
            field.prepend(QLatin1Char('\''));
    }
    if (field.contains(csvSeparator) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'))) {
        field.replace(QLatin1Char('"'), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString UtListExporter::getCSV()
{
    QString out;
    if (!m_view)
        return out;
    const int columns = m_view->columnCount();
    const QTreeWidgetItem *header = m_view->headerItem();
    QString line;
    int counter = 0;
    // Lines asked for here come before the header. The hook is called again until it returns
    // false, so an override must decide when to stop, for example by the rising counter, or the
    // loop never ends.
    while (addLine(counter, columns, line)) {
        out += line;
        ++counter;
    }
    for (int column = 0; column < columns; ++column) {
        if (column > 0)
            out += csvSeparator;
        QString name = header->text(column);
        columnName(column, name, 1);
        out += csvField(name);
    }
    out += QLatin1Char('\n');

    for (QTreeWidgetItemIterator it(m_view); *it; ++it) {
        while (addLine(counter, columns, line)) {
            out += line;
            ++counter;
        }
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out += csvSeparator;
            out += csvField(cellText(*it, column));
        }
        out += QLatin1Char('\n');
        ++counter;
    }
    return out;
}

QString UtListExporter::getXML()
{
    QString result;
    const QString rowName = getLineTagName();
    m_saver->start(result);
    if (!m_view) {
        m_saver->end(result);
        return result;
    }
    const int columns = m_view->columnCount();
    const QTreeWidgetItem *header = m_view->headerItem();
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles.append(header->text(column));

    m_saver->addTag(rowName);
    addChildTags(m_saver.get(), rowName, columns);
    for (int column = 0; column < columns; ++column) {
        QString name = titles.at(column);
        columnName(column, name, 0);
        // Starts from the row element for each column, so a parent changed by the hook does not
        // carry over to the next column.
        QString parent = rowName;
        if (setParentTag(m_saver.get(), name, parent, column))
            m_saver->addTag(name, parent);
        addChildTags(m_saver.get(), name, columns);
    }
    for (QTreeWidgetItemIterator it(m_view); *it; ++it) {
        for (int column = 0; column < columns; ++column) {
            // The name is worked out again for each row, so columnName() must give the same answer
            // as during the declaration, or the value goes to an element that was not declared.
            QString name = titles.at(column);
            columnName(column, name, 0);
            m_saver->addValue(name, cellText(*it, column));
        }
        m_saver->body(result);
    }
    m_saver->end(result);
    // m_saver is kept for the exporter's lifetime, so it is cleared before a later export declares
    // its elements again.
    m_saver->clear();
    return result;
}

void UtListExporter::columnName(int, QString &, int)
{
}

bool UtListExporter::addLine(int, int, QString &)
{
    return false;
}

QString UtListExporter::getLineTagName()
{
    return QObject::tr("line");
}

void UtListExporter::addChildTags(UtXMLSaver *, const QString &, int)
{
}

bool UtListExporter::setParentTag(UtXMLSaver *, const QString &, QString &, int)
{
    return true;
}
