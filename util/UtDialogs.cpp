/*
 * Sends dialogs and popup menus through one point, ask(), so that they can be answered without a
 * user. The helpers fill in a request, and ask() logs it and passes it to the first taker: the
 * hook, the handler for unexpected dialogs, the automatic answer from the environment, or show(),
 * which runs the real Qt dialog. The helpers then read the answer field that belongs to their
 * kind. Hook, handler, log and nesting count are shared by the whole process and have no lock, so
 * calls belong on the GUI thread, as Qt widgets require anyway.
 */
#include "UtDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPoint>
#include <QInputDialog>
#include <QPushButton>

#include <cstdio>

namespace {

// The local static is built on first use, so a hook can be set even while other static objects are
// still being initialised.
UtDialogs::Hook &hook()
{
    static UtDialogs::Hook h;
    return h;
}

UtUnexpectedDialogHandler g_unexpected = nullptr;

// These names start the log lines and the texts given to the unexpected dialog handler, so
// changing one changes what readers of those see.
const char *kindName(UtDialogRequest::Kind kind)
{
    switch (kind) {
    case UtDialogRequest::Message: return "message box";
    case UtDialogRequest::Choice: return "choice box";
    case UtDialogRequest::Text: return "text input";
    case UtDialogRequest::Item: return "item input";
    case UtDialogRequest::OpenFile: return "open file dialog";
    case UtDialogRequest::OpenFiles: return "open files dialog";
    case UtDialogRequest::SaveFile: return "save file dialog";
    case UtDialogRequest::Directory: return "folder dialog";
    case UtDialogRequest::Modal: return "modal dialog";
    case UtDialogRequest::Popup: return "popup menu";
    }
    return "dialog";
}

// What a box closed without a choice answers.
UtDialogAnswer cancelled(const UtDialogRequest &request)
{
    UtDialogAnswer answer;
    answer.index = request.escapeIndex;
    // Takes the most negative button on offer: Yes and No gives No, a lone Ok gives Ok. If none of
    // the three is offered, the button keeps its initial value.
    if (request.buttons & QMessageBox::Cancel)
        answer.button = QMessageBox::Cancel;
    else if (request.buttons & QMessageBox::No)
        answer.button = QMessageBox::No;
    else if (request.buttons & QMessageBox::Ok)
        answer.button = QMessageBox::Ok;
    answer.result = QDialog::Rejected;
    return answer;
}

// What pressing Return answers.
UtDialogAnswer defaulted(const UtDialogRequest &request)
{
    UtDialogAnswer answer;
    switch (request.kind) {
    case UtDialogRequest::Message:
        answer.button = request.defaultButton;
        // Without an explicit default the first offered button in this order wins, so Yes and No
        // gives Yes.
        if (answer.button == QMessageBox::NoButton) {
            for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
                if (request.buttons & b) {
                    answer.button = b;
                    break;
                }
            }
        }
        break;
    case UtDialogRequest::Choice:
        answer.index = request.defaultIndex;
        break;
    case UtDialogRequest::Text:
    case UtDialogRequest::Item:
        answer.accepted = true;
        // value() yields an empty string when current is outside the list, where at() would not
        // allow such an index.
        answer.text = request.kind == UtDialogRequest::Text
                          ? request.value
                          : request.items.value(request.current);
        break;
    case UtDialogRequest::Modal:
        answer.result = QDialog::Accepted;
        break;
    // File dialogs, folder dialogs and popup menus have no default to accept, so they count as
    // cancelled even in "default" mode.
    default:
        return cancelled(request);
    }
    return answer;
}

