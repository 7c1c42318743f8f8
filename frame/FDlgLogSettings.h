#pragma once

#include "TFDlgLogSettings.h"
#include "VDialog.h"

#include <QString>

class DBRow;
class DBTable;
class QValidator;

// The output settings of one log: its file stream (name, rotation by
// period and by size, files kept) and its syslog stream (server, facility,
// severity), each switched on or off. The dialog edits the rows of the
// table "Log" that the log's dictionary entry names and sends nothing: the
// owner saves the table. Only what the administrator changed is written
// back, so an untouched dialog leaves the rows as they were. The RADIUS
// stream is never shown or changed.
class FDlgLogSettings : public VDialog<TFDlgLogSettings>
{
    Q_OBJECT

public:
    // `rows`: the log's three slots (file, syslog, RADIUS); a row the
    // dialog creates takes its slot.
    FDlgLogSettings(QWidget *parent, DBTable *table, DBRow **rows);
    ~FDlgLogSettings() override;

    // Splits a path after its last "/": the directory part (with the
    // slash; empty without one) and the rest.
    static void parsePath(const QString &path, QString &dir, QString &file);
    // Whether the text names a syslog server: a host name, a dotted IPv4
    // address or a bracketed IPv6 address, optionally followed by ":" and
    // a port 1-65535.
    static bool isValidServer(const QString &text);
    // The parts of a stored syslog URL ("syslog://" [facility ":" severity
    // "@"] server); -1 for a part that is missing or not a number.
    struct SyslogParts
    {
        QString server;
        int facility = -1;
        int severity = -1;
    };
    static SyslogParts parseSyslogUrl(const QString &url);
    // The file names' validator: any text without ? " < > * | : \ /.
    static QValidator *fileNameValidator();

    const QString &logName() const { return m_logName; }
    DBRow *fileRow() const { return m_rowFile; }
    DBRow *syslogRow() const { return m_rowSyslog; }

    // Largest size, in KB, the size box takes.
    static constexpr int MaxSizeKB = 1048576;
    static constexpr qint64 OffBit = 0x20000;

public slots:
    void accept() override;
    void slotChange() override;

protected:
    void updateFile();
    void updateSyslog();
    void applyFile();
    void applySyslog();

private:
    // The input checks in their order; false after showing the first
    // failure's message.
    bool checkInput();
    void refuse(const QString &text, int page, QWidget *focus);
    void watchEdits();

    DBTable *m_streams = nullptr;
    DBRow **m_rows = nullptr;
    DBRow *m_rowFile = nullptr;
    DBRow *m_rowSyslog = nullptr;
    DBRow *m_rowRadius = nullptr;
    QString m_logName;
    QString m_fileDir;

    // What the administrator changed.
    bool m_editedPath = false;
    bool m_editedRotation = false;
    bool m_editedSize = false;
    bool m_editedKeep = false;
    bool m_editedSyslog = false;
};
