#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;
class QMenuBar;

// The strip at the top of the launcher's window: a menu bar on the left and
// the logo on the right, the logo exactly as high as the bar.
class FMenuWidget : public QFrame
{
public:
    explicit FMenuWidget(QWidget *parent = nullptr, const char *name = nullptr);

    QMenuBar *menuBar() const { return m_menuBar; }
    // Kept until finishInsertion().
    void setLogo(const QPixmap &logo);
    // Fixes the sizes once the menus are in and the logo is set.
    void finishInsertion();
    // 1.6 times the width of all menu titles joined, in the bar's font.
    int guessMenuBarWidth() const;

    QLabel *barHolder() const { return m_barHolder; }
    QLabel *logoLabel() const { return m_logoLabel; }

private:
    QPixmap m_logo;
    QMenuBar *m_menuBar = nullptr;
    QLabel *m_barHolder = nullptr;
    QLabel *m_logoLabel = nullptr;
};
