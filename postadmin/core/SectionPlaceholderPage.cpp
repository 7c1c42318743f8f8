/*
 * Fills a tab page with one translated notice and reports loading as finished at once.
 */
#include "SectionPlaceholderPage.h"

SectionPlaceholderPage::SectionPlaceholderPage(QWidget *parent, const char *name)
    : VTabPageEx<TSectionPlaceholderWnd, 1>(parent, name)
{
    m_lblText->setText(tr("This page is not available yet."));
}

void SectionPlaceholderPage::loadData(bool clearQueue)
{
    (void)clearQueue;
    dataLoaded();
}

void SectionPlaceholderPage::languageChange()
{
    TSectionPlaceholderWnd::languageChange();
    // Set again here because the constructor's text was translated for the previous language.
    m_lblText->setText(tr("This page is not available yet."));
}
