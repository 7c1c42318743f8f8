/*
 * Builds a page of server statistics as an HTML table with pie charts, shows it in a text browser
 * and exports it to a file. A static table describes the sections; the flags and position of each
 * section are packed into one number in m_statFlags, while m_order maps positions back to
 * sections. Click and menu handlers change these and call reload(), which rebuilds the page from
 * the first rows of the tables given to init(). The constructor prepares the flags, but init() has
 * to run before the page has data. Screen and export share appendToSource().
 */
#include "StatisticTextBrowser.h"

#include "CMark.h"
#include "CPieGraph.h"
#include "DBRow.h"
#include "DBTable.h"
#include "UtDialogs.h"
#include "UtHtml.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "VpbUtData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Count groups the digits, Size scales to a byte unit, and Percent adds the sign to the text as it
// is.
enum class StatisticsFormat { Count, Size, Percent };
// Tells which of the two rows passed to appendToSource() the column is read from.
enum class StatisticsRowSource { Stats, Info };

// One line of a section. Both texts are pointers the row doesn't own, so they have to be string
// literals or live as long as the static table.
struct StatisticsRow
{
    const char *label;
    const char *column;
    StatisticsFormat format = StatisticsFormat::Count;
    StatisticsRowSource from = StatisticsRowSource::Stats;
};

// A heading with its rows. It carries no number of its own: its index in statisticsSections()
// identifies it in flags, links, menus and saved lists.
struct StatisticsSection
{
    const char *title;
    std::vector<StatisticsRow> rows;
};

// Only marks the text for the translation tools and leaves it untranslated, so the static table is
// not tied to a language. The context has to match the one in statisticsTr(), or the lookup would
// find nothing.
#define STAT_TR(text) QT_TRANSLATE_NOOP("StatisticTextBrowser", text)

// Builds the three rows that the message sections 1 to 6 have in common.
std::vector<StatisticsRow> statisticsMessageRows(const char *messages, const char *volume, const char *recipients)
{
    return {{STAT_TR("Message count"), messages},
            {STAT_TR("Message volume"), volume, StatisticsFormat::Size},
            {STAT_TR("Total recipient count"), recipients}};
}

const std::vector<StatisticsSection> &statisticsSections()
{
    using F = StatisticsFormat;
    using S = StatisticsRowSource;
    // The position of an entry is its section number, from 0 for storage to 20 for antibombing.
    // Saved lists, the menu arrays and the chart choice in appendToSource() rely on these numbers,
    // so a new section belongs at the end and needs sectionCount and the menu texts extended with
    // it.
    static const std::vector<StatisticsSection> sections = {
        {STAT_TR("Storage Occupied"),
         {{STAT_TR("Total Storage"), "StorageTotal", F::Size, S::Info},
          {STAT_TR("Storage Occupied"), "StorageOccupied", F::Size, S::Info},
          {STAT_TR("Percent"), "StoragePercent", F::Percent, S::Info}}},
        {STAT_TR("Messages received by server"),
         statisticsMessageRows("mtaReceivedMessages", "mtaReceivedVolume", "mtaReceivedRecipients")},
        {STAT_TR("Messages stored in queue"),
         statisticsMessageRows("mtaStoredMessages", "mtaStoredVolume", "mtaStoredRecipients")},
        {STAT_TR("Messages transmitted by server"),
         statisticsMessageRows("mtaTransmittedMessages", "mtaTransmittedVolume", "mtaTransmittedRecipients")},
        {STAT_TR("Messages delivered to local domains"),
         statisticsMessageRows("mtaLocalMessages", "mtaLocalVolume", "mtaLocalRecipients")},
        {STAT_TR("Messages sent to remote MX servers"),
         statisticsMessageRows("mtaMXMessages", "mtaMXVolume", "mtaMXRecipients")},
        {STAT_TR("Messages sent to relay server"),
         statisticsMessageRows("mtaRelayMessages", "mtaRelayVolume", "mtaRelayRecipients")},
        {STAT_TR("Failure and bounce statistics"),
         {{STAT_TR("Transient delivery failures (messages delayed)"), "mtaFailedSoft"},
          {STAT_TR("Permanent delivery failures (messages bounced)"), "mtaFailedHard"}}},
        {STAT_TR("Delivery Status Notifications"),
         {{STAT_TR("Success notifications sent"), "mtaDsnSentSuccess"},
          {STAT_TR("Delay notifications sent"), "mtaDsnSentDelay"},
          {STAT_TR("Failure notifications sent"), "mtaDsnSentFailure"}}},
        {STAT_TR("Antivirus statistics"),
         {{STAT_TR("Attachments checked"), "mtaAntivirChecked"},
          {STAT_TR("Viruses found"), "mtaAntivirVirusFound"},
          {STAT_TR("Prohibited filenames/MIME types found"), "mtaAntivirAttachFound"}}},
        {STAT_TR("Spam filter statistics"),
         {{STAT_TR("Messages checked"), "mtaSpamChecked"},
          {STAT_TR("Spams detected"), "mtaSpamDetected"},
          {STAT_TR("Messages marked as spam"), "MarkedAsJunk"},
          {STAT_TR("Messages marked as not spam"), "MarkedAsNotJunk"}}},
        {STAT_TR("Other message statistics"),
         {{STAT_TR("Largest message size received by server"), "mtaLargestSize", F::Size},
          {STAT_TR("Message loops detected"), "mtaLoopsDetected"}}},
        {STAT_TR("SMTP server statistics"),
         {{STAT_TR("Total incoming connections"), "SMTPConnections"},
          {STAT_TR("Lost connections"), "SMTPConnLost"},
          {STAT_TR("Connections rejected by blacklist"), "SMTPRejectedRBL"},
          {STAT_TR("SMTP authentication attempts"), "SMTPAuthReceived"},
          {STAT_TR("SMTP authentication failures"), "SMTPAuthFailed"},
          {STAT_TR("Relay attempts rejected by antispam"), "SMTPRelaysDenied"},
          {STAT_TR("Accepted messages count"), "SMTPMsgsAccepted"}}},
        {STAT_TR("SMTP client statistics"),
         {{STAT_TR("Connection attempts by SMTP client"), "SMTPClientAttempts"},
          {STAT_TR("DNS lookup failures"), "SMTPClientDnsFailed"},
          {STAT_TR("Connections failed"), "SMTPClientConnFailed"},
          {STAT_TR("Connections lost"), "SMTPClientConnLost"}}},
        {STAT_TR("POP3 server statistics"),
         {{STAT_TR("Total incoming connections"), "POP3Connections"},
          {STAT_TR("Authentication failures"), "POP3AuthFailed"},
          {STAT_TR("Total count of messages sent to client"), "POP3MessagesSent"}}},
        {STAT_TR("POP3 client statistics"),
         {{STAT_TR("Connection attempts by POP3 client"), "POP3ClientAttempts"},
          {STAT_TR("Connections failed"), "POP3ClientConnsFailed"},
          {STAT_TR("Authentication failures"), "POP3ClientAuthFailed"},
          {STAT_TR("Total count of messages downloaded from remote POP3 servers"), "POP3ClientMsgsDownloaded"}}},
        {STAT_TR("IMAP server statistics"),
         {{STAT_TR("Total incoming connections"), "IMAPConnections"},
          {STAT_TR("Authentication failures"), "IMAPAuthFailed"}}},
        {STAT_TR("WWW (Webmail) server statistics"),
         {{STAT_TR("Total incoming HTTP connections"), "HTTPConnections"}}},
        {STAT_TR("LDAP server statistics"),
         {{STAT_TR("Total incoming connections"), "LDAPServerConnections"},
          {STAT_TR("Authentication failures"), "LDAPServerAuthFailed"},
          {STAT_TR("Total search requests received"), "LDAPServerMessagesSent"}}},
        {STAT_TR("DNS resolver statistics"),
         {{STAT_TR("Total number of A record queries (hostnames)"), "DNSQueriesHost"},
          {STAT_TR("Total number of A record queries cached"), "DNSQueriesHostCached"},
          {STAT_TR("Total number of MX record queries"), "DNSQueriesMx"},
          {STAT_TR("Total number of MX record queries cached"), "DNSQueriesMxCached"}}},
        {STAT_TR("Antibombing statistics"),
         {{STAT_TR("Total number of connections rejected"), "AbombConnectionsRejected"},
          {STAT_TR("Total number of mail messages rejected"), "AbombMessagesRejected"},
          {STAT_TR("Total number of harvest attacks detected"), "AbombHarvestDetected"}}},
    };
    return sections;
}

