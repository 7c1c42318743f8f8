#pragma once

// Shared pieces of the launcher window tests: a recorder that answers every
// box of both box seams, a stamped stand-in program, the answering of the
// modal dialogs run through the dialog seam, and the first start's dialogs.

#include "DlgConnect.h"
#include "DlgSave.h"
#include "UtDialogs.h"
#include "VAdminExe.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <sys/stat.h>

struct BoxRecord
{
    QString caption;
    QString text;
};

// Answers boxes: choice boxes with choiceIndex, message boxes with the
// button, and records them in order.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        m_old = UtDialogs::setHook([this](const UtDialogRequest &request) {
            boxes.append({request.caption, request.text});
            UtDialogAnswer answer;
            answer.index = choiceIndex;
            answer.button = button;
            return answer;
        });
    }
    ~BoxRecorder()
    {
        UtDialogs::setHook(std::move(m_old));
    }
    QStringList texts() const
    {
        QStringList out;
        for (const BoxRecord &box : boxes)
            out << box.text;
        return out;
    }

    QList<BoxRecord> boxes;
    int choiceIndex = 0;
    QMessageBox::StandardButton button = QMessageBox::Ok;

private:
    UtDialogs::Hook m_old;
};

// A file carrying an executable stamp, mode 0755.
inline bool writeStampedProgram(const QString &path, const QByteArray &stamp)
{
    QFile file(path);
    const QByteArray content = QByteArray(2000, 'x') + g_vardoStampHead + '<' + stamp + '>' + QByteArray(100, 'y');
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

// Answers the modal dialogs that the launcher runs through the dialog seam:
// each next<T>() call queues an answer for the next dialog of type T, run
// on the shown dialog (without a nested event loop); the dialog's result is
// what the answer left, Rejected when it left the dialog open. Answers may
// queue further answers (for a dialog the answered one opens). Requests
// that are no modal runs go to the hook installed before (a BoxRecorder);
// a dialog without a queued answer, or a box without an earlier hook,
// fails the test.
class ModalAnswers
{
public:
    ModalAnswers()
    {
        m_old = UtDialogs::setHook([this](const UtDialogRequest &request) { return answer(request); });
    }
    ~ModalAnswers() { UtDialogs::setHook(std::move(m_old)); }
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    // `done` is set once the answer ran.
    template <class T>
    void next(std::function<void(T *)> act, bool *done = nullptr)
    {
        m_pending.append({[](QDialog *dialog) { return qobject_cast<T *>(dialog) != nullptr; },
                          [act, done](QDialog *dialog) {
                              act(qobject_cast<T *>(dialog));
                              if (done)
                                  *done = true;
                          }});
    }

private:
    struct Pending
    {
        std::function<bool(QDialog *)> fits;
        std::function<void(QDialog *)> run;
    };

    UtDialogAnswer answer(const UtDialogRequest &request)
    {
        if (request.kind != UtDialogRequest::Modal) {
            if (m_old)
                return m_old(request);
            QTest::qFail(qPrintable(QStringLiteral("unanswered box \"%1\": %2").arg(request.caption, request.text)),
                         __FILE__, __LINE__);
            return {};
        }
        UtDialogAnswer result;
        result.result = QDialog::Rejected;
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (!m_pending.at(i).fits(request.dialog))
                continue;
            // Taken from the queue first: the answer may queue others.
            const Pending pending = m_pending.takeAt(i);
            pending.run(request.dialog);
            result.result = request.dialog->result();
            return result;
        }
        QTest::qFail(qPrintable(QStringLiteral("unanswered dialog %1")
                                    .arg(QLatin1String(request.dialog->metaObject()->className()))),
                     __FILE__, __LINE__);
        return result;
    }

    QList<Pending> m_pending;
    UtDialogs::Hook m_old;
};

// Answers the connection dialog that a start without bookmarks opens: the
// window is shown, the server and the login are typed and saved as the
// bookmark `name` through Save As, then the dialog is cancelled. *seen and
// *saved tell whether the two dialogs were answered.
inline void saveBookmarkInFirstDialog(ModalAnswers &dialogs, const QWidget *window, const QString &host,
                                      const QString &user, const QString &password, const QString &name,
                                      bool *seen, bool *saved)
{
    dialogs.next<DlgConnect>(
        [&dialogs, window, host, user, password, name, saved](DlgConnect *dialog) {
            QVERIFY(window->isVisible());
            dialog->m_cboHost->setEditText(host);
            dialog->m_edUsername->setText(user);
            dialog->m_edPassword->setText(password);
            dialogs.next<DlgSave>(
                [name](DlgSave *save) {
                    save->m_edName->setText(name);
                    save->m_btnSave->click();
                },
                saved);
            dialog->m_btnSaveAs->click();
            dialog->reject();
        },
        seen);
}
