/*
 * Presents product and system details as an HTML table built from the first row of the Info table.
 * The constructor prepares the table and a one-shot timer, loadData() chooses colours and size and
 * starts the query, and toForm() builds the page twice: once to measure it, once to show it. If
 * the answer takes too long, the timer switches to a progress page worded after the connection
 * state. The page is assembled from small row builders that share the three-column table opened by
 * getBegin() and closed by getEnd(). One flag, common to all instances, makes the start-up dialogs
 * follow the first finished load.
 */
#include "FWndInfo.h"

#include "DBCOL.h"
#include "DBRights.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "UtGlobals.h"
#include "UtUtils.h"
#include "VTextBrowser.h"
#include "VViewMenu.h"
#include "tinydb_defs.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace {

// No count is passed along with this array; the entry with the null name ends it, so new columns
// go before that one.
const DBCOL infoCols[] = {
    {TinyDBString, "ProductName", 0},     {TinyDBString, "Version", 0}, {TinyDBString, "Copyright", 0},
    {TinyDBString, "ProductHomepage", 0}, {TinyDBInt, "OsCode", 0},     {TinyDBString, "OsDescription", 0},
    {TinyDBInt, "Memory", 0},             {TinyDBInt, "StartTime", 0},  {TinyDBInt, "CurrentTime", 0},
    {0, nullptr, 0},
};

const QString infoSource = QStringLiteral("info");
// getBegin() writes this name out in its background attribute, so both must change together.
const QString imageSource = QStringLiteral("imgBack");

// Set until the first information page of the run has finished loading.
bool g_once = true;

// Connects a signal of the main window to a slot of `receiver` (or the
// other way round) by signature, when the main window offers it.
void connectMainWindow(QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    if (!sender || !receiver)
        return;
    const QMetaObject *from = sender->metaObject();
    const QMetaObject *to = receiver->metaObject();
    // The lookup compares normalized signatures and gives -1 for an unknown one; the connection is
    // then left out silently.
    const int s = from->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    const int r = to->indexOfSlot(QMetaObject::normalizedSignature(slot).constData());
    if (s >= 0 && r >= 0)
        QObject::connect(sender, from->method(s), receiver, to->method(r));
}

} // namespace

FWndInfo::FWndInfo(QWidget *parent, const char *name)
    : TFWndInfo(parent, name)
{
    m_bgColor = m_html->palette().color(QPalette::Base);
    QPalette own = palette();
    own.setColor(QPalette::Window, m_bgColor);
    setPalette(own);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);

    m_transTab = new DBTransTab(db(), this);
    // The transaction owns the table from here on, which is why the destructor has no delete for
    // m_tabInfo.
    m_transTab->setOwnsTables(true);
    m_tabInfo = new DBTable(db(), QStringLiteral("Info"), infoCols, false, true);
    m_transTab->addTable(m_tabInfo);

    // The signal connected below only tells of later changes, so a connection that is already down
    // is shown by hand.
    if (!isConnectionUp())
        setProgress(DBConn::Disconnected);

    QObject *mainWindow = utMainWnd();
    connectMainWindow(mainWindow, "signalConnectionStateChanged(DBConn::StateEnum)", this,
                      "slotConnectionStateChanged(DBConn::StateEnum)");
    connect(m_timer, &QTimer::timeout, this, &FWndInfo::slotDownloading);
    connect(m_html, &VTextBrowser::signalCreatePopup, this, &FWndInfo::slotCreatePopup);
    connectMainWindow(this, "signalInfoLoaded()", mainWindow, "slotInfoLoaded()");
    // toForm() stops this timer, so a load that finishes within the delay does not bring up the
    // progress page.
    m_timer->start(progressDelay);
}

FWndInfo::~FWndInfo()
{
    m_html->removeSource(imageSource);
    m_html->removeSource(infoSource);
}

bool FWndInfo::dialogsPending()
{
    return g_once;
}

void FWndInfo::resetDialogsPending()
{
    // The next finished load, in whichever instance, calls showDialogs() again.
    g_once = true;
}

// ---- Hooks ----

void FWndInfo::browse(const QString &url)
{
    utBrowseLink(url);
}

void FWndInfo::showDialogs() {}

void FWndInfo::setBackground(QImage *&image, QColor &color)
{
    // A null image selects the plain size in init() and the coloured background in
    // printContents(). An image supplied instead stays with its supplier: checkContents() drops
    // the pointer without deleting it.
    image = nullptr;
    color = QColor(240, 240, 240);
}

