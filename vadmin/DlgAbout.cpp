/*
 * Draws the about box and builds its text. The constructor prepares the web address label,
 * createInfo() composes rich text from the application's heading and the version entries read
 * through kont(), and setInfo() puts a text into the label. The constructor does not call either
 * of them, so whoever opens the box passes the text in.
 */
#include "DlgAbout.h"

#include "UtApplicationBase.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "VAdminIdentity.h"
#include "VPushButton.h"
#include "VURLLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTextBrowser>

DlgAbout::DlgAbout(QWidget *parent)
    : TDlgAbout(parent, "DlgAbout", Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    m_btnClose->hide();
    const QString address = QString::fromLatin1(vadminWebAddress);
    m_lblCompanyUrl->setText(address);
    m_lblCompanyUrl->setURL(address);
    m_lblCompanyUrl->setHighlightedColor(QColor(Qt::white));
    m_lblCompanyUrl->setSelectedColor(QColor(Qt::white));
    QPalette palette = m_lblCompanyUrl->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_lblCompanyUrl->setPalette(palette);
    // qOverload picks the form of the signal that carries the address, which slotUrlClicked()
    // needs.
    connect(m_lblCompanyUrl, qOverload<const QString &>(&VURLLabel::leftClickedURL), this,
            &DlgAbout::slotUrlClicked);
}

void DlgAbout::init()
{
}

void DlgAbout::setInfo(const QString &text)
{
    m_lblInfo->setText(text);
}

QString DlgAbout::createInfo()
{
    // The cast gives null when the application object is of another class; the heading is then
    // empty and the rest of the text is still built.
    const auto *app = dynamic_cast<const UtApplicationBase *>(QCoreApplication::instance());
    const QString name = app ? app->getText(UtApplicationBase::TextAboutHeading) : QString();
    // With 3, 2 and 1 stored and the comment "beta", the result is "3.2.1 beta"; an empty comment
    // adds no trailing space.
    QString version = QStringLiteral("%1.%2.%3")
                          .arg(kont()->loadInt(QLatin1String(utKontAppMajorVersion)))
                          .arg(kont()->loadInt(QLatin1String(utKontAppMinorVersion)))
                          .arg(kont()->loadInt(QLatin1String(utKontAppRevisionVersion)));
    const QString comment = kont()->loadString(QLatin1String(utKontAppCommentVersion));
    if (!comment.isEmpty())
        version += QLatin1Char(' ') + comment;
    // Name and version are escaped because the label text is markup: a "<" in them would otherwise
    // be read as a tag.
    QString info = QStringLiteral("<qt text=\"#ffffff\"><p align=\"center\">%1<br>").arg(name.toHtmlEscaped());
    info += tr("version: ") + version.toHtmlEscaped() + QStringLiteral("<br>");
    info += tr("QT library<br>") + tr("version: %1").arg(QString::fromLatin1(qVersion())) + QStringLiteral("<br></p>");
    info += QStringLiteral("<p align=\"center\">Copyright %1<br>%2<br></p></qt>")
                .arg(QLatin1String(vadminCopyrightYears), QLatin1String(vadminCopyrightHolder));
    return info;
}

void DlgAbout::slotUrlClicked(const QString &url)
{
    utBrowseLink(url);
}

void DlgAbout::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPixmap background(QStringLiteral(":/images/f_aboutback.png"));
    if (!background.isNull()) {
        // The image is stretched to the widget's rectangle, whatever its own size.
        painter.drawPixmap(rect(), background);
    } else {
        // Stands in when the image cannot be loaded; its dark blues keep white text readable.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        gradient.setColorAt(1, QColor(0x0b, 0x25, 0x3d));
        painter.fillRect(rect(), gradient);
    }
    TDlgAbout::paintEvent(event);
}