#undef STAT_TR

// The context menu's section names (translated in the context "QObject").
const char *const statisticsMenuTexts[StatisticTextBrowser::sectionCount] = {
    QT_TRANSLATE_NOOP("QObject", "Storage Occupied"),
    QT_TRANSLATE_NOOP("QObject", "Received By Server"),
    QT_TRANSLATE_NOOP("QObject", "Stored In Queue"),
    QT_TRANSLATE_NOOP("QObject", "Transmitted By Server"),
    QT_TRANSLATE_NOOP("QObject", "Delivered To Local Domains"),
    QT_TRANSLATE_NOOP("QObject", "Sent To Remote MX Servers"),
    QT_TRANSLATE_NOOP("QObject", "Sent To Relay Server"),
    QT_TRANSLATE_NOOP("QObject", "Failure And Bounce Statistics"),
    QT_TRANSLATE_NOOP("QObject", "Delivery Status Notifications"),
    QT_TRANSLATE_NOOP("QObject", "Antivirus Statistics"),
    QT_TRANSLATE_NOOP("QObject", "Spam Filter Statistics"),
    QT_TRANSLATE_NOOP("QObject", "Other Statistics"),
    QT_TRANSLATE_NOOP("QObject", "SMTP Server"),
    QT_TRANSLATE_NOOP("QObject", "SMTP Client Statistics"),
    QT_TRANSLATE_NOOP("QObject", "POP3 Server"),
    QT_TRANSLATE_NOOP("QObject", "POP3 Client Statistics"),
    QT_TRANSLATE_NOOP("QObject", "IMAP Server"),
    QT_TRANSLATE_NOOP("QObject", "WWW Server"),
    QT_TRANSLATE_NOOP("QObject", "LDAP Server"),
    QT_TRANSLATE_NOOP("QObject", "DNS Resolver Statistics"),
    QT_TRANSLATE_NOOP("QObject", "Antibombing Statistics"),
};

// Section numbers for the message submenu. The three menu arrays together hold 0 to 20 once each;
// a section left out of them could not be switched from the menu.
const int statisticsMessageMenu[] = {1, 2, 3, 4, 5, 6, 11};
const int statisticsServerMenu[] = {12, 14, 16, 17, 18};
const int statisticsTopMenu[] = {0, 7, 8, 9, 10, 13, 15, 19, 20};

const QString statisticsPageName = QStringLiteral("stat");
// In the format of parseList(): a count of 3, then sections 0, 9 and 10. The basic branch of
// setDefaultVisible() names the same sections.
const QLatin1StringView statisticsBasicVisible("0003000000090010");

QString statisticsTr(const char *text)
{
    return QCoreApplication::translate("StatisticTextBrowser", text);
}

// Reads a column as a 64-bit number for the charts; a missing row counts as 0.
qint64 statisticsValue(DBRow *row, const char *column)
{
    return row ? utAtoI64(row->text(column, true).toUtf8().constData()) : 0;
}

QString statisticsKey(const char *name)
{
    return QStringLiteral("/Statistics/") + QLatin1StringView(name);
}

} // namespace

StatisticTextBrowser::StatisticTextBrowser(QWidget *parent, const char *name)
    : VTextBrowser(parent, name)
{
    // Every section needs an entry before loadMode() runs, because the setters ignore sections
    // that m_statFlags does not hold.
    for (int s = 0; s < sectionCount; ++s)
        m_statFlags.insert(s, 0U);
    connect(this, &QTextBrowser::anchorClicked, this, &StatisticTextBrowser::slotStatSelected);
    connect(this, qOverload<const QUrl &>(&QTextBrowser::highlighted), this, &StatisticTextBrowser::slotHighlighted);
    // Records scrolling by the user, so that reload() can restore the position.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &StatisticTextBrowser::slotScrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &StatisticTextBrowser::slotScrolled);
    connect(this, &VTextBrowser::signalCreatePopup, this, &StatisticTextBrowser::createPopup);
    loadMode();
}

