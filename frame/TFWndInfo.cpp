/*
 * Builds a form that shows one of three stacked pages and starts on the blank one. The Page values
 * serve as indexes into m_wsMain, so they have to match the order in which the pages are inserted.
 * A clicked link does not move the browser to another document but goes to the virtual slotLink()
 * as a string.
 */
#include "TFWndInfo.h"

#include "UtDebugObject.h"
#include "VTextBrowser.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QUrl>

TFWndInfo::TFWndInfo(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TFWndInfo")
{
    TFWndInfoLayout = new QGridLayout(this);
    TFWndInfoLayout->setObjectName(QStringLiteral("TFWndInfoLayout"));
    TFWndInfoLayout->setContentsMargins(0, 0, 0, 0);
    TFWndInfoLayout->setSpacing(6);

    m_wsMain = new QStackedWidget(this);
    m_wsMain->setObjectName(QStringLiteral("m_wsMain"));

    WStackPage = new QWidget(m_wsMain);
    WStackPage->setObjectName(QStringLiteral("WStackPage"));
    // insertWidget() appends when the index is past the end, so the pages must go in in the order
    // of Page: PageHtml inserted into the empty stack would land at index 0, not 1.
    m_wsMain->insertWidget(PageBlank, WStackPage);

    WStackPage_2 = new QWidget(m_wsMain);
    WStackPage_2->setObjectName(QStringLiteral("WStackPage_2"));
    WStackPageLayout = new QGridLayout(WStackPage_2);
    WStackPageLayout->setObjectName(QStringLiteral("WStackPageLayout"));
    WStackPageLayout->setContentsMargins(11, 11, 11, 11);
    WStackPageLayout->setSpacing(6);
    m_html = new VTextBrowser(WStackPage_2, "m_html");
    m_html->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_html->setMinimumSize(410, 300);
    m_html->setMaximumSize(410, 300);
    m_html->setFrameShape(QFrame::Panel);
    m_html->setFrameShadow(QFrame::Plain);
    m_html->setLineWidth(1);
    m_html->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_html->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the browser would try to load a clicked link itself.
    m_html->setOpenLinks(false);
    // The browser takes columns 1 and 2 of row 1; the expanding spacers left, right, above and
    // below share the spare room, which keeps the fixed 410 by 300 box in the middle.
    WStackPageLayout->addWidget(m_html, 1, 1, 1, 2);
    WStackPageLayout->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    WStackPageLayout->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    WStackPageLayout->addItem(new QSpacerItem(20, 85, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    WStackPageLayout->addItem(new QSpacerItem(20, 85, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 2);
    m_wsMain->insertWidget(PageHtml, WStackPage_2);

    WStackPage_3 = new QWidget(m_wsMain);
    WStackPage_3->setObjectName(QStringLiteral("WStackPage_3"));
    WStackPageLayout_2 = new QGridLayout(WStackPage_3);
    WStackPageLayout_2->setObjectName(QStringLiteral("WStackPageLayout_2"));
    WStackPageLayout_2->setContentsMargins(11, 11, 11, 11);
    WStackPageLayout_2->setSpacing(6);
    m_lblProgress = new QLabel(WStackPage_3);
    m_lblProgress->setObjectName(QStringLiteral("m_lblProgress"));
    m_lblProgress->setAlignment(Qt::AlignCenter);
    WStackPageLayout_2->addWidget(m_lblProgress, 0, 0);
    m_wsMain->insertWidget(PageProgress, WStackPage_3);
    m_wsMain->setCurrentIndex(PageBlank);

    TFWndInfoLayout->addWidget(m_wsMain, 0, 0);

    languageChange();
    // Sized last, when the pages and their layouts exist, so that minimumSizeHint() can count
    // them.
    resize(QSize(631, 588).expandedTo(minimumSizeHint()));
    // toString() gives the readable form of the URL, with most percent-encoded characters decoded,
    // so an override of slotLink() may not see the link exactly as it was encoded.
    connect(m_html, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { slotLink(url.toString()); });
}

void TFWndInfo::slotLink(const QString &)
{
    UtDebugObject::s_instance->warning("TFWndInfo::slotLink(const QString&): Not implemented yet");
}

void TFWndInfo::languageChange()
{
    setWindowTitle(tr("TFWndInfo"));
    m_lblProgress->setText(QString());
}