void FWndInfo::setColors(COLORS &colors, bool)
{
    colors.text = Qt::black;
    colors.link = Qt::blue;
}

int FWndInfo::htmlTableFirstColumnWidth(int) const
{
    return 216;
}

bool FWndInfo::isNewVersionAvailable() const
{
    return false;
}

int FWndInfo::extraLines() const
{
    return 3;
}

QString FWndInfo::getExtra() const
{
    return emptyRows(extraLines());
}

int FWndInfo::infoLines() const
{
    return 3;
}

QString FWndInfo::infoValue(const char *column) const
{
    // Escaped because the result goes straight into the page: "<" becomes "&lt;". Without a row
    // the value is empty.
    return m_rowInfo ? m_rowInfo->text(column).toHtmlEscaped() : QString();
}

QString FWndInfo::getInfo() const
{
    return emptyRows(infoLines()) + getInfoProduct() + getInfoCopyright() + getInfoHomepage()
           + getInfoOS();
}

QString FWndInfo::getInfoProduct() const
{
    return boldRow(tr("Product:"), infoValue("ProductName") + QLatin1Char(' ') + infoValue("Version"));
}

QString FWndInfo::getInfoCopyright() const
{
    return row(tr("Copyright:"), infoValue("Copyright"));
}

QString FWndInfo::getInfoHomepage() const
{
    const QString homepage = m_rowInfo ? m_rowInfo->text("ProductHomepage") : QString();
    // The visible text is escaped here but the link is passed raw, because alinkBegin() escapes
    // it; doing both would turn "&" into "&amp;amp;".
    return rowLink(tr("Homepage:"), homepage.toHtmlEscaped(), homepage);
}

QString FWndInfo::getInfoOS() const
{
    return row(tr("Operating system:"), infoValue("OsDescription"));
}

QString FWndInfo::getBegin(bool onImage) const
{
    QString begin = onImage ? QStringLiteral("<qt background=\"imgBack\">\n")
                            : QStringLiteral("<qt bgcolor=\"#%1\">\n").arg(getColor(m_bgColor));
    const int first = htmlTableFirstColumnWidth(340);
    // A first column of 216 leaves 510 - 216 = 294 for the values; one wider than 510 leaves 0
    // instead of a negative width.
    const int rest = std::max(0, 510 - first);
    begin += QStringLiteral("<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\n"
                            "<tr><td width=\"%2\"></td><td width=\"%3\"></td><td width=\"%4\"></td></tr>\n")
                 .arg(QString::number(tableWidth), QString::number(10), QString::number(first),
                      QString::number(rest));
    return begin;
}

QString FWndInfo::getEnd() const
{
    return QStringLiteral("</table>\n</qt>\n");
}

QString FWndInfo::getBottom() const
{
    // The target "download" is the exact word that slotLink() compares with.
    if (m_newVersionAvailable)
        return nameLink(tr("New version available, click here for details..."),
                        QStringLiteral("download"));
    return emptyRows(1);
}

QString FWndInfo::getPage(bool onImage) const
{
    return getBegin(onImage) + getInfo() + getExtra() + getBottom() + getEnd();
}

// ---- Fragments ----

QString FWndInfo::getColor(const QColor &color)
{
    // Gives six digits without the "#", which callers add: (240, 240, 240) becomes f0f0f0. Alpha
    // is dropped.
    return QString::asprintf("%02x%02x%02x", color.red(), color.green(), color.blue());
}

QString FWndInfo::emptyRows(int n) const
{
    return QStringLiteral("<tr><td colspan=\"3\"></td></tr>\n").repeated(std::max(0, n));
}

QString FWndInfo::emptySpace(int n, const QString &html) const
{
    // The first row holds a cell spanning n rows, so the n - 1 rows after it carry just the narrow
    // left cell. For n = 3 that is one full row and two short ones.
    return QStringLiteral("<tr><td></td><td rowspan=\"") + QString::number(n)
           + QStringLiteral("\" colspan=\"2\">") + html + QStringLiteral("</td></tr>\n")
           + QStringLiteral("<tr><td></td></tr>\n").repeated(std::max(0, n - 1));
}

