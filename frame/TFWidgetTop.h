#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// Layout of the title banner: the item's picture, its name on the banner
// background, and the closing picture on the right.
class TFWidgetTop : public QWidget
{
    Q_OBJECT

public:
    explicit TFWidgetTop(QWidget *parent = nullptr, const char *name = nullptr);

    QLabel *m_lblApplication;
    QLabel *m_lblText;
    QLabel *m_lblLast;

protected:
    QHBoxLayout *TFWidgetTopLayout;

protected slots:
    virtual void languageChange();
};