// Builds the line used for the log, the handler and standard error, such as: message box "Save":
// Done. A modal dialog is described by its class name and a menu by its entries, as those requests
// are sent without a text. The preset value of a text input is left out.
QString describe(const UtDialogRequest &request)
{
    QString text = request.text;
    if (request.kind == UtDialogRequest::Modal && request.dialog)
        text = QString::fromLatin1(request.dialog->metaObject()->className());
    if (request.kind == UtDialogRequest::Popup && request.menu) {
        QStringList entries;
        for (QAction *a : request.menu->actions()) {
            if (!a->isSeparator())
                entries << a->text();
        }
        text = entries.join(QLatin1String(", "));
    }
    // One arg() call with three values fills the places in a single pass, so a "%3" inside a
    // caption stays as it is; chained calls would replace it.
    return QStringLiteral("%1 \"%2\": %3")
        .arg(QLatin1String(kindName(request.kind)), request.caption, text);
}

// A count and not a flag, because a request can be made while another is still being answered.
int g_showing = 0;

// Grows with each request until clearRequestLog() empties it.
QStringList &requestLogList()
{
    static QStringList log;
    return log;
}

// "default" or "escape" from the environment: answer every request and
// report it on standard error (programs run by black-box tests).
int autoAnswerMode()
{
    // The environment is read once, on the first request that gets this far; later changes to the
    // variable have no effect. Case and outer blanks do not matter, and other values leave
    // automatic answers off.
    static const int mode = [] {
        const QByteArray v = qgetenv("UT_DIALOGS_AUTOANSWER").trimmed().toLower();
        if (v == "default")
            return 1;
        if (v == "escape")
            return 2;
        return 0;
    }();
    return mode;
}

} // namespace

// Returns the previous handler so that the caller can put it back; null switches the handler off.
extern "C" UtUnexpectedDialogHandler utDialogsSetUnexpectedHandler(UtUnexpectedDialogHandler handler)
{
    return std::exchange(g_unexpected, handler);
}

// Works like the handler setter: the old hook is returned for restoring, and an empty one removes
// the hook.
UtDialogs::Hook UtDialogs::setHook(Hook h)
{
    return std::exchange(hook(), std::move(h));
}

bool UtDialogs::hasHook()
{
    return bool(hook());
}

int UtDialogs::code(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return CodeOk;
    case QMessageBox::Yes: return CodeYes;
    case QMessageBox::No: return CodeNo;
    // Cancel, NoButton and buttons without a code of their own all end up here.
    default: return CodeCancel;
    }
}

bool UtDialogs::isShowing()
{
    return g_showing > 0;
}

QStringList UtDialogs::requestLog()
{
    return requestLogList();
}

void UtDialogs::clearRequestLog()
{
    requestLogList().clear();
}

QString UtDialogs::escape(const QString &text)
{
    // Escaping comes first, since it would otherwise turn the inserted <br> tags into visible
    // text. "\r\n" is replaced before "\n" so that no stray "\r" remains: "a<b\r\nc" becomes
    // "a&lt;b<br>c".
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return out;
}

// Logs the request and lets the first available source answer it. The order matters: a hook hides
// the handler, and the handler hides the automatic answer. exec() and popup() test the same three
// sources, so a new one has to be added there as well.
UtDialogAnswer UtDialogs::ask(const UtDialogRequest &request)
{
    const QString description = describe(request);
    // Logged before it is answered, so an open dialog is already listed and nested requests follow
    // the one that caused them.
    requestLogList().append(description);
    // The destructor lowers the count on each return path below, and also when a hook throws.
    struct Showing {
        Showing() { ++g_showing; }
        ~Showing() { --g_showing; }
    } showing;
    if (hook())
        return hook()(request);
    if (g_unexpected) {
        // The text lives in a temporary that ends with this statement, so a handler that wants to
        // keep it must copy it.
        g_unexpected(QStringLiteral("unexpected %1").arg(description).toUtf8().constData());
        return cancelled(request);
    }
    if (const int mode = autoAnswerMode()) {
        std::fprintf(stderr, "dialog (%s): %s\n", mode == 1 ? "default" : "escape",
                     description.toUtf8().constData());
        // Flushed so that a program reading the output sees the line before this one goes on.
        std::fflush(stderr);
        return mode == 1 ? defaulted(request) : cancelled(request);
    }
    return show(request);
}

