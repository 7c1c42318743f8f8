#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// One box or dialog that the program wants to show.
struct UtDialogRequest
{
    enum Kind { Message, Choice, Text, Item, OpenFile, OpenFiles, SaveFile, Directory, Modal, Popup };

    Kind kind = Message;
    QWidget *parent = nullptr;
    QString caption;
    // Message and Choice: the (rich) text; Text and Item: the label.
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Choice: the button texts, the default and the Escape button (-1: none).
    QStringList buttonTexts;
    int defaultIndex = 0;
    int escapeIndex = -1;
    // Text: the initial text; file dialogs: the initial folder or file.
    QString value;
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;
    // Item: the choices, the current one, whether the user may type.
    QStringList items;
    int current = 0;
    bool editable = false;
    // File dialogs: the name filter.
    QString filter;
    // Modal: the dialog, already shown (without a nested event loop while a
    // hook answers); the hook may drive its widgets and accept or reject it.
    QDialog *dialog = nullptr;
    // Popup: the menu and the global position; the entries offered are the
    // menu's actions.
    QMenu *menu = nullptr;
    int x = 0;
    int y = 0;
};

// How the user answered.
struct UtDialogAnswer
{
    // Message: the button pressed.
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    // Choice: the index of the button pressed (-1: none).
    int index = -1;
    // Text, Item and the file dialogs: false when cancelled.
    bool accepted = false;
    // Text, Item, OpenFile, SaveFile, Directory: the answer.
    QString text;
    // OpenFiles: the chosen files.
    QStringList files;
    QString selectedFilter;
    // Modal: the dialog's result (QDialog::Accepted or Rejected).
    int result = 0;
    // Popup: the action chosen, or null.
    QAction *action = nullptr;
};

// The one way the program shows message boxes, input dialogs and file
// dialogs. A hook, when installed, answers instead of the user: tests use it,
// and no box can then block them.
class UtDialogs
{
public:
    using Hook = std::function<UtDialogAnswer(const UtDialogRequest &)>;

    // Installs `hook` (an empty one shows the real dialogs again) and returns
    // the one installed before.
    static Hook setHook(Hook hook);
    static bool hasHook();

    // The answer codes of the program's own boxes (Qt's button values differ).
    enum Code { CodeOk = 1, CodeCancel = 2, CodeYes = 3, CodeNo = 4 };
    static int code(QMessageBox::StandardButton button);

    // True while a request is being answered (a box is showing).
    static bool isShowing();

    // A short description of every request made, in order, for tests.
    static QStringList requestLog();
    static void clearRequestLog();

    // Escapes outside text (server values, names, error texts) for a box's
    // rich text; line feeds become <br>.
    static QString escape(const QString &text);

    // Shows any request and returns the answer.
    static UtDialogAnswer ask(const UtDialogRequest &request);

    static QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &caption, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget *parent, const QString &caption,
                                                   const QString &text);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &caption,
                                               const QString &text);
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &caption,
                                                const QString &text);
    // Yes and No, Yes the default.
    static QMessageBox::StandardButton question(QWidget *parent, const QString &caption,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
    // A box with buttons of the given texts; returns the index pressed, or
    // `escapeIndex` when the box is closed otherwise.
    static int choice(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                      const QString &text, const QStringList &buttonTexts, int defaultIndex = 0,
                      int escapeIndex = -1);

    static QString getText(QWidget *parent, const QString &caption, const QString &label,
                           QLineEdit::EchoMode echoMode = QLineEdit::Normal,
                           const QString &text = QString(), bool *ok = nullptr);
    static QString getItem(QWidget *parent, const QString &caption, const QString &label,
                           const QStringList &items, int current = 0, bool editable = false,
                           bool *ok = nullptr);

    static QString getOpenFileName(QWidget *parent, const QString &caption,
                                   const QString &dir = QString(), const QString &filter = QString(),
                                   QString *selectedFilter = nullptr);
    static QStringList getOpenFileNames(QWidget *parent, const QString &caption,
                                        const QString &dir = QString(),
                                        const QString &filter = QString(),
                                        QString *selectedFilter = nullptr);
    static QString getSaveFileName(QWidget *parent, const QString &caption,
                                   const QString &dir = QString(), const QString &filter = QString(),
                                   QString *selectedFilter = nullptr);
    static QString getExistingDirectory(QWidget *parent, const QString &caption,
                                        const QString &dir = QString());
    // Whether `fileName`, the name a save will write (a file dialog's
    // answer `chosen` with an extension added), may be written: it does
    // not exist, or it is `chosen` (the file dialog asked about that very
    // name), or the administrator agreed to replace it (No the default).
    static bool mayReplace(QWidget *parent, const QString &caption, const QString &chosen,
                           const QString &fileName);

    // Runs a dialog modally and returns its result. Every modal run of the
    // program goes through here.
    static int exec(QDialog *dialog);
    // Shows a popup menu at a global position; returns the chosen action.
    static QAction *popup(QMenu *menu, const QPoint &globalPos);

private:
    static UtDialogAnswer show(const UtDialogRequest &request);
};

// Installs a hook for the lifetime of the object and restores the previous
// one afterwards.
class UtDialogHookScope
{
public:
    explicit UtDialogHookScope(UtDialogs::Hook hook)
        : m_previous(UtDialogs::setHook(std::move(hook)))
    {
    }
    ~UtDialogHookScope() { UtDialogs::setHook(std::move(m_previous)); }
    UtDialogHookScope(const UtDialogHookScope &) = delete;
    UtDialogHookScope &operator=(const UtDialogHookScope &) = delete;

private:
    UtDialogs::Hook m_previous;
};

// Test programs install a handler here; while no hook is installed, every
// request is then reported to it (with a one-line description) and answered
// as cancelled instead of being shown. Returns the handler installed before.
using UtUnexpectedDialogHandler = void (*)(const char *description);
extern "C" UtUnexpectedDialogHandler utDialogsSetUnexpectedHandler(UtUnexpectedDialogHandler handler);