StatisticTextBrowser::~StatisticTextBrowser() = default;

// Keeps the table pointers, which are read again at each page build, so they have to stay valid
// while the browser is in use. The button may be null. Calling the function of the mode already
// loaded restores its saved order, visible sections and button text; the page itself is not drawn
// here.
void StatisticTextBrowser::init(DBTable *info, DBTable *stats, DBTable *spamFilter, QPushButton *modeButton)
{
    m_info = info;
    m_stats = stats;
    m_spamFilter = spamFilter;
    m_modeButton = modeButton;
    if (isAdvancedMode())
        advancedMode();
    else
        basicMode();
}

// ---- Order and visibility ----

int StatisticTextBrowser::upperVisibleStatistic(bool *selected) const
{
    const QList<int> shown = visibleStatistics();
    // -1 stands for no visible section; the loops that build the page end on it.
    const int section = shown.isEmpty() ? -1 : shown.first();
    if (selected)
        *selected = section != -1 && (statisticFlag(section) & flagSelected) != 0;
    return section;
}

int StatisticTextBrowser::lowerVisibleStatistic(bool *selected) const
{
    const QList<int> shown = visibleStatistics();
    const int section = shown.isEmpty() ? -1 : shown.last();
    if (selected)
        *selected = section != -1 && (statisticFlag(section) & flagSelected) != 0;
    return section;
}

// Looks the section up in the current visible order and returns its successor. The last section, a
// hidden one and an unknown one all give -1. With sections 0, 9 and 10 shown, 9 leads to 10 and 10
// to -1.
int StatisticTextBrowser::nextVisibleStatistic(int section, bool *selected) const
{
    const QList<int> shown = visibleStatistics();
    const qsizetype at = shown.indexOf(section);
    const int next = at >= 0 && at + 1 < shown.size() ? shown.at(at + 1) : -1;
    if (selected)
        *selected = next != -1 && (statisticFlag(next) & flagSelected) != 0;
    return next;
}

// Walks m_order by position and keeps the sections whose shown bit is set. The page, its export
// and the saved visibility list all take their order from here.
QList<int> StatisticTextBrowser::visibleStatistics() const
{
    QList<int> shown;
    for (auto it = m_order.cbegin(); it != m_order.cend(); ++it) {
        const int section = it.value();
        // Only the entry that agrees with the section's own position counts.
        if (getOrder(section) == it.key() && (statisticFlag(section) & flagShown) != 0)
            shown.append(section);
    }
    return shown;
}

unsigned StatisticTextBrowser::statisticFlag(int section) const
{
    return m_statFlags.value(section, 0U);
}

// The position sits above the flag bits, so shifting those out leaves it alone.
unsigned StatisticTextBrowser::getOrder(int section) const
{
    return statisticFlag(section) >> positionShift;
}

// Reads four-digit groups: first the count, then that many section numbers. 0003000000090010 has
// count 3 and 16 characters, which make the expected 4 groups, and gives sections 0, 9 and 10.
// Non-numeric, wrong-length, out-of-range or repeated input returns false, and sections may then
// be partly filled.
bool StatisticTextBrowser::parseList(const QString &list, QList<int> &sections)
{
    sections.clear();
    // No saved value and an empty selection differ: an empty string fails here, while 0000
    // succeeds with no sections and lets the user keep everything hidden.
    if (list.isEmpty())
        return false;
    bool ok = false;
    const int count = list.left(4).toInt(&ok);
    if (!ok || count < 0 || list.size() / 4 != count + 1)
        return false;
    for (int i = 1; i <= count; ++i) {
        const int section = list.mid(4 * i, 4).toInt(&ok);
        if (!ok || section < 0 || section >= sectionCount || sections.contains(section))
            return false;
        sections.append(section);
    }
    return true;
}

void StatisticTextBrowser::setOrder(const QString &list)
{
    QList<int> sections;
    // Only a full list is taken. As parseList() rejects repeats and numbers out of range,
    // sectionCount entries are sure to be a permutation, with one position per section.
    if (!parseList(list, sections) || sections.size() != sectionCount) {
        setDefaultOrder();
        return;
    }
    m_order.clear();
    for (int i = 0; i < sections.size(); ++i)
        setOrder(sections.at(i), unsigned(i));
}

// Only switches sections on, so a caller that wants exactly this list has to call hideAll() first,
// as both mode functions do.
void StatisticTextBrowser::setVisible(const QString &list)
{
    QList<int> sections;
    if (!parseList(list, sections)) {
        setDefaultVisible();
        return;
    }
    for (int section : sections)
        setVisible(section, true);
}

// Writes the position to both places, the upper bits of the section's flags and m_order, and keeps
// the low 16 bits, where the other flags live. The entry m_order held for the former position
// stays until another section is put there.
void StatisticTextBrowser::setOrder(int section, unsigned position)
{
    if (!m_statFlags.contains(section))
        return;
    unsigned &flags = m_statFlags[section];
    flags = (flags & 0xffffU) | (position << positionShift);
    m_order.insert(position, section);
}

// Both positions are read before either is written, since the first setOrder() changes one of
// them. With first at 3 and second at 5, first goes to 5 and second to 3, which replaces both
// m_order entries and leaves no stale one.
void StatisticTextBrowser::changeOrder(int first, int second)
{
    const unsigned a = getOrder(first);
    const unsigned b = getOrder(second);
    setOrder(first, b);
    setOrder(second, a);
    saveOrderString();
}

void StatisticTextBrowser::setVisible(int section, bool shown)
{
    if (!m_statFlags.contains(section))
        return;
    unsigned &flags = m_statFlags[section];
    flags = shown ? flags | flagShown : flags & ~flagShown;
}

