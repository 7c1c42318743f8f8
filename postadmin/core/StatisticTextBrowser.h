#pragma once

#include <QString>
#include <QTextBrowser>

// The report view of the statistics page. Its two formatters turn server
// numbers (decimal text) into the short forms every list and dialog shows.
class StatisticTextBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit StatisticTextBrowser(QWidget *parent = nullptr);
    ~StatisticTextBrowser() override;

    // A blank before every complete group of three characters counted from
    // the right, never at the start: "1234567" gives "1 234 567". Meant for
    // plain digit strings; every character counts as a digit position.
    static QString formatNumber(const QString &digits);

    // A byte count as "B", "kB", "MB" or "GB" with at most one decimal (a
    // point), grouped digits and a blank before the unit. A unit is taken
    // only above its size: 1024 is "1 024 B", 1025 "1 kB". Not a number
    // counts as 0; a negative count is shown whole in bytes ("-2 048 B").
    static QString formatBytes(const QString &bytes);
};