QString FWndInfo::colorRow(const QString &name, const QString &value, const QColor &color,
                           bool bold) const
{
    // Plain concatenation: nothing in a name or value is read as a
    // placeholder.
    const QString hex = getColor(color);
    const QString on = bold ? QStringLiteral("<b>") : QString();
    const QString off = bold ? QStringLiteral("</b>") : QString();
    // Name and value are inserted as HTML, which lets rowLink() pass an anchor; plain text must be
    // escaped by the caller.
    return QStringLiteral("<tr><td></td><td><font color=\"#") + hex + QStringLiteral("\">") + on
           + name + off + QStringLiteral("</font></td><td><font color=\"#") + hex
           + QStringLiteral("\">") + on + value + off + QStringLiteral("</font></td></tr>\n");
}

QString FWndInfo::row(const QString &name, const QString &value) const
{
    return colorRow(name, value, colors().text, false);
}

QString FWndInfo::boldRow(const QString &name, const QString &value) const
{
    return colorRow(name, value, colors().text, true);
}

QString FWndInfo::alinkBegin(const QString &link) const
{
    return QStringLiteral("<a href=\"") + link.toHtmlEscaped() + QStringLiteral("\"><font color=\"#")
           + getColor(colors().link) + QStringLiteral("\">");
}

QString FWndInfo::alinkEnd() const
{
    return QStringLiteral("</font></a>");
}

QString FWndInfo::alink(const QString &text, const QString &link) const
{
    return alinkBegin(link) + text + alinkEnd();
}

QString FWndInfo::rowLink(const QString &name, const QString &text, const QString &link) const
{
    return row(name, alink(text, link));
}

QString FWndInfo::nameText(const QString &html) const
{
    return QStringLiteral("<tr><td></td><td colspan=\"2\"><font color=\"#") + getColor(colors().text)
           + QStringLiteral("\">") + html + QStringLiteral("</font></td></tr>\n");
}

QString FWndInfo::nameLink(const QString &text, const QString &link) const
{
    return nameText(alink(text, link));
}

// ---- Progress ----

void FWndInfo::setProgress(DBConn::StateEnum state)
{
    // Codes 0 and 101 let the connection state choose the text; any other code shows the error
    // whatever the state. The transaction must exist before the first call.
    const int code = m_transTab->errorCode();
    if (code != 0 && code != 101) {
        m_lblProgress->setText(tr("Error."));
        return;
    }
    switch (state) {
    case DBConn::Disconnected: m_lblProgress->setText(tr("Not connected.")); break;
    case DBConn::Connecting: m_lblProgress->setText(tr("Connecting...")); break;
    case DBConn::Busy: m_lblProgress->setText(tr("Loading...")); break;
    // Leaves the previous text standing.
    case DBConn::Connected: break;
    }
}

void FWndInfo::slotConnectionStateChanged(DBConn::StateEnum state)
{
    setProgress(state);
}

void FWndInfo::slotDownloading()
{
    DBConn *conn = db();
    setProgress(conn ? conn->state() : DBConn::Disconnected);
    m_wsMain->setCurrentIndex(PageProgress);
}

// ---- Loading and filling ----

void FWndInfo::init()
{
    // Read once per load, so that the link in getBottom() and the entry in slotCreatePopup()
    // agree.
    m_newVersionAvailable = isNewVersionAvailable();
    setBackground(m_image, m_bgColor);
    setColors(m_colorsImage, true);
    setColors(m_colorsPlain, false);
    if (m_image) {
        m_html->setLineWidth(0);
        resizeHtml(m_image->width(), m_image->height());
    } else {
        m_html->setLineWidth(1);
        resizeHtml(plainWidth, plainHeight);
    }
}

void FWndInfo::loadData(bool clearQueue)
{
    // Needed on each load, because checkContents() may have dropped the image and enlarged the
    // view the time before.
    init();
    asynSelect(m_transTab, clearQueue);
}

void FWndInfo::resizeHtml(int width, int height)
{
    const int f = m_html->frameWidth();
    const QSize size(width + 2 * f, height + 2 * f);
    // Equal minimum and maximum keep a layout from stretching the view. With a frame of 1, 100x50
    // becomes 102x52.
    m_html->setMinimumSize(size);
    m_html->setMaximumSize(size);
    m_html->resize(size);
}

bool FWndInfo::toForm()
{
    // Stopped first, or a late timeout would cover the finished page with the progress page.
    m_timer->stop();
    const auto &rows = m_tabInfo->rows();
    // Borrowed from the table, so it is valid only as long as the table keeps that row. An empty
    // result gives null and makes this method fail.
    m_rowInfo = rows.empty() ? nullptr : rows.front().get();
    if (!m_rowInfo)
        return false;
    // Must run before printContents(), which decides on the background by the image pointer that
    // may be cleared here.
    checkContents();
    printContents();
    m_wsMain->setCurrentIndex(PageHtml);
    return true;
}