// Changes only the bit; the caller has to keep m_selected in step with it.
void StatisticTextBrowser::selectStatistic(int section, bool selected)
{
    if (!m_statFlags.contains(section))
        return;
    unsigned &flags = m_statFlags[section];
    flags = selected ? flags | flagSelected : flags & ~flagSelected;
}

void StatisticTextBrowser::setDefaultOrder()
{
    m_order.clear();
    for (int p = 0; p < sectionCount; ++p)
        setOrder(p, unsigned(p));
}

void StatisticTextBrowser::setDefaultVisible()
{
    // Depends on the mode bit, so the mode functions set m_state before they load the lists.
    if (isAdvancedMode()) {
        for (int s = 0; s < sectionCount; ++s)
            setVisible(s, true);
    } else {
        hideAll();
        for (int s : {0, 9, 10})
            setVisible(s, true);
    }
}

void StatisticTextBrowser::hideAll()
{
    for (int s = 0; s < sectionCount; ++s)
        setVisible(s, false);
}

// The counterpart of parseList(): sections 0, 9 and 10 become 0003000000090010. The fixed width
// lets the reader cut the list without separators.
QString StatisticTextBrowser::sectionList(const QList<int> &sections) const
{
    QString list = QString::asprintf("%04d", int(sections.size()));
    for (int s : sections)
        list += QString::asprintf("%04d", s);
    return list;
}

// Saves hidden sections too, because setOrder() accepts only a complete list. Each mode has its
// own key, so reordering in one leaves the other alone.
void StatisticTextBrowser::saveOrderString()
{
    QList<int> sections;
    for (auto it = m_order.cbegin(); it != m_order.cend(); ++it)
        sections.append(it.value());
    // loadMode() reads the saved mode only if this version is 1.
    kont()->saveReg(statisticsKey("ver"), 1);
    kont()->saveReg(statisticsKey(isAdvancedMode() ? "orda" : "ordb"), sectionList(sections));
}

void StatisticTextBrowser::saveVisibleString()
{
    // Basic mode loads a fixed set, so there is nothing to save, and writing it would replace the
    // user's advanced choice.
    if (!isAdvancedMode())
        return;
    kont()->saveReg(statisticsKey("ver"), 1);
    kont()->saveReg(statisticsKey("disp"), sectionList(visibleStatistics()));
}

// ---- Modes ----

void StatisticTextBrowser::loadMode()
{
    // Without a saved version 1 the defaults apply and the mode bit stays as it is. Otherwise only
    // the mode is read here; order and visibility follow when init() calls the mode function.
    if (kont()->loadIntReg(statisticsKey("ver"), -1) != 1) {
        setDefaultOrder();
        setDefaultVisible();
        return;
    }
    // The mask keeps other bits of the saved number out of m_state.
    m_state |= kont()->loadIntReg(statisticsKey("mode"), 0) & stateAdvanced;
}

void StatisticTextBrowser::saveMode()
{
    kont()->saveReg(statisticsKey("ver"), 1);
    kont()->saveReg(statisticsKey("mode"), m_state & stateAdvanced);
}

// Switches the state, saved mode, button text, order and visibility, but does not redraw;
// slotMode() calls reload() afterwards.
void StatisticTextBrowser::basicMode()
{
    hideAll();
    m_state &= ~stateAdvanced;
    saveMode();
    if (m_modeButton)
        m_modeButton->setText(tr("To &Advanced Mode"));
    setOrder(kont()->loadStringReg(statisticsKey("ordb")));
    setVisible(QString(statisticsBasicVisible));
}

void StatisticTextBrowser::advancedMode()
{
    // Clears what basic mode had shown, or those sections would stay on beside the saved list.
    hideAll();
    m_state |= stateAdvanced;
    saveMode();
    if (m_modeButton)
        m_modeButton->setText(tr("To &Basic Mode"));
    setOrder(kont()->loadStringReg(statisticsKey("orda")));
    setVisible(kont()->loadStringReg(statisticsKey("disp")));
}

// ---- The page ----

QString StatisticTextBrowser::screenSource()
{
    DBRow *info = vpbUtFirstRow(m_info);
    DBRow *stats = vpbUtFirstRow(m_stats);
    QString text = QStringLiteral("<qt bgcolor=\"#ffffff\"><table border=1 cellspacing=0 width=530>");
    bool selected = false;
    for (int s = upperVisibleStatistic(&selected); s != -1; s = nextVisibleStatistic(s, &selected))
        appendToSource(text, info, stats, unsigned(s), selected, Output::Screen);
    text += QLatin1StringView("</table></qt>");
    return text;
}

// Makes the same walk as screenSource(), but for a complete HTML document. The file name is needed
// to place the chart pictures, which are written to disk while the text is built.
QString StatisticTextBrowser::exportSource(const QString &fileName)
{
    DBRow *info = vpbUtFirstRow(m_info);
    DBRow *stats = vpbUtFirstRow(m_stats);
    QString text = QStringLiteral("<html>\n<head>\n"
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    text += tr("<title>Vardo Postbay Statistics</title>") + u'\n';
    text += QLatin1StringView("</head>\n<body>\n<table border=1 cellspacing=0 width = 530>\n");
    bool selected = false;
    for (int s = upperVisibleStatistic(&selected); s != -1; s = nextVisibleStatistic(s, &selected))
        appendToSource(text, info, stats, unsigned(s), selected, Output::Export, fileName);
    text += QLatin1StringView("</table>\n</body>\n</html>");
    return text;
}

void StatisticTextBrowser::reload()
{
    const QString text = screenSource();
    setSourceText(statisticsPageName, text);
    // Replacing the page moves the scroll bars; with this bit off, slotScrolled() does not record
    // those moves over the saved position.
    m_state &= ~stateRememberScroll;
    // On the first load the page becomes the source; after that the address stays the same, so a
    // reload is needed to bring in the new text.
    if (source() != QUrl(statisticsPageName))
        setSource(QUrl(statisticsPageName));
    else
        VTextBrowser::reload();
    horizontalScrollBar()->setValue(m_scrollX);
    verticalScrollBar()->setValue(m_scrollY);
    m_state |= stateRememberScroll;
    // Read back because the bars limit the values to their new range: a shorter page may not reach
    // the old position.
    m_scrollX = horizontalScrollBar()->value();
    m_scrollY = verticalScrollBar()->value();
    // Comes after the bit is set again, so slotScrolled() records where this jump ends.
    if (m_selected != -1 && !isSelectedScrollVisible())
        scrollToAnchor(QStringLiteral("b") + QString::number(m_selected));
}

// Searches the document for the title's anchor and tests whether the cursor rectangle at its start
// lies wholly within the viewport. No selection counts as visible, so that nothing is scrolled; an
// anchor that isn't found counts as not visible.
bool StatisticTextBrowser::isSelectedScrollVisible()
{
    if (m_selected == -1)
        return true;
    const QString anchor = QStringLiteral("b") + QString::number(m_selected);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().anchorNames().contains(anchor))
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            // cursorRect() works in viewport coordinates, so it can be compared with the
            // viewport's rectangle directly.
            const QRect title = cursorRect(cursor);
            return viewport()->rect().contains(title);
        }
    }
    return false;
}

