/*
 * Builds the texts of the about box and scrolls the information and the credits through one frame.
 * Each timer tick moves two hidden labels up by one pixel, renders their visible parts and shows
 * the result in a third label, the screen. The positions of the hidden labels are the whole state
 * of the animation, so stopping the timer pauses it and starting it again resumes it. The first
 * tick replaces the frame's layout with fixed positions, and later ticks rely on that.
 */
#include "FDlgAbout.h"

#include "UtApplicationBase.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "VPushButton.h"
#include "VURLLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

namespace {

// The label's text in `area` on a transparent picture: the dialog's own
// background shows through the screen label, wherever the label stands.
QPixmap snapshot(QLabel *label, const QRect &area)
{
    // The picture is allocated in device pixels and then told its ratio: an area of 100 x 50 at
    // ratio 2 gets 200 x 100 pixels but still draws as 100 x 50.
    const qreal ratio = label->devicePixelRatioF();
    QPixmap picture(area.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the label's own background from covering the
    // transparent fill.
    label->render(&picture, QPoint(), QRegion(area), QWidget::DrawChildren);
    return picture;
}

// Rich text of the toolkit ignores the text colour of the page's root
// element, so the labels carry the white of the texts themselves.
void makeTextWhite(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    label->setPalette(palette);
}

} // namespace

FDlgAbout::FDlgAbout(QWidget *parent)
    : TFDlgAbout(parent, "FDlgAbout", true, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());

    const QString companyUrl = kont()->loadString(QString::fromLatin1(utKontAppCompanyUrl));
    m_lblCompanyUrl->setURL(companyUrl);
    m_lblCompanyUrl->setText(companyUrl);
    m_lblCompanyUrl->setVisible(!companyUrl.isEmpty());
    m_lblCreditsUrl->setText(tr("Scroll credits"));
    // These labels also have highlighted and selected colours; setting the palette alone would
    // leave those two states in another colour.
    for (VURLLabel *label : {m_lblCompanyUrl, m_lblCreditsUrl}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        label->setHighlightedColor(QColor(Qt::white));
        label->setSelectedColor(QColor(Qt::white));
        label->updateColor();
    }
    connect(m_lblCompanyUrl, qOverload<const QString &>(&VURLLabel::leftClickedURL), this,
            &FDlgAbout::slotUrlClicked);
    connect(m_lblCreditsUrl, qOverload<>(&VURLLabel::leftClickedURL), this,
            &FDlgAbout::slotCreditsUrlClicked);

    makeTextWhite(m_lblInfo);

    // The timer is only prepared here. It runs from startCredits on, so the first tick comes after
    // the layout has placed the labels of a shown dialog.
    m_timer = new QTimer(this);
    m_timer->setInterval(tickInterval);
    connect(m_timer, &QTimer::timeout, this, &FDlgAbout::slotTimeout);
}

void FDlgAbout::init()
{
    m_btnClose->hide();
    m_dragging = false;
    m_frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    m_dragArea = QRect();
}

void FDlgAbout::setInfo(const QString &info)
{
    m_lblInfo->setText(info);
}

void FDlgAbout::setCredits(const QString &credits)
{
    m_credits = credits;
}

QString FDlgAbout::createInfo()
{
    UtKontainer *k = kont();
    QString name;
    // With an application object of another type the name stays empty and the rest of the text is
    // still built.
    if (const auto *app = dynamic_cast<const UtApplicationBase *>(QCoreApplication::instance()))
        name = app->getText(UtApplicationBase::TextAboutHeading);

    QString info = QStringLiteral("<qt text=\"#ffffff\">");
    info += QStringLiteral("<p align=\"center\">%1<br>").arg(name);
    info += tr("version:") + QLatin1Char(' ');
    // A complete version text wins. Without one, the three numbers are joined, as in 2, 1 and 0
    // giving "2.1.0", and a comment, if set, follows after a space.
    const QString version = k->loadString(QString::fromLatin1(utKontAppVersion));
    if (!version.isEmpty()) {
        info += version + QStringLiteral("<br>");
    } else {
        const QString number = QStringLiteral("%1.%2.%3")
                                   .arg(k->loadInt(QString::fromLatin1(utKontAppMajorVersion)))
                                   .arg(k->loadInt(QString::fromLatin1(utKontAppMinorVersion)))
                                   .arg(k->loadInt(QString::fromLatin1(utKontAppRevisionVersion)));
        const QString comment = k->loadString(QString::fromLatin1(utKontAppCommentVersion));
        info += comment.isEmpty() ? number + QStringLiteral("<br>")
                                  : number + QLatin1Char(' ') + comment + QStringLiteral("<br>");
    }
    info += tr("QT library<br>");
    info += tr("version: %1").arg(QString::fromLatin1(qVersion()));
    info += QStringLiteral("<br></p>");
    const QString notice = k->loadString(QString::fromLatin1(utKontAppRightsNotice));
    if (!notice.isEmpty())
        info += QStringLiteral("<p align=\"center\">") + notice + QStringLiteral("<br><br></p>");
    info += QStringLiteral("</qt>");
    return info;
}

