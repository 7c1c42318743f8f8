/*
 * Moves the settings of a log's file and syslog streams from rows to a form and back. The
 * constructor takes the rows from their slots, fills the form with updateFile and updateSyslog,
 * and only then connects the watchers that mark what is edited. accept runs checkInput first and
 * then applyFile and applySyslog, which write what is marked, or every value of a row they have
 * just created. The off bit has no mark: it is compared with the stored flags instead. m_fileDir
 * holds the directory that the form does not show, so that applyFile can put it back.
 */
#include "FDlgLogSettings.h"

#include "DBRow.h"
#include "DBTable.h"
#include "UtNetUtils.h"
#include "UtUtils.h"
#include "VDialogFlags.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

const QLatin1StringView filePrefix("file:///");
const QLatin1StringView syslogPrefix("syslog://");
// Counted in UTF-8 bytes, not characters: 199 bytes pass and 200 are refused.
constexpr unsigned int MaxTextBytes = 199;

// Surrounding spaces are ignored; empty text, other text and numbers beyond 64 bits give 0.
qint64 number64(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// As number64, but for 32 bits: 2147483648 already gives 0, so sizes are not read with it.
int number32(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The stream's flags with the off bit as the box says.
qint64 flagsFor(const DBRow *row, bool on)
{
    // The other bits are kept: stored 131073 (0x20001) gives 1 when on and stays 131073 when off.
    // Without a row the flags start from 0.
    qint64 flags = row ? number32(row->text("StreamFlags")) : 0;
    if (on)
        flags &= ~FDlgLogSettings::OffBit;
    else
        flags |= FDlgLogSettings::OffBit;
    return flags;
}

bool isOff(const DBRow *row)
{
    return (number32(row->text("StreamFlags")) & FDlgLogSettings::OffBit) != 0;
}

// One label of a host name: letters, digits and inner hyphens, 1-63 long.
bool isHostName(const QString &text)
{
    // Two end characters and up to 61 between them make the 63; a single character needs no second
    // end.
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(u'.');
    for (const QString &part : labels) {
        if (!label.match(part).hasMatch())
            return false;
    }
    return true;
}

} // namespace

FDlgLogSettings::FDlgLogSettings(QWidget *parent, DBTable *table, DBRow **rows)
    : VDialog<TFDlgLogSettings>(parent, nullptr, true, vDialogFlags), m_streams(table), m_rows(rows)
{
    m_grpRadius->hide();
    m_ledPath->setValidator(fileNameValidator());
    if (m_rows) {
        m_rowFile = m_rows[0];
        m_rowSyslog = m_rows[1];
        m_rowRadius = m_rows[2];
    }
    for (const DBRow *row : {m_rowFile, m_rowSyslog, m_rowRadius}) {
        if (row) {
            m_logName = row->text("LogName");
            break;
        }
    }
    setWindowTitle(tr("Log %1").arg(m_logName));
    m_updating = true;
    updateFile();
    updateSyslog();
    m_updating = false;
    slotChange();
    // Last, so filling the form from the rows leaves every mark false.
    watchEdits();
}

FDlgLogSettings::~FDlgLogSettings() = default;

void FDlgLogSettings::watchEdits()
{
    // Makes a handler for one mark. Nothing clears a mark, so a value changed and then changed
    // back still counts as edited.
    auto mark = [this](bool *flag) {
        return [this, flag] {
            if (!m_updating)
                *flag = true;
        };
    };
    connect(m_ledPath, &QLineEdit::textChanged, this, mark(&m_editedPath));
    connect(m_chkRotation, &QAbstractButton::toggled, this, mark(&m_editedRotation));
    connect(m_bgRotation, &QButtonGroup::idToggled, this, mark(&m_editedRotation));
    connect(m_chkSize, &QAbstractButton::toggled, this, mark(&m_editedSize));
    connect(m_spnSize, &QSpinBox::valueChanged, this, mark(&m_editedSize));
    connect(m_spnKeep, &QSpinBox::valueChanged, this, mark(&m_editedKeep));
    connect(m_ledSyslogServer, &QLineEdit::textChanged, this, mark(&m_editedSyslog));
    connect(m_cboFacility, &QComboBox::currentIndexChanged, this, mark(&m_editedSyslog));
    connect(m_cboSeverity, &QComboBox::currentIndexChanged, this, mark(&m_editedSyslog));
}

QValidator *FDlgLogSettings::fileNameValidator()
{
    // One validator serves every dialog; the application owns it, so closing a dialog does not
    // delete it. Its pattern accepts empty text, which checkInput refuses when the file stream is
    // on.
    static QRegularExpressionValidator *validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^?\"<>*|:\\\\/]*")), QCoreApplication::instance());
    return validator;
}

void FDlgLogSettings::parsePath(const QString &path, QString &dir, QString &file)
{
    // Without a slash lastIndexOf gives -1, so slash + 1 is 0 and the whole path is the file name.
    // "logs/a.txt" gives "logs/" and "a.txt".
    const qsizetype slash = path.lastIndexOf(u'/');
    dir = path.left(slash + 1);
    file = path.mid(slash + 1);
}