void StatisticTextBrowser::slotScrolled()
{
    if (m_state & stateRememberScroll) {
        m_scrollX = horizontalScrollBar()->value();
        m_scrollY = verticalScrollBar()->value();
    }
}

void StatisticTextBrowser::slotHighlighted(const QUrl &link)
{
    Q_UNUSED(link);
}

// Title links carry the plain section number as their address. With 9 selected, a click on 4 moves
// the selection there, and a second click on 9 clears it. Links that are no number or name a
// hidden section are ignored.
void StatisticTextBrowser::slotStatSelected(const QUrl &link)
{
    bool ok = false;
    const int section = link.toString().toInt(&ok);
    if (!ok || !m_statFlags.contains(section) || !(statisticFlag(section) & flagShown))
        return;
    // Done first in both cases, so no more than one section has the selected bit.
    if (m_selected != -1)
        selectStatistic(m_selected, false);
    if (section == m_selected) {
        m_selected = -1;
    } else {
        selectStatistic(section, true);
        m_selected = section;
    }
    // Painting is held back so that the scroll positions reload() passes through don't flicker.
    lockPaint();
    reload();
    unlockPaint(true);
    emit signalStatisticSelectionChanged();
}

// Swaps the selected section with the nearest shown one in the direction of step, -1 for up and 1
// for down. From position 5, with 4 hidden and 3 shown, a step up exchanges 5 and 3 and leaves the
// hidden section at 4.
void StatisticTextBrowser::moveSelected(int step)
{
    if (m_selected == -1)
        return;
    lockPaint();
    int found = -1;
    for (int p = int(getOrder(m_selected)) + step; p >= 0 && p < sectionCount; p += step) {
        const auto it = m_order.constFind(unsigned(p));
        if (it != m_order.cend() && getOrder(*it) == unsigned(p) && (statisticFlag(*it) & flagShown)) {
            found = *it;
            break;
        }
    }
    // No shown section lies beyond the selected one, so nothing changed and no repaint is needed.
    if (found == -1) {
        unlockPaint(false);
        return;
    }
    changeOrder(m_selected, found);
    reload();
    unlockPaint(true);
    emit signalStatisticSelectionChanged();
}

void StatisticTextBrowser::slotUp()
{
    moveSelected(-1);
}

void StatisticTextBrowser::slotDown()
{
    moveSelected(1);
}

// Toggles a section. A selected one loses its selection before it is hidden, because m_selected
// would otherwise name a title that is no longer on the page and can't be clicked to clear it.
void StatisticTextBrowser::slotShow(int section)
{
    if (!m_statFlags.contains(section))
        return;
    const unsigned flags = statisticFlag(section);
    if ((flags & flagShown) && (flags & flagSelected)) {
        selectStatistic(section, false);
        m_selected = -1;
    }
    // flags is a copy from before the deselection, which changes only the selected bit, so its
    // shown bit still holds.
    setVisible(section, !(flags & flagShown));
    saveVisibleString();
    reload();
    // Any section shown or hidden can change which way the selected one
    // can still move.
    emit signalStatisticSelectionChanged();
}

void StatisticTextBrowser::slotMode()
{
    // The selected section may not be shown in the other mode, so the selection is dropped before
    // the switch.
    if (m_selected != -1) {
        selectStatistic(m_selected, false);
        m_selected = -1;
    }
    if (isAdvancedMode())
        basicMode();
    else
        advancedMode();
    emit signalStatisticSelectionChanged();
    // The other mode's page starts at the top; reload() would otherwise restore the old position.
    m_scrollX = 0;
    m_scrollY = 0;
    reload();
}

// The scroll bars are not children of the viewport, so they are locked on their own. The lock is a
// switch, not a counter, and each path that sets it has to call unlockPaint(), early returns
// included.
void StatisticTextBrowser::lockPaint()
{
    viewport()->setUpdatesEnabled(false);
    verticalScrollBar()->setUpdatesEnabled(false);
    horizontalScrollBar()->setUpdatesEnabled(false);
}

void StatisticTextBrowser::unlockPaint(bool repaint)
{
    viewport()->setUpdatesEnabled(true);
    verticalScrollBar()->setUpdatesEnabled(true);
    horizontalScrollBar()->setUpdatesEnabled(true);
    if (repaint) {
        viewport()->repaint();
        verticalScrollBar()->repaint();
        horizontalScrollBar()->repaint();
    }
}

