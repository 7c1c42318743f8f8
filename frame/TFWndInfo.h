#pragma once

#include "VForm.h"

class QGridLayout;
class QLabel;
class QStackedWidget;
class VTextBrowser;

// The information page's form: a stack of a blank page, the HTML page with
// a fixed-size browser kept centred, and a one-line progress page.
class TFWndInfo : public VForm
{
    Q_OBJECT

public:
    enum Page { PageBlank = 0, PageHtml = 1, PageProgress = 2 };

    explicit TFWndInfo(QWidget *parent = nullptr, const char *name = nullptr);

    QStackedWidget *m_wsMain = nullptr;
    QWidget *WStackPage = nullptr;
    QWidget *WStackPage_2 = nullptr;
    VTextBrowser *m_html = nullptr;
    QWidget *WStackPage_3 = nullptr;
    QLabel *m_lblProgress = nullptr;

public slots:
    virtual void slotLink(const QString &link);

protected:
    QGridLayout *TFWndInfoLayout = nullptr;
    QGridLayout *WStackPageLayout = nullptr;
    QGridLayout *WStackPageLayout_2 = nullptr;

protected slots:
    virtual void languageChange();
};
