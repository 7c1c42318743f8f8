#pragma once

#include <QString>

// Builds the HTML fragments of simple tables: table, row and cell tags and
// image elements. The caller sets the attributes of the next table, row or
// cell in the public members, asks for a fragment and appends it to its own
// page text. Cell texts are escaped by getTD(); getTDHtml() takes trusted
// markup. Attribute values are always escaped.
class UtHtml
{
public:
    UtHtml();
    virtual ~UtHtml();

    void resetTR();
    void resetTD();
    void resetTABLE();

    QString getTABLE1() const;
    QString getTABLE2() const;
    QString getTR1() const;
    QString getTR2() const;
    // One cell showing `text` as plain text (HTML-escaped).
    QString getTD(const QString &text) const;
    // One cell holding `markup` unchanged; only for markup the program built.
    QString getTDHtml(const QString &markup) const;
    QString getIMG(const QString &src) const;

    // Writes `text` as UTF-8 into the file, replacing its content.
    static bool saveHtml(const QString &fileName, const QString &text);
    // Reads the whole file as UTF-8 into `text`; false, and `text` empty,
    // when it cannot be opened. A file the user may not write counts as
    // unreadable.
    static bool readHtml(const QString &fileName, QString &text);

    QString trBgcolor;
    quint32 tdWidth = 0;
    bool tdBold = false;
    QString tdFontColor;
    quint32 tdFontSize = 0;
    QString tdAlign;
    QString tdValign;
    quint32 tdColspan = 0;
    quint32 tableWidth = 0;
    quint32 tableCellspacing = 0;
    quint32 tableCellpadding = 0;
    quint32 tableBorder = 0;

private:
    QString cell(const QString &content) const;
};
