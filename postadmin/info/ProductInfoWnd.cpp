/*
 * Fills the information page with its background, text colours and extra block, and raises the
 * alerts that the database reports. Three static members are shared by all windows of the process:
 * the background image, the pointer that marks it as loaded, and the flag that says alerts are
 * still due. While that flag is set, the constructor adds the alert table to the page's tables;
 * showDialogs() later reads it and clears the flag. A click on the download line travels through
 * slotDownload() and download() into the window queue.
 */
#include "ProductInfoWnd.h"

#include "AdvancedUpdateWnd.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FGotoWindow.h"
#include "MailImages.h"
#include "UtDialogs.h"
#include "UtKontainer.h"


QImage *ProductInfoWnd::pImage = nullptr;
QImage ProductInfoWnd::m_backgroundImage;
bool ProductInfoWnd::show_alerts = true;

ProductInfoWnd::ProductInfoWnd(QWidget *parent, const char *name)
    : FWndInfo(parent, name)
{
    // pImage doubles as the "already loaded" mark: the first window loads the picture and later
    // ones reuse it. It points at a static object, so it does not depend on the life of any
    // window.
    if (!pImage) {
        MailImages::registerAll();
        m_backgroundImage = QImage(QStringLiteral(":/images/pi_infoback.png"));
        pImage = &m_backgroundImage;
    }
    // Once the alerts have been handled, no table is created and m_tabAlerts stays null, which
    // showAlerts() has to test for.
    if (show_alerts) {
        m_tabAlerts = new DBTable(db(), QStringLiteral("GetAlerts()"), nullptr, false, true);
        m_transTab->addTable(m_tabAlerts);
    }
}

bool ProductInfoWnd::alertsPending()
{
    return show_alerts;
}

void ProductInfoWnd::resetForTests()
{
    show_alerts = true;
    // With the pointer null again, the next constructor reloads the image.
    pImage = nullptr;
    m_backgroundImage = QImage();
    FWndInfo::resetDialogsPending();
}

void ProductInfoWnd::setBackground(QImage *&image, QColor &color)
{
    FWndInfo::setBackground(image, color);
    // Replaces the image the base class chose, while the colour it set is kept.
    image = pImage;
}

void ProductInfoWnd::setColors(COLORS &colors, bool onImage)
{
    if (onImage) {
        colors.text = Qt::white;
        colors.link = Qt::white;
    } else {
        colors.text = Qt::black;
        colors.link = Qt::blue;
    }
}

bool ProductInfoWnd::isNewVersionAvailable() const
{
    return AdvancedUpdateWnd::isNewVersionAvailable(this, nullptr, nullptr);
}

QString ProductInfoWnd::getExtra() const
{
    const QString content = kont()->loadStringReg(QStringLiteral("/LogoInfo/ExtraContent"));
    QString block;
    if (!content.isEmpty())
        block = QStringLiteral("<br><font color=\"#") + getColor(colors().text) + QStringLiteral("\">")
                + QStringLiteral("<b>") + tr("Sales Contact:") + QStringLiteral("</b><br>") + content
                + QStringLiteral("</font><br>");
    // With no contact text the block is empty, but it still goes through emptySpace().
    return emptySpace(2, block);
}

QString ProductInfoWnd::getKbMbGbText(long long bytes)
{
    const double x = double(bytes);
    QString text;
    // Each test is strict, so a value of exactly one unit stays in the smaller one: 1024 gives
    // "1024 B", 1536 gives "1.5 kB".
    if (x / 1073741824.0 > 1)
        text = QString::number(x / 1073741824.0, 'f', 1) + QStringLiteral(" GB");
    else if (x / 1048576.0 > 1)
        text = QString::number(x / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    else if (x / 1024.0 > 1)
        text = QString::number(x / 1024.0, 'f', 1) + QStringLiteral(" kB");
    else
        text = QString::number(bytes) + QStringLiteral(" B");
    // One decimal is printed, so this drops a zero fraction: 2048 becomes "2.0 kB" and then "2
    // kB".
    return text.remove(QStringLiteral(".0"));
}

void ProductInfoWnd::showDialogs()
{
    if (show_alerts) {
        showAlerts();
        // Cleared for the whole process, so windows opened later neither query nor show alerts.
        show_alerts = false;
    }
    FWndInfo::showDialogs();
}

void ProductInfoWnd::showAlerts()
{
    if (!m_tabAlerts || !m_tabAlerts->isLoaded() || m_tabAlerts->rows().empty())
        return;
    for (const auto &row : m_tabAlerts->rows()) {
        const QString name = row->text("AlertName");
        // Any nonzero type is critical; text that is not a number converts to 0 and gives a
        // warning.
        const bool critical = row->text("AlertType").trimmed().toInt() != 0;
        QString message;
        if (name == QLatin1String("STORAGE-SPACE-LOW")) {
            const long long limit = row->text("CriticalValue").trimmed().toLongLong();
            const long long current = row->text("CurrentValue").trimmed().toLongLong();
            const QString text =
                critical
                    ? tr("<nobr>Storage space exhausted!<br>Watchdog hard limit of free space set to %1. "
                         "Your current disk free space is %2.<br><br>Vardo Postbay services have been "
                         "stopped. Administrator must manually free disk space and restart Vardo "
                         "Postbay.</nobr>")
                    : tr("<nobr>Storage space low!<br>Watchdog soft limit of free space set to %1. "
                         "Your current disk free space is %2.<br><br>Administrator is advised to free "
                         "disk space.</nobr>");
            // The limit fills %1 and the free space %2: 524288000 and 104857600 bytes read as "500
            // MB" and "100 MB".
            message = text.arg(getKbMbGbText(limit), getKbMbGbText(current));
        } else {
            // Other alerts show their raw values, escaped so that characters such as < appear as
            // text.
            message = UtDialogs::escape(name + QLatin1Char('\n') + row->text("CriticalValue")
                                        + QLatin1Char('\n') + row->text("CurrentValue"));
        }
        if (critical)
            criticalMessage(message);
        else
            warningMessage(message);
    }
}

void ProductInfoWnd::download()
{
    FGotoWindow *queue = FGotoWindow::s_instance;
    if (!queue)
        return;
    FGotoWindow::EVENT event;
    event.m_windowId = advancedOptionsId;
    event.m_action = FGotoWindow::SelectTab;
    event.m_message = new FGotoWindow::Message_01_SelectTab(QStringLiteral("m_tab"),
                                                            QStringLiteral("m_pgUpdateChecker"));
    // The event must be in the queue before start() is called.
    queue->add(event);
    queue->start();
}

void ProductInfoWnd::slotDownload()
{
    download();
}