// Runs a dialog and returns its result code. With a real user this goes through ask() to show()
// and blocks there. Otherwise the dialog is only made visible while ask() gets the answer, and it
// must still exist afterwards because its state is read. A null dialog counts as rejected and is
// not logged.
int UtDialogs::exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    UtDialogRequest r;
    r.kind = UtDialogRequest::Modal;
    r.parent = dialog->parentWidget();
    r.caption = dialog->windowTitle();
    r.dialog = dialog;
    if (!hasHook() && !g_unexpected && !autoAnswerMode())
        return ask(r).result;
    // Answered without a nested event loop: the dialog is shown, the answer
    // may drive it; a dialog still open afterwards is closed with the answer.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    const UtDialogAnswer answer = ask(r);
    // If a hook has already closed the dialog, for instance by clicking its OK button, the
    // dialog's own result stands and answer.result is ignored.
    if (dialog->isVisible()) {
        if (answer.result == QDialog::Accepted)
            dialog->accept();
        else
            dialog->reject();
    }
    // Read from the dialog and not from the answer, so a special code passed to done() reaches the
    // caller.
    return dialog->result();
}

// Shows a menu at a global position and returns the chosen action, or null if there is no menu.
QAction *UtDialogs::popup(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return nullptr;
    UtDialogRequest r;
    r.kind = UtDialogRequest::Popup;
    r.caption = menu->title();
    r.menu = menu;
    r.x = globalPos.x();
    r.y = globalPos.y();
    // Determined before ask(), since a hook may be replaced while it answers and the test would
    // then describe the wrong source.
    const bool answered = hasHook() || g_unexpected || autoAnswerMode();
    QAction *chosen = ask(r).action;
    // A menu run by the user triggers its action itself.
    if (answered && chosen)
        chosen->trigger();
    return chosen;
}