bool FDlgLogSettings::isValidServer(const QString &text)
{
    QString host;
    QString rest;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return false;
        // For "[::1]:514" close is 4, inner is "::1" and rest is ":514". A scope after % and an
        // IPv4 address in brackets are refused.
        const QString inner = text.mid(1, close - 1);
        QHostAddress address;
        if (inner.isEmpty() || inner.contains(u'%') || !address.setAddress(inner)
            || address.protocol() != QAbstractSocket::IPv6Protocol)
            return false;
        rest = text.mid(close + 1);
    } else {
        // The first colon ends the host, so an IPv6 address without brackets such as "::1" leaves
        // an empty host and is refused.
        const qsizetype colon = text.indexOf(u':');
        host = colon < 0 ? text : text.left(colon);
        rest = colon < 0 ? QString() : text.mid(colon);
        static const QRegularExpression dotted(QStringLiteral("^[0-9.]+$"));
        // Digits and dots alone must form an IPv4 address; as a host name "1.2.3" would pass,
        // since labels may be all digits.
        if (dotted.match(host).hasMatch()) {
            if (!utParseIPv4(host))
                return false;
        } else if (!isHostName(host)) {
            return false;
        }
    }
    if (rest.isEmpty())
        return true;
    static const QRegularExpression port(QStringLiteral("^:[0-9]{1,5}$"));
    if (!port.match(rest).hasMatch())
        return false;
    const int value = rest.mid(1).toInt();
    return value >= 1 && value <= 65535;
}

FDlgLogSettings::SyslogParts FDlgLogSettings::parseSyslogUrl(const QString &url)
{
    SyslogParts parts;
    const qsizetype start = url.indexOf(syslogPrefix);
    const QString rest = start < 0 ? url : url.mid(start + syslogPrefix.size());
    const qsizetype at = rest.indexOf(u'@');
    if (at < 0) {
        parts.server = rest;
        return parts;
    }
    parts.server = rest.mid(at + 1);
    const QString user = rest.left(at);
    const qsizetype colon = user.indexOf(u':');
    bool ok = false;
    const int facility = user.left(colon < 0 ? user.size() : colon).toInt(&ok);
    if (ok)
        parts.facility = facility;
    if (colon >= 0) {
        const int severity = user.mid(colon + 1).toInt(&ok);
        if (ok)
            parts.severity = severity;
    }
    return parts;
}

// ---- Form from rows ----

void FDlgLogSettings::updateFile()
{
    if (!m_rowFile)
        return;
    QString file;
    parsePath(m_rowFile->text("StreamURL").mid(filePrefix.size()), m_fileDir, file);
    m_ledPath->setText(file);
    m_chkFile->setChecked(!isOff(m_rowFile));
    m_spnKeep->setValue(number32(m_rowFile->text("RotateCount")));
    const QString rotate = m_rowFile->text("RotateFlags").trimmed();
    const int period = number32(rotate);
    // No rotation, yet a period is selected, so ticking the box later has one to use.
    if (rotate.isEmpty() || period == 0) {
        m_chkRotation->setChecked(false);
        m_rbRotateHour->setChecked(true);
    } else {
        m_chkRotation->setChecked(true);
        // A period that no button has as its id leaves the selection alone; the row keeps it
        // unless rotation is edited.
        if (QAbstractButton *button = m_bgRotation->button(period))
            button->setChecked(true);
    }
    const QString size = m_rowFile->text("MaxSize").trimmed();
    if (size.isEmpty() || size == QLatin1StringView("0")) {
        m_chkSize->setChecked(false);
    } else {
        // Bytes become whole KB: 10485760 gives 10240. A remainder is lost only in the form, as
        // the row's size is rewritten only after a size edit.
        m_chkSize->setChecked(true);
        // 64-bit: sizes of 2 GiB and more show as the largest the box takes.
        m_spnSize->setValue(int(std::clamp<qint64>(number64(size) / 1024, 0, MaxSizeKB)));
    }
}

void FDlgLogSettings::updateSyslog()
{
    if (!m_rowSyslog)
        return;
    m_chkSyslog->setChecked(!isOff(m_rowSyslog));
    const QString url = m_rowSyslog->text("StreamURL");
    if (url.isEmpty())
        return;
    const SyslogParts parts = parseSyslogUrl(url);
    m_ledSyslogServer->setText(parts.server);
    // A missing part (-1) or a number beyond the list leaves the box at its current entry.
    if (parts.facility >= 0 && parts.facility < m_cboFacility->count())
        m_cboFacility->setCurrentIndex(parts.facility);
    if (parts.severity >= 0 && parts.severity < m_cboSeverity->count())
        m_cboSeverity->setCurrentIndex(parts.severity);
}

