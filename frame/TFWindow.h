#pragma once

#include <QWidget>

class FLogView;
class FMainTree;
class QFrame;
class QGridLayout;
class QSplitter;

// Layout of the central window: the navigation tree beside the right pane,
// and the list of the program's own debug messages below both.
class TFWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TFWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QSplitter *m_splLog;
    QSplitter *m_splTree;
    FMainTree *m_lvMainTree;
    QFrame *m_frmRightPane;
    FLogView *m_listLog;

protected:
    QGridLayout *TFWindowLayout;

protected slots:
    virtual void languageChange();
};