// Hands a new menu back through the reference, with this browser as its parent. Basic mode gets
// only refresh and the mode switch, since its sections are fixed.
void StatisticTextBrowser::createPopup(QMenu *&menu)
{
    menu = new QMenu(this);
    QWidget *window = parentWidget();
    menu->addAction(tr("&Refresh"), this, [window] {
        // Called by name, so this code need not know the window's class. The name is resolved at
        // run time: renaming the slot would still compile, but refresh would stop working.
        if (window)
            QMetaObject::invokeMethod(window, "slotRefresh");
    });
    menu->addAction(isAdvancedMode() ? tr("Switch to &Basic Mode") : tr("Switch to &Advanced Mode"), this,
                    &StatisticTextBrowser::slotMode);
    if (!isAdvancedMode())
        return;
    menu->addSeparator();
    auto addSection = [this](QMenu *to, int section) {
        QAction *action = to->addAction(QCoreApplication::translate("QObject", statisticsMenuTexts[section]));
        action->setData(section);
        action->setCheckable(true);
        // Only displays the state; slotShow() decides by the section's flags, not by this check
        // mark.
        action->setChecked((statisticFlag(section) & flagShown) != 0);
        connect(action, &QAction::triggered, this, [this, section] { slotShow(section); });
    };
    QMenu *messages = menu->addMenu(QCoreApplication::translate("QObject", "Message Statistics"));
    for (int s : statisticsMessageMenu)
        addSection(messages, s);
    QMenu *servers = menu->addMenu(QCoreApplication::translate("QObject", "Server Statistics"));
    for (int s : statisticsServerMenu)
        addSection(servers, s);
    for (int s : statisticsTopMenu)
        addSection(menu, s);
}

// ---- Section content ----

void StatisticTextBrowser::appendToSource(QString &source, DBRow *info, DBRow *stats, unsigned section,
                                          bool selected, Output output, const QString &fileName)
{
    // Without both rows not even the title is written, so the page becomes an empty table. The
    // range test also guards at(), which throws beyond the last entry.
    if (!info || !stats || section >= unsigned(sectionCount))
        return;
    const StatisticsSection &s = statisticsSections().at(section);
    const bool screen = output == Output::Screen;
    // Selection belongs to the screen, so an exported title keeps the plain colours even while its
    // section is selected.
    const bool highlighted = selected && screen;
    const QString number = QString::number(section);
    source += QLatin1StringView("<tr><td colspan=2 bgcolor=");
    source += highlighted ? QLatin1StringView("#000080") : QLatin1StringView("#dddddd");
    source += QLatin1StringView("><b>");
    // The name is the target of scrollToAnchor() in reload(), and the href is what
    // slotStatSelected() parses: section 9 gets the name b9 and the link 9. An exported page needs
    // neither.
    if (screen)
        source += QStringLiteral("<a name=\"b%1\" href=\"%1\">").arg(number);
    source += QLatin1StringView("<font color=");
    source += highlighted ? QLatin1StringView("#ffffff") : QLatin1StringView("#000000");
    source += u'>' + statisticsTr(s.title).toHtmlEscaped() + QLatin1StringView("</font>");
    if (screen)
        source += QLatin1StringView("</a>");
    source += QLatin1StringView("</b></td></tr>");

    for (const StatisticsRow &row : s.rows) {
        DBRow *from = row.from == StatisticsRowSource::Info ? info : stats;
        const QString text = from->text(row.column, true);
        QString value;
        // Counts are grouped as text, sizes are parsed and scaled, and a percentage is shown as
        // the column holds it, not computed from the other rows.
        switch (row.format) {
        case StatisticsFormat::Count: value = formatNumber(text); break;
        case StatisticsFormat::Size: value = formatBytes(text); break;
        case StatisticsFormat::Percent: value = text + QLatin1StringView(" %"); break;
        }
        source += QLatin1StringView("<tr><td>") + statisticsTr(row.label).toHtmlEscaped()
            + QLatin1StringView("</td><td align=right>") + value.toHtmlEscaped() + QLatin1StringView("</td></tr>");
    }

    // These numbers are indexes into statisticsSections(). The chart follows the section's own
    // rows.
    if (section == 0)
        appendStorageGraph(source, info, output, fileName);
    else if (section == 9)
        appendAntivirGraph(source, stats, output, fileName);
    else if (section == 10)
        appendSpamGraph(source, stats, output, fileName);
}

// ---- Pies ----

void StatisticTextBrowser::appendStorageGraph(QString &source, DBRow *info, Output output, const QString &fileName)
{
    // This chart is drawn even for a total of 0; getPercent() then gives 0 for both parts.
    const qint64 total = statisticsValue(info, "StorageTotal");
    const qint64 occupied = statisticsValue(info, "StorageOccupied");
    GraphItems items{
        {{}, {}, QColor(233, 0, 4), tr("Storage Occupied"), QStringLiteral("markoccup"), occupied},
        {{}, {}, QColor(193, 181, 167), tr("Storage Free"), QStringLiteral("markfree"), total - occupied},
    };
    appendChart(source, QStringLiteral("storagechart"), std::move(items), total, output, fileName);
}

void StatisticTextBrowser::appendAntivirGraph(QString &source, DBRow *stats, Output output, const QString &fileName)
{
    const qint64 checked = statisticsValue(stats, "mtaAntivirChecked");
    if (checked == 0)
        return;
    const qint64 found = statisticsValue(stats, "mtaAntivirVirusFound");
    // The larger count is taken as the whole, so the remaining part can't fall below 0. With 5
    // checked and 7 found, the total is 7 and the rest 0.
    const qint64 total = std::max(checked, found);
    GraphItems items{
        {{}, {}, QColor(233, 0, 4), tr("Viruses found"), QStringLiteral("markafound"), found},
        {{}, {}, QColor(193, 181, 167), tr("Attachments without viruses"), QStringLiteral("markanormal"),
         total - found},
    };
    appendChart(source, QStringLiteral("avirchart"), std::move(items), total, output, fileName);
}

