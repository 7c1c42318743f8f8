#pragma once

#include "UtListExporter.h"

class VListView;

// Writes the hidden export list of the user statistics: the user column,
// then per shown group (quota, each protocol) its two columns. The CSV
// gets a first line naming the groups above their columns; the XML nests
// each pair under an element named after its group.
class UserStatisticExporter : public UtListExporter
{
public:
    UserStatisticExporter(VListView *list, unsigned userGroup);
    ~UserStatisticExporter() override;

    // The group texts: 0 "Name", 1 "Quota", 2 "POP3" ... 11 "Secure NNTP".
    static QString exportCols(unsigned group);
    static constexpr unsigned groupCount = 12;

    // The group of a column of the export list: (its index in the column
    // set + 1) / 2.
    unsigned columnToExportID(int column) const;

    void columnName(int column, QString &name, int forCsv) override;
    bool addLine(int line, int columns, QString &text) override;
    void addChildTags(UtXMLSaver *saver, const QString &tag, int columns) override;
    bool setParentTag(UtXMLSaver *saver, const QString &tag, QString &parent, int column) override;

private:
    // The groups of the columns in order, one entry per group.
    QList<unsigned> groupsOf(int columns) const;

    VListView *m_list;
    unsigned m_userGroup;
};