void FDlgLogSettings::slotChange()
{
    const bool file = m_chkFile->isChecked();
    m_lblPath->setEnabled(file);
    m_ledPath->setEnabled(file);
    m_grpRotation->setEnabled(file);
    const bool rotation = m_chkRotation->isChecked();
    for (QAbstractButton *button : m_bgRotation->buttons())
        button->setEnabled(rotation);
    const bool size = m_chkSize->isChecked();
    m_lblSize1->setEnabled(size);
    m_spnSize->setEnabled(size);
    m_lblSize2->setEnabled(size);
    const bool keep = rotation || size;
    m_lblKeep1->setEnabled(keep);
    m_spnKeep->setEnabled(keep);
    m_lblKeep2->setEnabled(keep);
    const bool syslog = m_chkSyslog->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_lblSyslogServer), static_cast<QWidget *>(m_ledSyslogServer),
                       static_cast<QWidget *>(m_lblFacility), static_cast<QWidget *>(m_cboFacility),
                       static_cast<QWidget *>(m_lblSeverity), static_cast<QWidget *>(m_cboSeverity)})
        w->setEnabled(syslog);
}

// ---- Accepting ----

void FDlgLogSettings::refuse(const QString &text, int page, QWidget *focus)
{
    warningMessage(text);
    m_tabwLog->setCurrentIndex(page);
    focus->setFocus();
}

bool FDlgLogSettings::checkInput()
{
    const QString file = m_ledPath->text();
    const bool fileOn = m_chkFile->isChecked();
    // Length is checked for a stream that is off too, because its text can still be written.
    if (utUtf8Length(file) > MaxTextBytes) {
        refuse(tr("Log file name is too long."), 0, m_ledPath);
        return false;
    }
    if (fileOn && file.isEmpty()) {
        refuse(tr("You must specify log file name."), 0, m_ledPath);
        return false;
    }
    if (fileOn && (!utValidateEdit(m_ledPath) || file == QLatin1StringView(".") || file == QLatin1StringView(".."))) {
        refuse(tr("Log file name is not valid."), 0, m_ledPath);
        return false;
    }
    const QString server = m_ledSyslogServer->text();
    const bool syslogOn = m_chkSyslog->isChecked();
    if (utUtf8Length(server) > MaxTextBytes) {
        refuse(tr("Syslog server name is too long."), 1, m_ledSyslogServer);
        return false;
    }
    if (syslogOn && server.isEmpty()) {
        refuse(tr("You must specify Syslog server."), 1, m_ledSyslogServer);
        return false;
    }
    if (syslogOn && !isValidServer(server)) {
        refuse(tr("Syslog server name is not valid."), 1, m_ledSyslogServer);
        return false;
    }
    return true;
}

void FDlgLogSettings::accept()
{
    // Both pages are checked before either row is touched, so a refusal changes nothing.
    if (!checkInput())
        return;
    applyFile();
    applySyslog();
    QDialog::accept();
}

// ---- Rows from form ----

void FDlgLogSettings::applyFile()
{
    const bool on = m_chkFile->isChecked();
    const bool created = on && !m_rowFile && m_streams;
    if (created) {
        m_rowFile = m_streams->append();
        m_rowFile->set("LogName", m_logName);
        if (m_rows)
            m_rows[0] = m_rowFile;
    }
    if (!m_rowFile)
        return;
    // A new row takes every value; a loaded one only those edited.
    if (created || m_editedPath) {
        // An empty name with the stream off leaves the stored URL as it is.
        if (on || !m_ledPath->text().isEmpty())
            m_rowFile->set("StreamURL", filePrefix + m_fileDir + m_ledPath->text());
    }
    const qint64 flags = flagsFor(m_rowFile, on);
    if (created || flags != number32(m_rowFile->text("StreamFlags")))
        m_rowFile->set("StreamFlags", flags);
    if (created || m_editedKeep) {
        const QString keep = m_spnKeep->text();
        m_rowFile->set("RotateCount", keep.isEmpty() ? QStringLiteral("0") : keep);
    }
    if (created || m_editedRotation) {
        // checkedId is -1 with no button selected; at least 1 is stored, because 0 reads back as
        // no rotation.
        const int period = m_chkRotation->isChecked() ? std::max(m_bgRotation->checkedId(), 1) : 0;
        m_rowFile->set("RotateFlags", qint64(period));
    }
    if (created || m_editedSize)
        m_rowFile->set("MaxSize", m_chkSize->isChecked() ? qint64(m_spnSize->value()) * 1024 : qint64(0));
}

void FDlgLogSettings::applySyslog()
{
    const bool on = m_chkSyslog->isChecked();
    const bool created = on && !m_rowSyslog && m_streams;
    if (created) {
        m_rowSyslog = m_streams->append();
        m_rowSyslog->set("LogName", m_logName);
        if (m_rows)
            m_rows[1] = m_rowSyslog;
    }
    if (!m_rowSyslog)
        return;
    const QString server = m_ledSyslogServer->text();
    if (created || m_editedSyslog) {
        if (on || !server.isEmpty()) {
            QString url = syslogPrefix;
            if (!server.isEmpty())
                url += QStringLiteral("%1:%2@%3").arg(m_cboFacility->currentIndex()).arg(m_cboSeverity->currentIndex()).arg(server);
            m_rowSyslog->set("StreamURL", url);
        }
    }
    const qint64 flags = flagsFor(m_rowSyslog, on);
    if (created || flags != number32(m_rowSyslog->text("StreamFlags")))
        m_rowSyslog->set("StreamFlags", flags);
}