void FWndInfo::showPage(const QString &page)
{
    m_html->setSourceText(infoSource, page);
    m_html->setSource(QUrl(infoSource));
    // The URL is the same on every call, so the browser has to be told to fetch the changed text.
    m_html->reload();
}

void FWndInfo::checkContents()
{
    showPage(getPage(false));
    const int f = m_html->frameWidth();
    // Laid out for the visible area now: the browser may still be hidden,
    // and then it has not followed its size yet.
    m_html->document()->setTextWidth(m_html->width() - 2 * f);
    const QSize contents = m_html->document()->size().toSize();
    if (m_html->width() < contents.width() + 2 * f || m_html->height() < contents.height() + 2 * f) {
        m_html->setLineWidth(1);
        const int line = QFontMetrics(m_html->document()->defaultFont()).lineSpacing();
        // Say the frame is 1, the view 402x302 and the contents 380x320: 302 is less than 322, so
        // the view grows. With three info lines of 16 the height is 320 + 48 = 368, giving 382x370
        // with the frame.
        resizeHtml(contents.width(), contents.height() + infoLines() * line);
        // The enlarged view no longer matches the image's size, so the final page uses the plain
        // colour.
        m_image = nullptr;
    }
}

void FWndInfo::printContents()
{
    const QString page = getPage(m_image != nullptr);
    // The image is registered before the page that refers to it is loaded.
    if (m_image)
        m_html->setSourceImage(imageSource, *m_image);
    showPage(page);
}

void FWndInfo::dataLoaded()
{
    emit signalInfoLoaded();
    TFWndInfo::dataLoaded();

    QMenu *popup = nullptr;
    slotCreatePopup(popup);
    // Each reload comes through here again, so the old entry is removed before the new popup goes
    // in.
    m_viewMenu->clear();
    m_viewMenu->insertItem(tr("Edit"), popup, -1);
    m_viewMenu->show();

    if (g_once) {
        // Cleared before the call, so a load finishing while a dialog runs its own event loop does
        // not open the dialogs twice.
        g_once = false;
        showDialogs();
    }
}

void FWndInfo::dataError(const QString &text)
{
    // With the connection up, a failed load still counts as finished for the main window. With it
    // down the signal is held back until a load ends in dataLoaded().
    if (isConnectionUp())
        emit signalInfoLoaded();
    DBConn *conn = db();
    setProgress(conn ? conn->state() : DBConn::Disconnected);
    TFWndInfo::dataError(text);
}

void FWndInfo::slotCreatePopup(QMenu *&menu)
{
    // Each new popup replaces the one built before.
    delete m_popup;
    m_popup = new QMenu(this);
    if (m_newVersionAvailable)
        m_popup->addAction(tr("Download new version..."), this, &FWndInfo::slotDownload);
    // This window keeps ownership, and the next call deletes the menu, so callers must neither
    // delete nor store it.
    menu = m_popup;
}

// ---- Links ----

void FWndInfo::slotLink(const QString &link)
{
    if (link == QLatin1String("download"))
        slotDownload();
    else if (link.contains(QLatin1String("://")))
        browse(link);
    // Following a link may have moved the browser off the page, so its own source is set again.
    // Links that are neither "download" nor contain "://" end here without further action.
    m_html->setSource(QUrl(infoSource));
    m_html->reload();
}

bool FWndInfo::testRights()
{
    DBConn *conn = db();
    // A missing connection counts as having no rights and leads to the same message.
    if (conn && (conn->rights() & DBRights::Write))
        return true;
    warningMessage(tr("You have no rights to perform this action."));
    return false;
}

void FWndInfo::slotDownload()
{
    if (testRights())
        download();
}

// ---- Diagnostics ----

bool FWndInfo::saveHtml(const QString &path, const QString &html) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Latin-1 matches what loadHtml() expects when reading the file back.
    file.write(html.toLatin1());
    return true;
}

bool FWndInfo::loadHtml(const QString &path, QString &html) const
{
    html.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Longer lines arrive in pieces, 600 bytes as 255, 255 and 90. Joining them is lossless
    // because a Latin-1 character is one byte and cannot be split.
    while (!file.atEnd())
        html += QString::fromLatin1(file.readLine(255));
    return true;
}
