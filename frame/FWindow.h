#pragma once

#include <QWidget>

class FLogView;
class FMainTree;

// The central window of the main window. The product's specialisation
// builds the navigation tree and the right pane in init(); the list of the
// program's own debug messages is part of every central window.
class FWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FWindow(QWidget *parent = nullptr, const char *name = nullptr);
    ~FWindow() override;

    // Called once by the start-up after the window has been registered.
    virtual void init();

    // The navigation tree; null until the product's window has built it.
    FMainTree *mainTree() const { return m_mainTree; }

    // What the main window asks of the central window when the connection
    // changes state or a section is to be left.
    // The Apply/Reset bar.
    virtual void setWidgetBottomEnabled(bool on) { (void)on; }
    // The section window shown in the right pane, if any.
    virtual QWidget *currentWnd() const { return nullptr; }
    // Applies the current section's changes; true when that succeeded.
    virtual bool callApply() { return true; }
    // Drops the current section's changes.
    virtual void slotResetClicked() {}
    // After a reconnect: sends what the loss held back.
    virtual void initAdmin() {}
    // After a reconnect: selects the current section again so that it reloads.
    virtual void reconnectCurrentWnd() {}

    FLogView *m_listLog;

protected:
    FMainTree *m_mainTree = nullptr;
};
