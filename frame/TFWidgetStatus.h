#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// Form of a status-bar cell: a picture and a text between two empty labels.
class TFWidgetStatus : public QWidget
{
    Q_OBJECT

public:
    explicit TFWidgetStatus(QWidget *parent = nullptr, const char *name = nullptr);
    ~TFWidgetStatus() override;

    QLabel *TextLabel2;
    QLabel *m_lblPixmap;
    QLabel *m_lblText;
    QLabel *TextLabel1;

protected:
    QHBoxLayout *TFWidgetStatusLayout;

protected slots:
    virtual void languageChange();
};
