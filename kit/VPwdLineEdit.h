#pragma once

#include "VDummyLineEdit.h"

// The password field: password echo, a placeholder for a password the
// server holds, pasting only when switched on, and the form in which the
// password goes to the server: "NUL:" and the text (at most 24 bytes of
// UTF-8) with hashing off, the salted "SHA:" form with hashing on.
class VPwdLineEdit : public VDummyLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool pasteEnabled READ getPasteEnabled WRITE setPasteEnabled)
    Q_PROPERTY(bool hashEnabled READ getHashEnabled WRITE setHashEnabled)

public:
    explicit VPwdLineEdit(QWidget *parent = nullptr, const char *name = nullptr);

    bool getPasteEnabled() const { return m_pasteEnabled; }
    void setPasteEnabled(bool on) { m_pasteEnabled = on; }
    bool getHashEnabled() const { return m_hashEnabled; }
    void setHashEnabled(bool on);

    // Puts a password in as if typed: the field counts as edited.
    void setPassword(const QString &text);
    // The typed password; empty while the placeholder stands in the field.
    QString getPassword() const;
    // The password's storage form for the server.
    QString getDBPassword() const;
    // Back to not edited, showing the placeholder (when on) or nothing.
    void reset();
    void setDefaultDummyText();

protected:
    void init();
    bool pasteAllowed() const override { return m_pasteEnabled; }

    bool m_pasteEnabled = false;
    bool m_hashEnabled = false;
};
