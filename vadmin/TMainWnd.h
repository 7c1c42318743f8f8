#pragma once

#include <QMainWindow>

// The main-window form: a caption and a status bar.
class TMainWnd : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainWnd(QWidget *parent = nullptr, const char *name = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());

public Q_SLOTS:
    virtual void languageChange();

protected:
    // Resizes to 514 x 284, grown to the minimum size hint.
    void applyInitialSize();
};
