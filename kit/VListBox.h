#pragma once

#include <QListWidget>

// A list whose Return and Enter also reach its parent (in a dialog, the
// default button), as a posted copy of the key event.
class VListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit VListBox(QWidget *parent = nullptr, const char *name = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