void StatisticTextBrowser::appendSpamGraph(QString &source, DBRow *stats, Output output, const QString &fileName)
{
    const qint64 checked = statisticsValue(stats, "mtaSpamChecked");
    if (!isSpamAssassinEnabled() || checked == 0)
        return;
    const qint64 detected = statisticsValue(stats, "mtaSpamDetected");
    const qint64 junk = statisticsValue(stats, "MarkedAsJunk");
    const qint64 notJunk = statisticsValue(stats, "MarkedAsNotJunk");
    // What is left after the three counted kinds, held at 0 if they add up to more than was
    // checked. 100 checked with 20 detected, 5 marked as spam and 3 as not spam leave 72.
    const qint64 normal = std::max<qint64>(checked - detected - junk - notJunk, 0);
    GraphItems items{
        {{}, {}, QColor(193, 181, 167), tr("Normal messages"), QStringLiteral("marksnormal"), normal},
        {{}, {}, QColor(0, 191, 255), tr("False positive messages"), QStringLiteral("marksfalsepositive"), notJunk},
        {{}, {}, QColor(233, 0, 4), tr("Spams"), QStringLiteral("marksfound"), detected},
        {{}, {}, QColor(255, 255, 0), tr("Unrecognized spams"), QStringLiteral("marksunrecognized"), junk},
    };
    appendChart(source, QStringLiteral("spamchart"), std::move(items), checked, output, fileName);
}

// A table without a row counts as switched off, which leaves out the spam chart.
bool StatisticTextBrowser::isSpamAssassinEnabled() const
{
    DBRow *row = vpbUtFirstRow(m_spamFilter);
    return row && utAtoI64(row->text("AssassinEnabled", true).toUtf8().constData()) != 0;
}

void StatisticTextBrowser::appendChart(QString &source, const QString &name, GraphItems items, qint64 total,
                                       Output output, const QString &fileName)
{
    // The pictures depend only on the values: drawn once, reused by every
    // rebuild and export until the values change.
    std::vector<qint64> values;
    for (const GraphItem &item : items)
        values.push_back(item.m_value);
    auto cached = m_charts.find(name);
    // Any differing value or total redraws the pie and replaces the entry of that name.
    if (cached == m_charts.end() || cached->values != values || cached->total != total) {
        CachedChart chart;
        chart.values = values;
        chart.total = total;
        // Has to come before the items are moved, because createGraph() fills in their marks and
        // percentages.
        chart.pie = createGraph(items, total);
        chart.items = std::move(items);
        cached = m_charts.insert(name, std::move(chart));
    }
    source += graphSource(cached->pie, name, cached->items, output, fileName);
}

// Besides returning the pie, completes each item with its legend mark and rounded percentage.
QImage StatisticTextBrowser::createGraph(GraphItems &items, qint64 total)
{
    CPieGraph pie;
    const CMark mark(15, 13, CMark::VBottom, CMark::HLeft, true, Qt::white);
    for (GraphItem &item : items) {
        pie.addItem(item.m_value, item.m_color, QString());
        item.m_mark = mark.getBox(10, 10, item.m_color, item.m_color, 0, 0);
        item.m_percent = QStringLiteral("%1%").arg(getPercent(total, item.m_value));
    }
    pie.setDesign(CPieGraph::DesignReport);
    // Counts real drawings; a chart taken from the cache doesn't get here.
    ++m_chartsDrawn;
    return pie.getImage(250, 175, 3);
}

