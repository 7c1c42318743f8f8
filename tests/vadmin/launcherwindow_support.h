#pragma once

// Shared pieces of the launcher window tests: a recorder that answers every
// box of both box seams, a stamped stand-in program, and the answering of the
// next modal dialog of a type.

#include "UtDialogs.h"
#include "VAdminExe.h"
#include "VDialogModality.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>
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
        VDialogModality::getInstance()->setMessageBoxAnswer(
            [this](const VDialogModality::MessageBoxRequest &request) {
                boxes.append({request.caption, request.text});
                return button;
            });
    }
    ~BoxRecorder()
    {
        UtDialogs::setHook(std::move(m_old));
        VDialogModality::getInstance()->setMessageBoxAnswer({});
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

// Runs `act` on the next modal dialog of type T once it is open (polled from
// the event loop that exec() runs). `done` is set once it ran.
template <class T>
void answerNextDialog(std::function<void(T *)> act, bool *done = nullptr)
{
    auto *timer = new QTimer;
    auto deadline = QDeadlineTimer(10000);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, done, deadline] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            act(dialog);
            if (done)
                *done = true;
        }
    });
    timer->start();
}
