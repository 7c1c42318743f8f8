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

    FLogView *m_listLog;

protected:
    FMainTree *m_mainTree = nullptr;
};