int StatisticTextBrowser::getPercent(qint64 total, qint64 part)
{
    if (total == 0)
        return 0;
    const long double p = static_cast<long double>(part) / static_cast<long double>(total) * 100.0L;
    const long double whole = std::floor(p);
    long double result = p - whole > 0.5L ? whole + 1 : whole;
    // Converting a floating-point value outside the range of int is undefined, so it is limited
    // first.
    result = std::clamp<long double>(result, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return int(result);
}

// Either writes the picture beside the exported page or hands it to the browser under its name,
// and returns the image markup that refers to it.
QString StatisticTextBrowser::pictureReference(const QString &name, const QImage &picture, Output output,
                                               const QString &fileName)
{
    if (output == Output::Export)
        return pictureToFile(fileName, picture, name + QLatin1StringView(".png"));
    setSourceImage(name, picture);
    return UtHtml().getIMG(name);
}

// Nests the layout: a row across both columns of the statistics table holds an inner table, which
// has the pie in its left cell and the legend table in its right one. Each legend row shows mark,
// percentage and label.
QString StatisticTextBrowser::graphSource(const QImage &pie, const QString &name, GraphItems &items,
                                          Output output, const QString &fileName)
{
    UtHtml legend;
    legend.tableWidth = 255;
    QString legendText = legend.getTABLE1();
    legend.tdValign = QStringLiteral("center");
    for (const GraphItem &item : items) {
        legendText += legend.getTR1();
        // The picture goes in as markup, so only the label is escaped.
        legendText += legend.getTDHtml(pictureReference(item.m_name, item.m_mark, output, fileName) + item.m_percent
                                       + QLatin1StringView(" - ") + item.m_label.toHtmlEscaped());
        legendText += legend.getTR2();
    }
    legendText += legend.getTABLE2();

    UtHtml inner;
    inner.tableWidth = 530;
    QString innerText = inner.getTABLE1() + inner.getTR1();
    innerText += inner.getTDHtml(pictureReference(name, pie, output, fileName));
    // Set after the pie's cell is built, so it concerns only the legend's cell.
    inner.tdValign = QStringLiteral("center");
    innerText += inner.getTDHtml(legendText);
    innerText += inner.getTR2() + inner.getTABLE2();

    UtHtml outer;
    outer.tdColspan = 2;
    return outer.getTR1() + outer.getTDHtml(innerText) + outer.getTR2();
}

QString StatisticTextBrowser::graphsFolderName(const QString &fileName)
{
    // The whole page name but its last extension: pages that differ
    // before it (stats.jan.htm, stats.feb.htm) keep their pictures apart.
    const QString base = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    // /web/stats.jan.htm gives stats.jan_graphs; a name without a dot is used whole.
    const qsizetype dot = base.lastIndexOf(u'.');
    return (dot < 0 ? base : base.left(dot)) + QLatin1StringView("_graphs");
}

// A failure only sets m_exportPicturesFailed, and the reference is returned all the same. The page
// is still written, and saveAs() warns once however many pictures failed.
QString StatisticTextBrowser::pictureToFile(const QString &fileName, const QImage &picture,
                                            const QString &pictureFile)
{
    const QString folder = graphsFolderName(fileName);
    const QDir pageDir = QFileInfo(fileName).absoluteDir();
    const QString folderPath = pageDir.filePath(folder);
    // Only the side folder is made; the page's own folder must be there.
    const bool folderThere = QFileInfo(folderPath).isDir() || pageDir.mkdir(folder);
    if (!folderThere || !picture.save(QDir(folderPath).filePath(pictureFile), "PNG"))
        m_exportPicturesFailed = true;
    // Relative to the page, so page and folder can be moved together. Encoding turns a space in
    // the name into %20; the slash is exempt because it has to go on separating folder and file.
    const QString reference = QString::fromLatin1(QUrl::toPercentEncoding(folder + u'/' + pictureFile, "/"));
    return QStringLiteral("<img border=0 src=\"") + reference + QStringLiteral("\">");
}

// ---- Export ----

QString StatisticTextBrowser::caption()
{
    return kont()->loadString(QString::fromLatin1(utKontCaption));
}

void StatisticTextBrowser::warning(const QString &text)
{
    UtDialogs::warning(parentWidget() ? parentWidget() : this, caption(), text);
}

void StatisticTextBrowser::slotSaveAs()
{
    const QString start = kont()->loadStringReg(statisticsKey("filedlg"));
    const QString chosen = UtDialogs::getSaveFileName(this, QString(), start, tr("Web pages (*.htm)"));
    if (chosen.isEmpty())
        return;
    QString name = chosen;
    // Case doesn't matter, so report.HTM stays as it is, while report.html becomes
    // report.html.htm.
    if (name.right(4).toLower() != QLatin1StringView(".htm"))
        name += QLatin1StringView(".htm");
    const qsizetype slash = name.lastIndexOf(u'/');
    // Saved before the question about replacing, so the folder is remembered even if the user
    // declines.
    kont()->saveReg(statisticsKey("filedlg"), slash < 0 ? QString() : name.left(slash));
    // The dialog asked about the name typed, not about the one with .htm.
    if (!UtDialogs::mayReplace(parentWidget() ? parentWidget() : this, caption(), chosen, name))
        return;
    saveAs(name);
}

// Returns whether the page was written. Missing pictures lead to a warning but still to true.
bool StatisticTextBrowser::saveAs(const QString &fileName)
{
    m_exportPicturesFailed = false;
    // A page goes only into a folder that exists; nothing is made for it.
    if (!QFileInfo(fileName).absoluteDir().exists()) {
        warning(tr("Cannot open file '%1' for writing").arg(UtDialogs::escape(fileName)));
        return false;
    }
    // Creates the picture files as it runs, so it has to come after the folder check.
    const QString text = exportSource(fileName);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a page already
    // there survives if the new one can't be written.
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        const QByteArray bytes = text.toUtf8();
        written = file.write(bytes) == bytes.size();
        written = file.commit() && written;
    }
    if (!written) {
        warning(tr("Cannot open file '%1' for writing").arg(UtDialogs::escape(fileName)));
        return false;
    }
    if (m_exportPicturesFailed) {
        const QString folder = QFileInfo(fileName).absoluteDir().filePath(graphsFolderName(fileName));
        warning(tr("Some chart pictures could not be saved in '%1'.").arg(UtDialogs::escape(folder)));
    }
    return true;
}

// ---- Formatters ----

QString StatisticTextBrowser::formatNumber(const QString &digits)
{
    QString text = digits;
    // Works from the right, so the positions still to come stay valid: 1234567 gets a space at 4,
    // then at 1, and becomes 1 234 567. Up to three characters stay unchanged. A minus would count
    // as a digit, which is why formatBytes() adds it outside.
    for (qsizetype p = text.size() - 3; p > 0; p -= 3)
        text.insert(p, u' ');
    return text;
}

// Shows a byte count in the largest unit it exceeds, with at most one decimal. 1536 gives 1.5 kB,
// while exactly 1024 does not exceed the limit and stays 1 024 B. Negative values are shown in
// plain bytes.
QString StatisticTextBrowser::formatBytes(const QString &bytes)
{
    const qint64 value = utAtoI64(bytes.toUtf8().constData());

    if (value < 0) {
        // The magnitude in unsigned arithmetic, so the lowest value works too.
        const quint64 magnitude = 0U - static_cast<quint64>(value);
        return u'-' + formatNumber(QString::number(magnitude)) + QLatin1StringView(" B");
    }

    struct Unit {
        qint64 above;
        int shift;
        QLatin1StringView name;
    };
    // Ordered from largest to smallest. The limit -1 of the last entry lies below any value that
    // gets this far, so the search stops inside the array.
    static constexpr Unit units[] = {
        {qint64(1) << 30, 30, QLatin1StringView("GB")},
        {qint64(1) << 20, 20, QLatin1StringView("MB")},
        {qint64(1) << 10, 10, QLatin1StringView("kB")},
        {-1, 0, QLatin1StringView("B")},
    };
    const Unit *unit = units;
    while (value <= unit->above)
        ++unit;

    // Hundredths of the unit, truncated; 128 bits hold value * 100 for every
    // 64-bit count. The tenths are rounded half up from the hundredths.
    const unsigned __int128 hundredths = (static_cast<unsigned __int128>(value) * 100U) >> unit->shift;
    // 1100 bytes make 107 hundredths of a kB, which round to 11 tenths and show as 1.1 kB.
    const auto tenths = static_cast<quint64>(hundredths / 10U + (hundredths % 10U >= 5U ? 1U : 0U));

    QString text;
    if (tenths == 0) {
        text = QStringLiteral("0");
    } else {
        const QString digits = QString::number(tenths);
        // The last digit is the decimal: 12345 tenths split into 1234 and 5 and show as 1 234.5.
        const QString whole = digits.first(digits.size() - 1);
        const QChar tenth = digits.back();
        text = whole.isEmpty() ? QStringLiteral("0") : formatNumber(whole);
        // A zero decimal is left out: 2048 bytes make 20 tenths and show as 2 kB.
        if (tenth != u'0')
            text += u'.' + QString(tenth);
    }
    return text + u' ' + unit->name;
}
