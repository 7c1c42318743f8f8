#pragma once

#include "UtDebugDevice.h"
#include "UtDebugViewModel.h"

#include <QEvent>
#include <QListView>
#include <mutex>

class QAction;
class QMenu;

// The debug message list: one row per message, "<time stamp> <text>" in the
// message type's colours. Messages may be logged from any thread; they are
// collected in a pending list and appended by the GUI thread, in logging
// order, when it handles the view's message event. A size limit above 0 keeps
// only the newest rows. The context menu copies the selected rows as text, as
// an HTML document or as bare statements, and clears the list.
class UtDebugView : public QListView, public UtDebugDevice
{
    Q_OBJECT

public:
    // Posted to the view when messages are waiting.
    class UtDebugEvent : public QEvent
    {
    public:
        static constexpr QEvent::Type Type = QEvent::Type(QEvent::User + 1);
        UtDebugEvent()
            : QEvent(Type)
        {
        }
    };

    explicit UtDebugView(QWidget *parent = nullptr, const char *name = nullptr);
    ~UtDebugView() override;

    int deviceType() const override { return UtDebugObject::LevelList; }
    // Any thread: queues the message for the GUI thread.
    void logMessage(UtDebugObject::MessageType type, const QString &text,
                    const QDateTime &time) override;
    // GUI thread: appends the row at once.
    void logMessageSafe(UtDebugObject::MessageType type, const QString &text,
                        const QDateTime &time);

    // 0 or less means no limit; call clearToSize() after changing it.
    void setSizeLimit(int limit) { m_sizeLimit = limit; }
    int sizeLimit() const { return m_sizeLimit; }
    void clearToSize();

    // Puts the selected rows on the clipboard: as text (true) or as bare
    // statements (false).
    void copyText(bool asText);
    // The texts copyText and slotCopyHtml put on the clipboard.
    QString selectedText(bool asText) const;
    QString selectedHtml() const;
    // The statement of one row with its line feed, or the whole line.
    static QString commandOf(const QString &line);

    UtDebugViewModel *messageModel() const { return m_model; }
    QMenu *contextMenu() const { return m_menu; }
    // The menu's "Clear" entry; the owner inserts its own entries before it.
    QAction *clearAction() const { return m_clearAction; }

public slots:
    void slotContextMenu(const QPoint &position);
    void slotCopyText();
    void slotCopyHtml();
    void slotCopyCommands();
    void slotClear();

protected:
    bool event(QEvent *event) override;

    // 0 or less: no limit. Subclasses may set it directly.
    int m_sizeLimit = 0;

private:
    struct Pending
    {
        UtDebugObject::MessageType type;
        QString text;
        QDateTime time;
    };

    void drainPending();
    QList<int> selectedRowNumbers() const;
    void appendRows(QList<UtDebugViewModel::Row> rows);

    UtDebugViewModel *m_model;
    QMenu *m_menu;
    QAction *m_clearAction;
    std::mutex m_pendingMutex;
    QList<Pending> m_pending;
};
