#pragma once

#include <QLineEdit>

class QMenu;

// A line edit that never takes a line break: every way text enters (typing
// the paste key, the context menu's Paste, the middle-button selection
// paste, a drop, setText and insert) keeps only the part before the first
// CR or LF. After setText, and after losing the focus other than to a popup
// or another window, the cursor returns to the start so that the beginning
// of a long value is visible. A pasted or dropped text that the validator
// refuses goes in not at all (as a refused key) and is reported by
// pasteRefused(), so that the form can say why.
class VLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit VLineEdit(QWidget *parent = nullptr, const char *name = nullptr);

    // The standard menu with its Paste entry going through paste().
    QMenu *createStandardContextMenu();

    // The part of `text` before its first CR or LF; `cut` tells whether
    // anything was dropped. Logs the one information line when it was.
    static QString cutAtLineBreak(const QString &text, bool *cut = nullptr);

public slots:
    // Slots of their own, so that connections by name reach them too.
    void setText(const QString &text);
    void insert(const QString &text);
    // The clipboard's text through insert(), when pasting is allowed.
    void paste();

signals:
    // A pasted, middle-button or dropped text was refused whole by the
    // validator; the field keeps the text it had.
    void pasteRefused();

protected:
    // Whether text may be pasted at all (the password edit may refuse).
    virtual bool pasteAllowed() const { return true; }

    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Runs `enter` (one pasting of text) and reports a refusal.
    template <class Enter>
    void enterPasted(Enter enter);

    bool m_pasting = false;
    bool m_pasteRejected = false;
};
