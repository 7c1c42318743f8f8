#pragma once

// The console's central window on the in-process stand-in server, without
// the product's application object: the data layer connected to the
// fixture and registered as the application's connection, the main and the
// central window built as the start-up builds them, and a section opened
// through the navigation tree.
//
//     AdminSimFixture sim;  sim.start();  sim.engine().fillSampleData();
//     ConsoleOnFixture console(sim);
//     QVERIFY(console.open());
//     QWidget *page = console.openSection(2);
//     ... act on the page, then check sim.statements(...) and sim.rows(...)

#include <QPointer>
#include <QString>

#include <memory>

class AdminSimFixture;
class DBConn;
class DBTransTab;
class FMainTree;
class FMainWindowEx;
class MailWindow;
class QWidget;

class ConsoleOnFixture
{
public:
    // The fixture must be running (or be started before connect()).
    explicit ConsoleOnFixture(AdminSimFixture &sim);
    // Closes the windows, stops the connection and takes both out of the
    // registry.
    ~ConsoleOnFixture();
    ConsoleOnFixture(const ConsoleOnFixture &) = delete;
    ConsoleOnFixture &operator=(const ConsoleOnFixture &) = delete;

    // Connects the data layer with the administrator's login (or the
    // read-only one) and registers the connection.
    bool connect(bool readOnly = false, QString *error = nullptr);
    void disconnect();

    // Builds the main and the central window as the start-up does; the
    // start-up tables are still on their way when it returns.
    MailWindow *build();
    // Waits until `count` loads of the start-up tables have ended: true
    // when one of them loaded.
    bool waitForStartUp(int count = 1, int timeoutMs = 15000);
    // Reloads the start-up tables as after a re-established connection.
    bool reload(int timeoutMs = 15000);
    // Destroys the main window, the central window with it.
    void close();

    // From here on the main window follows the connection as in the
    // program: a loss offers the lost-connection dialog and a reconnection
    // logs in again with the same login and rebuilds the current section.
    // Call after open().
    void followConnection();
    bool isConnected() const;

    // connect() (unless connected), build() and waitForStartUp().
    bool open(bool readOnly = false, QString *error = nullptr);
    // Selects the section in the tree and waits until its window is shown;
    // null when the tree has no such section or no window came.
    QWidget *openSection(int id, int timeoutMs = 10000);

    AdminSimFixture &sim() { return m_sim; }
    DBConn *connection() const { return m_conn.get(); }
    FMainWindowEx *mainWindow() const { return m_main.get(); }
    MailWindow *window() const;
    FMainTree *tree() const;
    // The central window's own start-up table set (not one of its pages').
    DBTransTab *startUpSet() const;

private:
    AdminSimFixture &m_sim;
    bool m_readOnly = false;
    bool m_following = false;
    std::unique_ptr<DBConn> m_conn;
    std::unique_ptr<FMainWindowEx> m_main;
    QPointer<MailWindow> m_window;
};
