#pragma once

#include <QWidget>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class VPushButton;

// Layout of the Apply/Reset bar: a line, then the two buttons on the right.
class TFWidgetBottom : public QWidget
{
    Q_OBJECT

public:
    explicit TFWidgetBottom(QWidget *parent = nullptr, const char *name = nullptr);

    QFrame *Line1;
    VPushButton *m_pbtnApply;
    VPushButton *m_pbtnReset;

protected:
    QGridLayout *TFWidgetBottomLayout;
    QHBoxLayout *Layout1;

protected slots:
    virtual void languageChange();
};