QString FDlgAbout::createCredits(const QStringList &development, const QStringList &documentation,
                                 const QStringList &qa)
{
    QString credits = QStringLiteral("<qt text=\"#ffffff\"><center>");
    // A section without names adds nothing, not even its title. One with three names adds five br
    // tags: two around the title, two between the names and one at the end. initCreditsAnimation
    // counts these tags to size the label, so line breaks must keep this exact spelling.
    const auto section = [&credits](const QString &title, const QStringList &names) {
        if (names.isEmpty())
            return;
        credits += QStringLiteral("<br><b>") + title + QStringLiteral("</b>:<br>")
                   + names.join(QStringLiteral("<br>")) + QStringLiteral("<br>");
    };
    section(tr("Development"), development);
    section(tr("Documentation"), documentation);
    section(tr("Quality Assurance"), qa);
    credits += QStringLiteral("</center></qt>");
    return credits;
}

bool FDlgAbout::isScrolling() const
{
    return m_timer->isActive();
}

void FDlgAbout::slotCreditsUrlClicked()
{
    if (!m_timer->isActive())
        startCredits();
    else
        stopCredits();
}

// Scrolling goes on from where the labels stand, since stopCredits does not move them back.
void FDlgAbout::startCredits()
{
    m_lblCreditsUrl->setText(tr("Pause credits"));
    m_timer->start();
}

void FDlgAbout::stopCredits()
{
    m_timer->stop();
    m_lblCreditsUrl->setText(tr("Scroll credits"));
}

int FDlgAbout::initCreditsAnimation()
{
    // The layout pointer doubles as the "not yet prepared" mark: once it is null, later calls just
    // return the stored limit.
    if (!m_frmInfoLayout)
        return m_upperPos;

    // Painting is held back until the end, so the half-built arrangement does not show.
    m_frmInfo->setUpdatesEnabled(false);
    // The labels keep the places the layout gave them.
    const QRect infoGeometry = m_lblInfo->geometry();
    // Deleting a layout leaves its widgets alive but no longer managed. If it stayed, its next
    // pass would undo the moves made by the ticks.
    delete m_frmInfoLayout;
    m_frmInfoLayout = nullptr;
    m_lblInfo->setGeometry(infoGeometry);

    m_lblCredits = new QLabel(m_frmInfo);
    m_lblCredits->setObjectName(QStringLiteral("m_lblCredits"));
    m_lblCredits->setText(m_credits);
    m_lblCredits->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_lblCredits->setFixedWidth(180);
    makeTextWhite(m_lblCredits);
    // The height is estimated from the line breaks plus seven more lines: 20 breaks at a line
    // spacing of 15 give 27 * 15 = 405 pixels.
    const int lines = int(m_credits.count(QStringLiteral("<br>"))) + 7;
    const int creditsHeight = lines * QFontMetrics(m_lblCredits->font()).lineSpacing();
    const int infoHeight = m_lblInfo->height();
    // The credits start directly below the information, so they follow it up through the frame.
    m_lblCredits->setGeometry(0, infoHeight, m_frmInfo->width(), creditsHeight);

    const int frameHeight = m_frmInfo->height();
    // The limit below is worked out once from this height, so the frame must not change its height
    // afterwards.
    m_frmInfo->setFixedHeight(frameHeight);
    // The distance at which a label goes back to the lower edge. With information 200, credits 300
    // and a frame of 250 it is 250: when the information reaches -250, the credits stand at -50
    // and end at 250, so the information re-enters right behind them.
    m_upperPos = infoHeight + creditsHeight - frameHeight;

    m_lblScreen = new QLabel(m_frmInfo);
    m_lblScreen->setObjectName(QStringLiteral("m_lblScreen"));
    m_lblScreen->setGeometry(0, 0, m_frmInfo->width(), frameHeight);
    m_lblScreen->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The screen starts with a picture of the information, so the text stays on view when the real
    // labels are hidden.
    m_lblScreen->setPixmap(snapshot(m_lblInfo, m_lblInfo->rect()));
    m_lblScreen->show();
    m_lblInfo->hide();
    m_lblCredits->hide();

    m_frmInfo->setUpdatesEnabled(true);
    return m_upperPos;
}

