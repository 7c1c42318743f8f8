#pragma once

// One section of the console opened on the in-process stand-in server with
// its sample data: the dialog seam answered by the test, and what the
// server saw. Each section's tests derive from it, naming the tables whose
// sample rows are restored before every test, the pattern that picks the
// section's statements, and how its modal dialogs are answered.
//
//     class ShopConsole : public SectionConsole {
//     public:
//         ShopConsole() : SectionConsole({"Shop"}, QStringLiteral("\\bShop\\b")) {}
//     protected:
//         void answerModal(QDialog *dialog) override;   // drive it, press OK
//     };

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "SeamRecorder.h"
#include "UtDialogs.h"

#include <QList>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <memory>

class DBCtrl;
class GWndIPGroup;
class QDialog;
class QLineEdit;
class QWidget;
template <class W>
class GFormDialog;

class SectionConsole
{
public:
    // `tables`: cleared and refilled with the sample rows before each test;
    // `statements`: matches the statements of the section (any letter case).
    SectionConsole(QStringList tables, const QString &statements);
    virtual ~SectionConsole();
    SectionConsole(const SectionConsole &) = delete;
    SectionConsole &operator=(const SectionConsole &) = delete;

    std::unique_ptr<AdminSimFixture> sim;
    std::unique_ptr<ConsoleOnFixture> console;
    std::unique_ptr<SeamRecorder> seam;

    // How the lost-connection dialog is answered, and how often it was shown.
    enum class LossAnswer { Cancel, Reconnect, ApplyAndReconnect };
    LossAnswer lossAnswer = LossAnswer::Cancel;
    int lossDialogs = 0;

    // The buttons the boxes are answered with, in order; then `defaultAnswer`.
    QList<QMessageBox::StandardButton> boxAnswers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok;

    // Once per test program: starts the stand-in and trusts its certificate.
    bool start();
    // Before each test: faults cleared, the sample rows restored, the answers
    // forgotten, a fresh seam and console. Fails the test when a table
    // cannot be restored.
    void init();
    // After each test: pending statements dropped, the console closed.
    void cleanup();

    // Connects, builds the console and opens the section; null on failure.
    QWidget *openSection(int id, bool readOnly = false);

    static DBCtrl *ctrl();
    // Replaces the text of an edit: key by key, as the administrator types
    // it (each keystroke a change), or whole.
    static void enter(QLineEdit *edit, const QString &text, bool keyByKey);
    void apply();
    void reset();

    // The message and choice boxes shown so far, and their texts.
    int boxes() const;
    QStringList boxTexts() const;

    // The selects that change the server (procedure calls such as
    // "select QueueRemoveID(...)"): they count among the changes.
    QRegularExpression changingCalls;

    // Every statement of the section, in order; the same without the selects
    // that only read.
    QStringList sent() const;
    QStringList changes() const;

    // One column of the first row of a table on the server, "<none>" when
    // the table has no rows or no such column.
    QString stored(const QString &table, const QString &column) const;
    // Writes one column of every row of a table on the server.
    void store(const QString &table, const QString &column, const QString &value);

    // An answer for the address-group editor: it creates `group` on the
    // server with `entries` addresses (10.9.9.1, 10.9.9.2, ...) and tells
    // the window that it saved.
    std::function<void(GFormDialog<GWndIPGroup> *)> groupEditorCreates(const QString &group, int entries = 1);

protected:
    // A modal dialog the section opened: the test may drive it and accept
    // it; it counts as rejected unless accepted.
    virtual void answerModal(QDialog *dialog) { Q_UNUSED(dialog); }
    // Called by init() to forget the previous test's answers.
    virtual void forgetAnswers() {}

private:
    UtDialogAnswer answer(const UtDialogRequest &request);

    const QStringList m_tables;
    const QRegularExpression m_statements;
};
