#pragma once

#include <QList>
#include <QObject>
#include <QMenu>
#include <QPointer>
#include <QString>


// One entry a view offers for the main window's menu bar.
struct VViewMenuItem
{
    QString m_text;
    QPointer<QMenu> m_popup;
    int m_id = 0;
};

// The menu entries a view hands to the main window. When a main window is
// registered and has a slot slotShowViewMenu(const VViewMenu*), show()
// reaches it; otherwise show() only emits.
class VViewMenu : public QObject
{
    Q_OBJECT

public:
    explicit VViewMenu(QObject *parent = nullptr);
    ~VViewMenu() override;

    void insertItem(const QString &text, QMenu *popup, int id);
    // Forgets every entry (the popups stay with their owners).
    void clear() { m_items.clear(); }
    const QList<VViewMenuItem> &items() const { return m_items; }
    void show();

signals:
    void signalShowMenu(const VViewMenu *menu);

private:
    QList<VViewMenuItem> m_items;
};