// Runs the real Qt dialog for a request and blocks until it closes. Only the answer fields
// belonging to the request's kind are filled in; the others keep their initial values.
UtDialogAnswer UtDialogs::show(const UtDialogRequest &r)
{
    UtDialogAnswer answer;
    switch (r.kind) {
    case UtDialogRequest::Message: {
        QMessageBox box(r.icon, r.caption, r.text, r.buttons, r.parent);
        if (r.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(r.defaultButton);
        answer.button = QMessageBox::StandardButton(box.exec());
        break;
    }
    case UtDialogRequest::Choice: {
        QMessageBox box(r.icon, r.caption, r.text, QMessageBox::NoButton, r.parent);
        QList<QPushButton *> buttons;
        // Buttons are added in the order of the texts, so a position in this list is the index the
        // caller gets back.
        for (const QString &text : r.buttonTexts)
            buttons.append(box.addButton(text, QMessageBox::ActionRole));
        // An index outside the list, such as -1, sets no default button and leaves the choice to
        // Qt; the escape index below works the same way.
        if (r.defaultIndex >= 0 && r.defaultIndex < buttons.size())
            box.setDefaultButton(buttons.at(r.defaultIndex));
        if (r.escapeIndex >= 0 && r.escapeIndex < buttons.size())
            box.setEscapeButton(buttons.at(r.escapeIndex));
        box.exec();
        // The cast pointer is only compared with the list. With the texts Save, Discard and
        // Cancel, a click on Discard gives 1; when no listed button was clicked, indexOf() gives
        // -1 and the escape index is returned.
        const int index = int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
        answer.index = index >= 0 ? index : r.escapeIndex;
        break;
    }
    case UtDialogRequest::Text:
        answer.text = QInputDialog::getText(r.parent, r.caption, r.text, r.echoMode, r.value,
                                            &answer.accepted);
        break;
    case UtDialogRequest::Item:
        answer.text = QInputDialog::getItem(r.parent, r.caption, r.text, r.items, r.current,
                                            r.editable, &answer.accepted);
        break;
    case UtDialogRequest::OpenFile:
        answer.text = QFileDialog::getOpenFileName(r.parent, r.caption, r.value, r.filter,
                                                   &answer.selectedFilter);
        // Qt returns an empty name when the user cancels, so the name itself tells whether the
        // dialog was accepted. The other file and folder kinds use the same rule.
        answer.accepted = !answer.text.isEmpty();
        break;
    case UtDialogRequest::OpenFiles:
        answer.files = QFileDialog::getOpenFileNames(r.parent, r.caption, r.value, r.filter,
                                                     &answer.selectedFilter);
        answer.accepted = !answer.files.isEmpty();
        break;
    case UtDialogRequest::SaveFile:
        answer.text = QFileDialog::getSaveFileName(r.parent, r.caption, r.value, r.filter,
                                                   &answer.selectedFilter);
        answer.accepted = !answer.text.isEmpty();
        break;
    case UtDialogRequest::Directory:
        answer.text = QFileDialog::getExistingDirectory(r.parent, r.caption, r.value);
        answer.accepted = !answer.text.isEmpty();
        break;
    case UtDialogRequest::Modal:
        // Qualified: a dialog's own exec() comes back here.
        answer.result = r.dialog ? r.dialog->QDialog::exec() : QDialog::Rejected;
        break;
    case UtDialogRequest::Popup:
        // Blocks until the menu closes; the result is null when the user picks nothing.
        answer.action = r.menu ? r.menu->exec(QPoint(r.x, r.y)) : nullptr;
        break;
    }
    return answer;
}

QMessageBox::StandardButton UtDialogs::message(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &caption, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    UtDialogRequest r;
    r.kind = UtDialogRequest::Message;
    r.parent = parent;
    r.icon = icon;
    r.caption = caption;
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return ask(r).button;
}

QMessageBox::StandardButton UtDialogs::information(QWidget *parent, const QString &caption,
                                                   const QString &text)
{
    // Names no buttons, so the defaults declared for message() apply, as in warning() and
    // critical().
    return message(parent, QMessageBox::Information, caption, text);
}

QMessageBox::StandardButton UtDialogs::warning(QWidget *parent, const QString &caption,
                                               const QString &text)
{
    return message(parent, QMessageBox::Warning, caption, text);
}

QMessageBox::StandardButton UtDialogs::critical(QWidget *parent, const QString &caption,
                                                const QString &text)
{
    return message(parent, QMessageBox::Critical, caption, text);
}

// Asks before a file is overwritten whose name differs from the one picked in the save dialog. If
// "report" was picked and became "report.html", the question appears only when "report.html"
// exists. An unchanged name passes without a question, as Qt's save dialog asks about existing
// files itself by default.
bool UtDialogs::mayReplace(QWidget *parent, const QString &caption, const QString &chosen,
                           const QString &fileName)
{
    if (fileName == chosen || !QFileInfo::exists(fileName))
        return true;
    // The text contains markup, so the file name is escaped to keep characters such as "&" and "<"
    // literal.
    const QString text =
        QCoreApplication::translate("UtDialogs", "<nobr>The file '%1' already exists.<br>Do you want to replace it?</nobr>")
            .arg(escape(fileName));
    // No is the default, so pressing Return does not replace the file, and any answer other than
    // Yes counts as a refusal.
    return question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton UtDialogs::question(QWidget *parent, const QString &caption,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return message(parent, QMessageBox::Question, caption, text, buttons, defaultButton);
}

int UtDialogs::choice(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                      const QString &text, const QStringList &buttonTexts, int defaultIndex,
                      int escapeIndex)
{
    UtDialogRequest r;
    r.kind = UtDialogRequest::Choice;
    r.parent = parent;
    r.icon = icon;
    r.caption = caption;
    r.text = text;
    // No standard buttons here: the answer is an index into buttonTexts, and a cancelled request
    // returns escapeIndex.
    r.buttons = QMessageBox::NoButton;
    r.buttonTexts = buttonTexts;
    r.defaultIndex = defaultIndex;
    r.escapeIndex = escapeIndex;
    return ask(r).index;
}

QString UtDialogs::getText(QWidget *parent, const QString &caption, const QString &label,
                           QLineEdit::EchoMode echoMode, const QString &text, bool *ok)
{
    UtDialogRequest r;
    r.kind = UtDialogRequest::Text;
    r.parent = parent;
    r.caption = caption;
    r.text = label;
    r.echoMode = echoMode;
    r.value = text;
    const UtDialogAnswer a = ask(r);
    if (ok)
        *ok = a.accepted;
    // A text that comes with accepted unset is dropped, so a hook must set both. An empty string
    // can also be an accepted empty input; only ok tells the two apart.
    return a.accepted ? a.text : QString();
}

QString UtDialogs::getItem(QWidget *parent, const QString &caption, const QString &label,
                           const QStringList &items, int current, bool editable, bool *ok)
{
    UtDialogRequest r;
    r.kind = UtDialogRequest::Item;
    r.parent = parent;
    r.caption = caption;
    r.text = label;
    r.items = items;
    r.current = current;
    r.editable = editable;
    const UtDialogAnswer a = ask(r);
    if (ok)
        *ok = a.accepted;
    if (a.accepted)
        return a.text;
    // Unlike getText(), cancelling returns the preselected item: with items A and B and current 1
    // the result is "B". A caller that must notice the cancel has to check ok. An index outside
    // the list gives an empty string.
    return current >= 0 && current < items.size() ? items.at(current) : QString();
}

namespace {

UtDialogRequest fileRequest(UtDialogRequest::Kind kind, QWidget *parent, const QString &caption,
                            const QString &dir, const QString &filter)
{
    UtDialogRequest r;
    r.kind = kind;
    r.parent = parent;
    r.caption = caption;
    // The start folder travels in the same field that holds the preset text of a text input;
    // show() hands it to the file dialog.
    r.value = dir;
    r.filter = filter;
    return r;
}

} // namespace

QString UtDialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, QString *selectedFilter)
{
    const UtDialogAnswer a = ask(fileRequest(UtDialogRequest::OpenFile, parent, caption, dir, filter));
    // Written only on acceptance, so a filter the caller remembers from last time survives a
    // cancelled dialog.
    if (selectedFilter && a.accepted)
        *selectedFilter = a.selectedFilter;
    return a.accepted ? a.text : QString();
}

QStringList UtDialogs::getOpenFileNames(QWidget *parent, const QString &caption,
                                        const QString &dir, const QString &filter,
                                        QString *selectedFilter)
{
    const UtDialogAnswer a = ask(fileRequest(UtDialogRequest::OpenFiles, parent, caption, dir, filter));
    if (selectedFilter && a.accepted)
        *selectedFilter = a.selectedFilter;
    // Cancelling gives an empty list, so callers can loop over the result without a check.
    return a.accepted ? a.files : QStringList();
}

QString UtDialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, QString *selectedFilter)
{
    const UtDialogAnswer a = ask(fileRequest(UtDialogRequest::SaveFile, parent, caption, dir, filter));
    if (selectedFilter && a.accepted)
        *selectedFilter = a.selectedFilter;
    // The name is returned as it was chosen. A caller that changes it afterwards, say by adding an
    // extension, can use mayReplace() to check the new name.
    return a.accepted ? a.text : QString();
}

QString UtDialogs::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    // Folders have no filter, so an empty one fills the place and show() does not read it for this
    // kind.
    const UtDialogAnswer a = ask(fileRequest(UtDialogRequest::Directory, parent, caption, dir, QString()));
    return a.accepted ? a.text : QString();
}
