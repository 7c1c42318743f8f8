#pragma once

#include <QString>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class UtXMLSaver;

// Writes the rows of a list into a CSV or XML file that the user chooses.
//
// Rows are taken depth first, hidden and collapsed ones included; columns in
// logical order with the header texts as titles. A subclass changes column
// names, inserts extra CSV lines and builds a deeper XML structure through
// the virtual hooks. The folder of the last export is kept in the setting
// "/path/exportfiles".
class UtListExporter
{
public:
    explicit UtListExporter(QTreeWidget *view);
    virtual ~UtListExporter();

    UtListExporter(const UtListExporter &) = delete;
    UtListExporter &operator=(const UtListExporter &) = delete;

    // Ask for a file and write the list into it; true when a file was
    // written. An existing file is replaced; a cancelled dialog or a file
    // that cannot be written gives false and no message.
    bool exportCSV();
    bool exportXML();

    virtual QString getCSV();
    virtual QString getXML();
    // Receives the header text of a column in `name` and may replace it;
    // `forCsv` is 1 for the CSV header and 0 for XML element names.
    virtual void columnName(int column, QString &name, int forCsv);
    // Return true to insert `text` (with its own line break) as an extra CSV
    // line; `line` counts the lines so far, the header not counted.
    virtual bool addLine(int line, int columns, QString &text);
    virtual QString getLineTagName();
    // Called after the row element and after each column was declared.
    virtual void addChildTags(UtXMLSaver *saver, const QString &tag, int columns);
    // May change the parent of a column's element; false declares nothing.
    virtual bool setParentTag(UtXMLSaver *saver, const QString &tag, QString &parent, int column);

    // One CSV field: enclosed in double quotes (inner quotes doubled) when
    // it holds the separator, a quote, CR or LF; a leading apostrophe when it
    // begins with =, +, -, @, tab or CR and is not a number, so that a
    // spreadsheet never runs it as a formula.
    static QString csvField(const QString &text);

    static const QString csvSeparator;

protected:
    QString _saveFileDlg(const QString &filter);
    QString _defaultPath() const;
    // The text a row exports for a column.
    static QString cellText(const QTreeWidgetItem *item, int column);

    QTreeWidget *view() const { return m_view; }

private:
    bool exportTo(const QString &filter, const QString &extension, bool csv);

    QTreeWidget *m_view;
    std::unique_ptr<UtXMLSaver> m_saver;
};
