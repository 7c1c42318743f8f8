#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;
class VForm;

// The queue of go-to actions: a caller queues events naming a window of the
// navigation tree and what to do there, and starts the queue; the window, once
// it has been started, hands itself to finish(), which carries out the events
// meant for it (the last added first) and empties the queue.
class FGotoWindow : public QObject
{
    Q_OBJECT

public:
    class MessageBase
    {
    public:
        virtual ~MessageBase() = default;
    };
    // Action 1: show the page of a tab widget (both by object name pattern).
    class Message_01_SelectTab : public MessageBase
    {
    public:
        Message_01_SelectTab(const QString &tabWidget, const QString &page)
            : m_tabWidget(tabWidget), m_page(page) {}
        QString m_tabWidget;
        QString m_page;
    };
    // Action 2: give a widget the keyboard focus.
    class Message_02_SetFocus : public MessageBase
    {
    public:
        explicit Message_02_SetFocus(const QString &widget) : m_widget(widget) {}
        QString m_widget;
    };
    // Action 3: highlight a widget for one second, one second from now.
    class Message_03_Blink : public MessageBase
    {
    public:
        explicit Message_03_Blink(const QString &widget) : m_widget(widget) {}
        QString m_widget;
    };
    // Actions 20 to 22: run a slot of the form, given in the SLOT() form.
    class Message_20_RunCodeVoid : public MessageBase
    {
    public:
        explicit Message_20_RunCodeVoid(const QString &slot) : m_slot(slot) {}
        QString m_slot;
    };
    class Message_21_RunCodeInt : public MessageBase
    {
    public:
        Message_21_RunCodeInt(const QString &slot, int value) : m_slot(slot), m_value(value) {}
        QString m_slot;
        int m_value;
    };
    class Message_22_RunCodeStr : public MessageBase
    {
    public:
        Message_22_RunCodeStr(const QString &slot, const QString &text) : m_slot(slot), m_text(text) {}
        QString m_slot;
        QString m_text;
    };

    enum Action { SelectTab = 1, SetFocus = 2, Blink = 3, RunCodeVoid = 20, RunCodeInt = 21, RunCodeStr = 22 };

    struct EVENT
    {
        int m_windowId = 0;
        int m_action = 0;
        MessageBase *m_message = nullptr; // owned by the queue once added
    };

    // The one queue of the process; exists while the application object does.
    static FGotoWindow *s_instance;

    FGotoWindow();
    ~FGotoWindow() override;

    void add(const EVENT &event);
    void start();
    void openWindow(int windowId);
    bool finish(VForm *form);
    EVENT *last();
    void pop_back();
    void clear();
    bool isEmpty() const { return m_events.isEmpty(); }
    int count() const { return int(m_events.size()); }

    // The one object below root of class className (or a subclass) whose
    // name the pattern matches anywhere; null for none or several.
    QWidget *findWidget(QObject *root, const QString &className, const QString &name) const;

    void process_01_SelectTab(VForm *form, EVENT *event);
    void process_02_SetFocus(VForm *form, EVENT *event);
    void process_03_Blink(VForm *form, EVENT *event);
    void process_20_RunCodeVoid(VForm *form, EVENT *event);
    void process_21_RunCodeInt(VForm *form, EVENT *event);
    void process_22_RunCodeStr(VForm *form, EVENT *event);

    QWidget *blinkWidget() const { return m_blinkWidget; }

signals:
    void signalRunCodeVoid();
    void signalRunCodeInt(int value);
    void signalRunCodeStr(const QString &text);

private slots:
    void slotBlink();

private:
    QMetaObject::Connection connectRunCode(VForm *form, const QString &slot, const char *signal);

    QList<EVENT> m_events;
    QTimer *m_blinkTimer;
    QPointer<QWidget> m_blinkWidget;
    int m_blinkCount = 0;
};
