#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

class BookItem;
class BookView;

namespace bookview {

// The slots and the one signal of a bookmark view. signalConnect reaches the
// main window's slotConnect when a main window exists.
class BookViewSlot : public QObject
{
    Q_OBJECT

public:
    explicit BookViewSlot(BookView *view);
    ~BookViewSlot() override;

    // Runs the connection dialog for the row.
    void connectDialog(BookItem *row);

Q_SIGNALS:
    void signalConnect(int appId, const QString &host, const QString &user, const QString &password);

public Q_SLOTS:
    void slotDoubleClicked(BookItem *row);
    void slotNewConnection();
    void slotConnection();
    void slotConnection(BookItem *row);
    void slotProperties();

private:
    BookView *m_view;
    QMetaObject::Connection m_toWindow;
};

} // namespace bookview