bool FDlgAbout::animIsLabelVisible(QLabel *label, int y) const
{
    const int frameHeight = m_frmInfo->height();
    // At or below the top edge, the label counts as visible down to and including the frame
    // height. Above it, some rows must remain: a label 200 high is visible at -199 but not at
    // -200.
    if (y >= 0)
        return y <= frameHeight;
    return -y < label->height();
}

// Cuts out the rows of the label that are inside the frame and takes their number off room, so a
// second call gets only what the first left. A label 200 high at -150 with room 250 yields rows
// 150 to 199 and leaves 200. A null pixmap means that no row fits.
QPixmap FDlgAbout::animGetLabelPixmap(QLabel *label, int y, int &room) const
{
    const int top = std::max(0, -y);
    const int height = std::min(label->height() - top, room);
    room -= height;
    if (height <= 0)
        return QPixmap();
    return snapshot(label, QRect(0, top, label->width(), height));
}

void FDlgAbout::slotTimeout()
{
    // This call must come first: it creates the credits label that the lines below use.
    const int limit = initCreditsAnimation();
    const int frameHeight = m_frmInfo->height();
    int yInfo = m_lblInfo->y() - 1;
    int yCredits = m_lblCredits->y() - 1;
    // The information is back at the top, which ends a round. This tick still finishes its
    // drawing, and the next start begins another round from here.
    if (yInfo == 0)
        stopCredits();
    if (yInfo == yCredits)
        return;
    if (std::abs(yInfo) >= limit)
        yInfo = frameHeight;
    if (std::abs(yCredits) >= limit)
        yCredits = frameHeight;
    // Moving hidden labels paints nothing; it stores the positions that the next tick reads back.
    m_lblInfo->move(0, yInfo);
    m_lblCredits->move(0, yCredits);

    const bool infoVisible = animIsLabelVisible(m_lblInfo, yInfo);
    const bool creditsVisible = animIsLabelVisible(m_lblCredits, yCredits);
    int room = frameHeight;
    if (!infoVisible && !creditsVisible)
        return;
    if (infoVisible != creditsVisible) {
        QLabel *label = infoVisible ? m_lblInfo : m_lblCredits;
        m_lblScreen->setPixmap(animGetLabelPixmap(label, infoVisible ? yInfo : yCredits, room));
        return;
    }
    // The upper label has to be cut out first, because the calls share room and the lower one gets
    // the rest.
    const bool infoFirst = yInfo < yCredits;
    QLabel *first = infoFirst ? m_lblInfo : m_lblCredits;
    QLabel *second = infoFirst ? m_lblCredits : m_lblInfo;
    const QPixmap top = animGetLabelPixmap(first, infoFirst ? yInfo : yCredits, room);
    const QPixmap bottom = animGetLabelPixmap(second, infoFirst ? yCredits : yInfo, room);
    QPixmap picture(m_lblScreen->size());
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is handed to the screen label.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, top);
        painter.drawPixmap(0, top.height(), bottom);
    }
    m_lblScreen->setPixmap(picture);
}

void FDlgAbout::slotUrlClicked(const QString &url)
{
    utBrowseLink(url);
}

void FDlgAbout::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragArea.contains(event->position().toPoint())) {
        m_dragging = true;
        m_pressPos = event->position().toPoint();
    }
    TFDlgAbout::mousePressEvent(event);
}

void FDlgAbout::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    TFDlgAbout::mouseReleaseEvent(event);
}

void FDlgAbout::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_frameOffset - m_pressPos);
    TFDlgAbout::mouseMoveEvent(event);
}
