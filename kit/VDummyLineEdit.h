#pragma once

#include "VLineEdit.h"

// A line edit for a value that is stored but not shown (a saved password, a
// setting that differs between several edited rows). While the placeholder
// is on and the user has not changed the text, an italic placeholder text
// stands in the field; focusing the field empties it for typing. The owning
// form writes the field back only when m_edited is set.
//
// Display states: plain (placeholder off), placeholder (on, not edited, no
// focus), waiting (on, not edited, focused: empty, upright) and edited.
class VDummyLineEdit : public VLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool dummyEnabled READ getDummyEnabled WRITE setDummyEnabled)
    Q_PROPERTY(QString dummyText READ getDummyText WRITE setDummyText)
    Q_PROPERTY(bool dummyAutomaticResize READ getDummyAutomaticResize WRITE setDummyAutomaticResize)

public:
    explicit VDummyLineEdit(QWidget *parent = nullptr, const char *name = nullptr);

    bool getDummyEnabled() const { return m_dummyEnabled; }
    void setDummyEnabled(bool on);
    QString getDummyText() const { return m_dummyText; }
    void setDummyText(const QString &text);
    bool getDummyAutomaticResize() const { return m_dummyAutomaticResize; }
    void setDummyAutomaticResize(bool on);

    // setText without textChanged: the edit's own texts never count as edits.
    void setTextWithoutSignal(const QString &text);

    QLineEdit::EchoMode echoModeWhileTyping() const { return m_echoMode; }

    // Set by the user's first change of the text (or setPassword); public
    // for the owning forms.
    bool m_edited = false;

public slots:
    // Remembers the mode for typing and applies it at once, also while the
    // placeholder shows.
    void setEchoMode(QLineEdit::EchoMode mode);

signals:
    void signalTextIsValid(bool valid);

protected slots:
    void slotTextChanged(const QString &text);

protected:
    void init();
    void makeFocusIn();
    void makeFocusOut();
    void setItalics(bool on);
    void setDummyWidth();

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    bool m_dummyEnabled = false;
    QString m_dummyText;
    bool m_dummyAutomaticResize = false;
    QLineEdit::EchoMode m_echoMode = QLineEdit::Normal;
};
